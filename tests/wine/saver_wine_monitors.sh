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
source "$(dirname "$0")/wine_session.sh"
source "$(dirname "$0")/../e2e/xorg_session.sh"
saver=$(realpath "$2")

case "$case_name" in
  right) config=depth24 side=right ;;
  left) config=depth24 side=left ;;
  no800) config=no800 side=right ;;
  *) fail "unknown case $case_name" ;;
esac
xorg_available || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }

# The session's folder, as start_session makes it; end_session's clean-up stops the Xorg server.
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
trap end_session EXIT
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
start_saver /s
warm_up
during=$(monitor_layout)
echo "while it runs: $(tr '\n' ' ' <<<"$during")"
# Its mode stays. (Wine itself moves it to stay beside the primary in its new mode; the saver
# changes the primary's mode alone.)
[ "$(place_of "$other" "$during" | cut -d+ -f1)" = "$(place_of "$other" "$before" | cut -d+ -f1)" ] ||
  fail "the other monitor's mode was changed: $(place_of "$other" "$during")"
screenshot "$work/monitors.png"
for output in $primary $other; do
  red=$(red_pixels "$work/monitors.png" "$(place_of "$output" "$during")")
  echo "$output: $red red pixels"
  [ "$red" = 0 ] || fail "the desktop shows on $output"
done
geometry=$(place_of "$primary" "$during")
# 800 x 600, or where that is not offered 1280 x 1024: the picture 1280 x 960 between bars of 32
# rows.
case $geometry in
  800x600+* | 1280x1024+*) ;;
  *) fail "the primary shows $geometry" ;;
esac
check_picture primary "$geometry"
# shellcheck disable=SC2046
xdotool mousemove $(point_on_other 40)
wait_exit 15 || fail "the saver still runs 15 s after a pointer jump on $other"
[ "$exit_status" = 0 ] || fail "exit status $exit_status after a pointer jump on $other"
expect_layout_back "pointer jump"

# 2. A key.
start_saver /s
warm_up
end_with_key
expect_layout_back "key"

# 3. SIGKILL: none of the saver's code runs. Windows drops the full-screen mode of a process that
# has ended; Wine 8 leaves the primary's mode as it is, so only the other monitor is checked: it
# stays lit, in its own mode.
start_saver /s
wait_frames 1
kill -s KILL "$saver_pid"
wait_exit 10 || fail "the saver still runs 10 s after SIGKILL"
after=$(monitor_layout)
echo "SIGKILL: monitors $(tr '\n' ' ' <<<"$after")"
[ "$(place_of "$other" "$after" | cut -d+ -f1)" = "$(place_of "$other" "$before" | cut -d+ -f1)" ] ||
  fail "SIGKILL: the other monitor is off or in another mode"
[ "$(saver_windows)" = 0 ] || fail "SIGKILL: a window of the saver's is left"
echo "PASS: $case_name"
