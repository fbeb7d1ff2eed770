#!/usr/bin/env bash
# Quorvane.scr under Wine on two monitors: a real X server (Xorg with the dummy driver, see
# tests/e2e/xorg_session.sh) with a second monitor of 1024 x 768 beside the primary, which Wine
# reads through XRandR. Usage: saver_wine_monitors.sh CASE Quorvane.scr
#   right    depth 24, 800 x 600 offered, the second monitor right of the primary
#   left     the same with the second monitor left of it, so the primary is not at (0, 0)
#   no800    a primary that offers no 800 x 600: the picture letterboxed there
# In each case, with the root painted red: no red on any monitor while the saver runs, the
# picture on the primary; a pointer jump over the second monitor ends it, as does a key, and
# every monitor's mode and place is then as before; after SIGKILL the second monitor is still lit
# in its mode.
# FRAME_WATCH and SCREEN_PROBE as for saver_wine_e2e.sh.
set -euo pipefail
case_name=$1
scr=$(realpath "$2")
source "$(dirname "$0")/wine_session.sh"
source "$(dirname "$0")/picture_check.sh"
source "$(dirname "$0")/../e2e/xorg_session.sh"

case "$case_name" in
  right) config=depth24 side=right ;;
  left) config=depth24 side=left ;;
  no800) config=no800 side=right ;;
  *) fail "unknown case $case_name" ;;
esac
xorg_available || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }

SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
# shellcheck disable=SC2034  # the Xorg session keeps its files there
work=$SESSION_DIR
trap 'end_session; stop_xorg' EXIT
start_xorg "$config"
add_second_monitor "$side"
# A full query makes the server probe its outputs, as a monitor plugged in would; Wine reads only
# the current state, and would otherwise not see the second monitor.
xrandr --listmonitors >/dev/null
prepare_prefix
xsetroot -solid red
before=$(monitor_layout)
echo "monitors: $(tr '\n' ' ' <<<"$before")"
[ "$(wc -l <<<"$before")" = 2 ] || fail "not two monitors"

# The place of OUTPUT in a layout, e.g. 1024x768+1280+0.
place_of() { sed -n "s/^$1 //p" <<<"$2"; }
# The primary's and the other monitor's outputs.
primary=DUMMY0
other=DUMMY1

# Red pixels in the part GEOMETRY of SHOT.
# A point inside the other monitor, X Y, DX pixels from its middle.
point_on_other() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$(place_of "$other" "$(monitor_layout)")"
  echo "$((x + w / 2 + $1)) $((y + h / 2))"
}

expect_layout_back() {
  local after
  after=$(monitor_layout)
  echo "$1: monitors $(tr '\n' ' ' <<<"$after")"
  [ "$after" = "$before" ] || fail "$1: the monitors are not as they were: $after"
}

# 1. The screen while it runs; a pointer jump over the other monitor ends it.
# shellcheck disable=SC2046  # X and Y are two words
xdotool mousemove $(point_on_other 0)
start_saver "$scr" /s
wait_for_window
warm_up
during=$(monitor_layout)
echo "while it runs: $(tr '\n' ' ' <<<"$during")"
# Its mode stays. (Wine itself moves it to stay beside the primary in its new mode; the saver
# changes the primary's mode alone.)
[ "$(place_of "$other" "$during" | cut -d+ -f1)" = "$(place_of "$other" "$before" | cut -d+ -f1)" ] ||
  fail "the other monitor's mode was changed: $(place_of "$other" "$during")"
screenshot "$SESSION_DIR/monitors.png"
for output in $primary $other; do
  red=$(red_pixels "$SESSION_DIR/monitors.png" "$(place_of "$output" "$during")")
  echo "$output: $red red pixels"
  [ "$red" = 0 ] || fail "the desktop shows on $output"
done
geometry=$(place_of "$primary" "$during")
IFS='x+' read -r width height left top <<<"$geometry"
convert "$SESSION_DIR/monitors.png" -crop "$geometry" +repage "$SESSION_DIR/primary.png"
if [ "$width" = 800 ]; then
  check_picture "$SESSION_DIR/primary.png" 0 0 800 600 1 1
else
  # 1280 x 1024: the picture 1280 x 960 between bars of 32 rows.
  check_picture "$SESSION_DIR/primary.png" 0 32 1280 960 8 5
fi
# shellcheck disable=SC2046
xdotool mousemove $(point_on_other 40)
wait_for_exit 15
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after a pointer jump on $other"
expect_layout_back "pointer jump"

# 2. A key.
start_saver "$scr" /s
wait_for_window
warm_up
xdotool type q
wait_for_exit 15
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after a typed character"
expect_layout_back "key"

# 3. SIGKILL: none of the saver's code runs. Windows drops the full-screen mode of a process that
# has ended; Wine 8 leaves the primary's mode as it is, so only the other monitor is checked: it
# stays lit, in its own mode.
start_saver "$scr" /s
wait_for_window
wait_frames 1
kill -s KILL "$SAVER_PID"
wait_for_exit 10
after=$(monitor_layout)
echo "SIGKILL: monitors $(tr '\n' ' ' <<<"$after")"
[ "$(place_of "$other" "$after" | cut -d+ -f1)" = "$(place_of "$other" "$before" | cut -d+ -f1)" ] ||
  fail "SIGKILL: the other monitor is off or in another mode"
[ "$(saver_windows)" = 0 ] || fail "SIGKILL: a window of the saver's is left"
echo "PASS: $case_name"
