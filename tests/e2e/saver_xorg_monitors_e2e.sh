#!/usr/bin/env bash
# End-to-end tests of the Linux saver on two monitors (Xorg with the dummy driver):
#   saver_xorg_monitors_e2e.sh CASE SAVER FRAME_WATCH
# Cases: right (depth 24, the second monitor right of the primary), left (the second monitor left
# of it, so the picture is not at the screen's origin) and no800 (a primary that offers no
# 800 x 600: letterbox there). With the root painted red, it checks that no red shows on any
# monitor while the saver runs, that the picture's window covers the primary monitor, that
# pointer moves over the other monitor end the saver as over the picture (right only), that a
# typed key ends it, and that every monitor's mode and place are as before, after the key,
# SIGTERM and SIGKILL (where the guardian gives them back).
set -u
case_name=xorg-monitors-$1
saver=$2
frame_watch=$3
work=$(mktemp -d)
fail_logs=("$work/saver.err")
saver_pid=""
source "$(dirname "$0")/xorg_session.sh"
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

if ! xorg_available || ! command -v xsetroot >/dev/null; then
  echo "SKIP [$case_name]: needs root, Xorg, its dummy driver, xrandr and xsetroot"
  exit 77
fi

case "$1" in
  right) config=depth24 side=right primary_area=800x600+0+0 cover_x=1500 ;;
  left) config=depth24 side=left primary_area=800x600+1024+0 cover_x=500 ;;
  no800) config=no800 side=right primary_area=1280x1024+0+0 cover_x=1500 ;;
  *) fail "unknown case $1" ;;
esac

# Waits up to 2 s for every monitor to show its former mode at its former place.
wait_layout_restored() {
  for _ in $(seq 100); do
    [ "$(monitor_layout)" = "$former" ] && return 0
    sleep 0.02
  done
  fail "$1: monitors show [$(monitor_layout | tr '\n' ' ')], not [$(echo "$former" | tr '\n' ' ')]"
}

# Red pixels in the screenshot $1 within the area WxH+X+Y $2.
start_xorg "$config"
add_second_monitor "$side"
xsetroot -solid red
former=$(monitor_layout)
[ "$(echo "$former" | wc -l)" = 2 ] || fail "two monitors expected: $former"

# --- the picture on the primary, every other monitor covered, pointer moves over a cover ---
# The pointer rests over the other monitor, where the saver has no picture.
xdotool mousemove "$cover_x" 300
start_saver
wait_frames 3
geometry=$(xwininfo -id "$window" | sed -n 's/^ *\(Width\|Height\|Absolute upper-left [XY]\): *//p' |
  tr '\n' ' ')
read -r x y w h <<<"$geometry"
[ "${w}x${h}+${x}+${y}" = "$primary_area" ] ||
  fail "window at ${w}x${h}+${x}+${y}, not over the primary monitor at $primary_area"
import -window root "$work/shot.png" || fail "screenshot failed"
[ -n "${SHOT_OUT:-}" ] && cp "$work/shot.png" "$SHOT_OUT"
while read -r output area; do
  red=$(red_pixels "$work/shot.png" "$area")
  [ "$red" = 0 ] || fail "$red pixels of the desktop show on $output ($area)"
done < <(monitor_layout)
echo "monitors while the saver runs: $(monitor_layout | tr '\n' ' ')"
if [ "$1" = right ]; then
  warm_up
  for i in $(seq 1 20); do
    xdotool mousemove $(( cover_x + i * 2 )) 300
    sleep 0.01
  done
  wait_frames 3
  kill -0 "$saver_pid" 2>/dev/null || fail "a slow pointer walk over the other monitor ended the saver"
  xdotool mousemove "$cover_x" 500
  wait_exit 5 || fail "a pointer jump over the other monitor did not end the saver"
  [ "$exit_status" = 0 ] || fail "pointer: exit status $exit_status"
  wait_layout_restored pointer
  echo "pointer over the other monitor: ended, monitors back"
  xdotool mousemove "$cover_x" 300
  start_saver
fi

# --- a key, typed with the pointer over the other monitor ---
warm_up
xdotool type q
wait_exit 5 || fail "a key did not end the saver"
[ "$exit_status" = 0 ] || fail "key: exit status $exit_status"
wait_layout_restored key
echo "key: monitors back: $(monitor_layout | tr '\n' ' ')"

# --- a signal, and SIGKILL, where the guardian gives them back ---
for way in TERM KILL; do
  start_saver
  wait_frames 2
  kill -s "$way" "$saver_pid"
  wait_exit 5 || fail "SIG$way did not end the saver"
  wait_layout_restored "$way"
  echo "$way: monitors back"
done
echo "ok [$case_name]"
