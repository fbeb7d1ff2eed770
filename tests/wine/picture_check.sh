# The look at a screenshot of the saver's picture that the Wine end-to-end tests share. Sourced
# after wine_session.sh; SCREEN_PROBE in the environment names screen_probe, built for the build
# machine.
screen_probe=${SCREEN_PROBE:-}

# Checks a screenshot of the picture placed at LEFT,TOP, WIDTH x HEIGHT on the screen, scaled by
# NUM/DEN, with the Linux tests' screen_probe: nothing lit outside the picture; inside it a green
# picture, red or blue nowhere but in the credit line; and the credit line in the top-right corner, from x 690, y 3 in the picture's own pixels, ending before its
# right edge. (That the text box is opaque is checked by the backend's own tests, where the
# picture beneath is known.)
check_picture() {
  local shot=$1 left=$2 top=$3 width=$4 height=$5 num=$6 den=$7 probe l t r b
  [ -n "$screen_probe" ] || fail "no screen_probe to look at the screen with"
  convert "$shot" -depth 8 "${shot%.png}.ppm" || fail "cannot convert $shot"
  probe=$("$screen_probe" "${shot%.png}.ppm") || fail "screen_probe cannot read $shot"
  value() { sed -n "s/^$1=//p" <<<"$probe"; }
  echo "$(basename "$shot"): $(tr '\n' ' ' <<<"$probe")"
  [ "$(value picture)" != none ] || fail "nothing lit"
  IFS=, read -r l t r b <<<"$(value picture)"
  [ "$l" -ge "$left" ] && [ "$t" -ge "$top" ] && [ "$r" -lt $((left + width)) ] &&
    [ "$b" -lt $((top + height)) ] || fail "light outside the picture"
  [ "$(value lit)" -ge 2000 ] || fail "no green picture"
  [ "$(value stray)" = 0 ] || fail "colours other than green in the picture"
  [ "$(value credit)" != none ] && [ "$(value credit_green)" -gt 20 ] || fail "no credit text"
  # The credit line in the picture's own pixels.
  IFS=, read -r l t r b <<<"$(value credit)"
  [ $(((l - left) * den / num)) -ge 690 ] && [ $(((r - left) * den / num)) -lt 800 ] &&
    [ $(((t - top) * den / num)) -ge 3 ] || fail "the credit text is not in the top-right corner"
}
