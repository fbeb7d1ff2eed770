#!/usr/bin/env bash
# End-to-end tests of the Linux saver on a real X server (Xorg with the dummy driver), where the
# display mode really changes:
#   saver_xorg_e2e.sh CONFIGURATION SAVER PROBE FRAME_WATCH
# For the configuration (see xorg_session.sh) it checks the mode the saver takes, the picture on
# the screen, the pointer mapping, and that the former mode is back within 2 s however the saver
# ends: a typed key, SIGTERM, and the signals after which none of its code runs (SIGKILL,
# SIGSEGV, SIGABRT, SIGQUIT), where its guardian process restores it. Prints the time each way
# out took to get the former mode back.
set -u
config=$1
saver=$2
probe=$3
frame_watch=$4
case_name=xorg-$config
work=$(mktemp -d)
fail_logs=("$work/saver.err")
saver_pid=""
source "$(dirname "$0")/xorg_session.sh"
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

if ! xorg_available; then
  echo "SKIP [$case_name]: needs root, Xorg, its dummy driver and xrandr"
  exit 77
fi
# The signals that dump core would leave files behind.
ulimit -c 0

# Waits up to 2 s from $1 (ms) for the output to show the former mode; sets restored_ms.
wait_restored() {
  wait_until "$1" 2000 former_mode_shown && restored_ms=$waited_ms
}
former_mode_shown() { [ "$(output_mode)" = "$former" ]; }

no_guardian_left() {
  for _ in $(seq 200); do  # generous for a loaded machine
    [ -z "$(guardians)" ] && return 0
    sleep 0.05
  done
  fail "$1: a guardian process was left behind: $(guardians)"
}

# The mode the saver should take, and the screen's size around the picture.
case "$config" in
  depth24) expected_mode=800x600+0+0 expected_depth=24 step=3 walk_y=100 ;;
  depth16) expected_mode=800x600+0+0 expected_depth=16 step=3 walk_y=100 ;;
  # Steps of 6 screen pixels are 3 or 4 of the picture's: no exit, unless unmapped. Along the
  # top bar, where the picture's coordinates run beyond its edge.
  no800) expected_mode=1280x1024+0+0 expected_depth=24 step=6 walk_y=10 ;;
  *) fail "unknown configuration" ;;
esac

start_xorg "$config"
former=$(output_mode)
[ -n "$former" ] || fail "xrandr shows no connected output"
[ "$(root_depth)" = "$expected_depth" ] || fail "server depth $(root_depth)"

# --- the mode, the picture and the pointer ---
xdotool mousemove 0 "$walk_y"
start_saver
wait_frames 3
[ "$(output_mode)" = "$expected_mode" ] || fail "output shows $(output_mode), not $expected_mode"
[ "$(root_depth)" = "$expected_depth" ] || fail "depth $(root_depth) while the saver runs"
window_depth=$(xwininfo -id "$window" | sed -n 's/^ *Depth: *//p')
geometry=$(xwininfo -id "$window" | sed -n 's/^ *\(Width\|Height\|Absolute upper-left [XY]\): *//p' |
  tr '\n' ' ')
picture_size=${expected_mode%%+*}
case "$geometry" in
  "0 0 ${picture_size%x*} ${picture_size#*x} ") ;;
  *) fail "window at x y w h = $geometry, not over the whole ${picture_size} output" ;;
esac
import -window root -crop "$picture_size+0+0" +repage "$work/shot.png" &&
  convert "$work/shot.png" -depth 8 "$work/shot.ppm" || fail "screenshot failed"
[ -n "${SHOT_OUT:-}" ] && cp "$work/shot.png" "$SHOT_OUT"
value() { "$probe" "$work/shot.ppm" | sed -n "s/^$1=//p"; }
[ "$(value stray)" = 0 ] || fail "red or blue outside the credit line"
[ "$(value lit)" -gt 5000 ] || fail "hardly anything lit"
IFS=, read -r left top right bottom <<<"$(value credit)"
[ "$left" != none ] || fail "no credit line"
IFS=, read -r _ picture_top _ picture_bottom <<<"$(value picture)"
if [ "$config" = no800 ]; then
  # A 4:3 picture on a 5:4 screen: 1280 x 960, black bars of 32 rows above and below.
  [ "$picture_top" -ge 32 ] && [ "$picture_bottom" -le 991 ] ||
    fail "picture spills into the bars: $picture_top..$picture_bottom"
  [ "$left" -ge 1100 ] && [ "$right" -lt 1279 ] || fail "credit line at $left..$right"
else
  [ "$left" -ge 690 ] && [ "$top" -ge 3 ] && [ "$right" -lt 799 ] || fail "credit line at $left..$right"
fi
echo "mode $(output_mode) at depth $window_depth (server $expected_depth); window $geometry"
for i in $(seq 1 40); do
  xdotool mousemove $(( i * step )) "$walk_y"
  sleep 0.01
done
wait_frames 3  # input is taken between frames
kill -0 "$saver_pid" 2>/dev/null || fail "a slow pointer walk ended the saver"
xdotool mousemove 400 300
start=$(now_ms)
wait_restored "$start" || fail "pointer: output shows $(output_mode) 2 s later, not $former"
wait_exit 5 || fail "a pointer jump did not end the saver"
[ "$exit_status" = 0 ] || fail "pointer: exit status $exit_status"
no_guardian_left pointer

# --- every way out gives the former mode back within 2 s ---
ways="key TERM KILL SEGV"
[ "$config" != no800 ] && ways="$ways ABRT QUIT"
for way in $ways; do
  start_saver
  wait_frames 2
  [ "$(output_mode)" = "$expected_mode" ] || fail "$way: output shows $(output_mode)"
  start=$(now_ms)
  case "$way" in
    key) warm_up; start=$(now_ms); xdotool type q ;;
    *) kill -s "$way" "$saver_pid" ;;
  esac
  # The mode, not the process's end, is what is timed: a sanitizer's checks at exit come after.
  wait_restored "$start" || fail "$way: output shows $(output_mode) 2 s later, not $former"
  wait_exit 5 || fail "$way did not end the saver"
  case "$way" in
    key | TERM) expected_status=0 ;;
    *) expected_status=$(( 128 + $(kill -l "$way") )) ;;
  esac
  [ "$exit_status" = "$expected_status" ] || fail "$way: exit status $exit_status"
  echo "$way: former mode $former back after $restored_ms ms"
  no_guardian_left "$way"
done

# --- a mode the user sets while the saver runs stays once it is killed ---
if [ "$config" != no800 ]; then
  start_saver
  wait_frames 2
  chosen=640x480
  xrandr --output "$(xrandr --current | awk '/ connected/ {print $1; exit}')" --mode "$chosen" ||
    fail "could not set $chosen"
  wait_frames 2  # the saver has seen the change
  kill -9 "$saver_pid"
  wait_exit 5 || fail "SIGKILL did not end the saver"
  no_guardian_left "user's mode"
  [ "$(output_mode)" = "$chosen+0+0" ] || fail "the user's mode was undone: $(output_mode)"
  echo "user's mode $chosen kept after SIGKILL"
fi
echo "ok [$case_name]"
