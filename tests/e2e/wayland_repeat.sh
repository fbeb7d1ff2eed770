#!/usr/bin/env bash
# Starts and ends the saver many times in a row on one headless compositor session, through its
# Xwayland, and reports whether the compositor stayed up and what its X window manager logged
# about the saver's windows. A check run by hand, not a CI test (root, as the Wayland tests).
#   wayland_repeat.sh COMPOSITOR SAVER FRAME_WATCH [RUNS] [SDL_VIDEODRIVER]
set -u
compositor_name=$1
saver=$2
frame_watch=$3
runs=${4:-50}
driver=${5:-}
case_name="repeat-$compositor_name"
source "$(dirname "$0")/e2e_common.sh"
source "$(dirname "$0")/wayland_session.sh"
if [ -z "${QUORVANE_WAYLAND_INSIDE:-}" ]; then
  wayland_available "$compositor_name" || fail "needs root, $compositor_name and Xwayland"
  enter_wayland_sandbox "$0" "$@"
  exit $?
fi
work=$(mktemp -d)
fail_logs=("$work/saver.err" /tmp/compositor.log)
saver_pid=""
trap '[ -n "$saver_pid" ] && kill -9 "$saver_pid" 2>/dev/null; stop_compositor' EXIT
start_compositor "$compositor_name"
run=(env)
[ -n "$driver" ] && run=(env SDL_VIDEODRIVER="$driver")
for i in $(seq "$runs"); do
  "${run[@]}" "$saver" >"$work/saver.out" 2>"$work/saver.err" &
  saver_pid=$!
  wait_saver_window
  export FRAME_WATCH_WINDOW=$window
  warm_up
  xdotool type q
  wait_exit 10 || fail "run $i: a key did not end the saver"
  [ "$exit_status" = 0 ] || fail "run $i: exit status $exit_status"
  kill -0 "$compositor_pid" 2>/dev/null || fail "run $i: $compositor_name ended"
done
echo "ok [$case_name ${driver:-x11}]: $runs runs, $compositor_name up;" \
  "$(grep -c 'xcb error' /tmp/compositor.log) X errors logged by its window manager"
grep 'xcb error' /tmp/compositor.log | sed 's/.*xcb error: //; s/sequence [0-9]*, //' | sort | uniq -c
