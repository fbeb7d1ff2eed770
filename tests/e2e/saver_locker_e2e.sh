#!/usr/bin/env bash
# End-to-end tests of the saver inside a screen locker's window (XSCREENSAVER_WINDOW), each case
# on its own Xvfb server:
#   saver_locker_e2e.sh CASE SAVER PROBE FRAME_WATCH TEST_WINDOW
#   own-window   a window that the test makes: the picture in it with bars, following a resize;
#                no window of the saver's own, no input taken; SIGTERM and the window destroyed
#                each end it with status 0 within 2 s
#   xsecurelock  the saver as XSecureLock's XSECURELOCK_SAVER: the moving picture with its
#                credit line in the locker's window; ending the locker ends the saver within
#                2 s and leaves no process behind
#   bad-window   values that are no window id, or name no window: one line on stderr, status 1
# and on Xorg with the dummy driver, two monitors side by side (skipped without root):
#   xsecurelock-two   XSecureLock starts one saver per monitor, each picture right in its monitor
#   xscreensaver-two  xscreensaver's own daemon, run as a user the test makes, with the saver in
#                     its programs: list: -activate shows a picture on each monitor, it is still
#                     active 60 s later, and every saver is gone within 1 s of -deactivate
# SHOT_DIR, when set, keeps the screenshots.
set -u
case_name=$1
saver=$(realpath "$2")  # XSecureLock takes savers by absolute path only
probe=$3
frame_watch=$4
test_window=$5
work=$(mktemp -d)
fail_logs=("$work/saver.err" "$work/locker.log")
xvfb_pid=""
saver_pid=""
window_pid=""
locker_pid=""
shot_prefix=locker-
cleanup_pids=(locker_pid window_pid)
source "$(dirname "$0")/xorg_session.sh"
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

# Waits up to 2 s from $2 (ms) for process $1 to end.
ended_within_2s() {
  wait_until "$2" 2000 ended "$1" && ended_ms=$waited_ms
}
ended() { ! running "$1"; }

# Ends the locker with SIGTERM: each of the savers $1 (pids) must end within 2 s of it.
end_locker() {
  local pid start
  start=$(now_ms)
  kill -s TERM "$locker_pid"
  for pid in $1; do
    ended_within_2s "$pid" "$start" || fail "the locker ended: the saver $pid still runs"
  done
  wait "$locker_pid" 2>/dev/null
  locker_pid=""
}

# The savers running now, one pid a line.
savers() {
  local pid
  for pid in $(pgrep -f "^$saver( |$)"); do running "$pid" && echo "$pid"; done
}

# Waits up to 20 s for $1 savers to run.
wait_savers() {
  for _ in $(seq 400); do
    [ "$(savers | wc -l)" -ge "$1" ] && break
    sleep 0.05
  done
  [ "$(savers | wc -l)" = "$1" ] || fail "$(savers | wc -l) savers run, not $1"
}

# Xorg with the dummy driver and a second monitor right of the primary, for the cases on two.
start_two_monitors() {
  xorg_available || { echo "SKIP [$case_name]: needs root, Xorg, its dummy driver and xrandr"; exit 77; }
  start_xorg depth24
  add_second_monitor right
  mapfile -t monitors < <(monitor_layout | cut -d' ' -f2)
  [ "${#monitors[@]}" = 2 ] || fail "not two monitors: ${monitors[*]}"
}

# The picture right on every monitor.
check_every_monitor() {
  local i
  for i in "${!monitors[@]}"; do check_picture "$1-monitor$i" "${monitors[$i]}"; done
}

case "$case_name" in
  own-window)
    start_xvfb 1024x768x24
    "$test_window" 640 400 >"$work/window" &
    window_pid=$!
    for _ in $(seq 200); do [ -s "$work/window" ] && break; sleep 0.05; done
    window=$(cat "$work/window")
    [ -n "$window" ] || fail "the test's window did not appear"
    XSCREENSAVER_WINDOW=$window launch_saver
    wait_frames 13  # beyond the warm-up, where input would count
    check_picture small 640x400+0+0
    # A window of 640 x 400 holds a 533 x 400 picture: its bars are black.
    [ -z "$(xdotool search --name '^Quorvane Screensaver$' 2>/dev/null)" ] ||
      fail "the saver opened a window of its own"
    # The locker owns the window's input: keys and the pointer leave the saver running.
    xdotool mousemove 5 5 mousemove 600 350 type q
    wait_frames 3
    kill -0 "$saver_pid" 2>/dev/null || fail "input ended a saver in a locker's window"
    xdotool windowsize "$window" 1000 500
    wait_frames 3
    check_picture resized 1000x500+0+0
    start=$(now_ms)
    kill -s TERM "$window_pid"  # the test window destroys itself
    ended_within_2s "$saver_pid" "$start" || fail "the window destroyed: the saver still runs"
    wait "$saver_pid"
    status=$?
    saver_pid=""
    window_pid=""
    [ "$status" = 0 ] || fail "the window destroyed: exit status $status"
    echo "window destroyed: the saver ended after $ended_ms ms"
    # SIGTERM, as a locker ends its saver.
    "$test_window" 320 240 >"$work/window2" &
    window_pid=$!
    for _ in $(seq 200); do [ -s "$work/window2" ] && break; sleep 0.05; done
    XSCREENSAVER_WINDOW=$(cat "$work/window2") launch_saver
    wait_frames 2
    start=$(now_ms)
    kill -s TERM "$saver_pid"
    ended_within_2s "$saver_pid" "$start" || fail "SIGTERM: the saver still runs"
    wait "$saver_pid"
    status=$?
    saver_pid=""
    [ "$status" = 0 ] || fail "SIGTERM: exit status $status"
    echo "SIGTERM: the saver ended after $ended_ms ms"
    ;;
  xsecurelock)
    start_xvfb 1024x768x24
    XSECURELOCK_SAVER=$saver xsecurelock >"$work/locker.log" 2>&1 &
    locker_pid=$!
    wait_frames 13
    check_picture locked 1024x768+0+0
    cp "$work/locked.ppm" "$work/before.ppm"
    wait_frames 3
    import -window root "$work/later.png" && convert "$work/later.png" -depth 8 "$work/later.ppm"
    changed=$("$probe" "$work/before.ppm" "$work/later.ppm" | sed -n 's/^changed=//p')
    [ "$changed" -gt 1000 ] || fail "the picture does not move ($changed pixels changed)"
    pids=$(pgrep -f "^$saver( |$)" | tr '\n' ' ')
    [ -n "$pids" ] || fail "no saver process under the locker"
    end_locker "$pids"
    echo "locker ended: the saver ended after $ended_ms ms"
    left=""
    for pid in $(pgrep -f "^($saver( |$)|/usr/libexec/xsecurelock/)") $(pgrep -x xsecurelock); do
      running "$pid" && left="$left $pid"
    done
    [ -z "$left" ] || fail "processes left behind: $left"
    ;;
  xsecurelock-two)
    start_two_monitors
    XSECURELOCK_SAVER=$saver xsecurelock >"$work/locker.log" 2>&1 &
    locker_pid=$!
    wait_savers 2
    wait_frames 13
    check_every_monitor locked
    pids=$(savers | tr '\n' ' ')
    end_locker "$pids"
    echo "locker ended: both savers ended after $ended_ms ms"
    ;;
  xscreensaver-two)
    start_two_monitors
    # The daemon refuses to run as root: a user of the test's own, with a home of its own.
    make_test_user qvsaver
    # The daemon runs the saver as that user, who may not reach the checkout.
    saver=$(copy_for_test_user "$saver")
    # One program, never cycled, no lock, no fades: -activate shows the saver at once.
    cat >"$test_home/.xscreensaver" <<CONF
timeout: 1:00:00
cycle: 0
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
grabDesktopImages: False
mode: one
selected: 0
programs: "Quorvane" $saver \n
CONF
    chown "$test_user" "$test_home/.xscreensaver"
    as_test_user xscreensaver -no-splash >"$work/locker.log" 2>&1 &
    locker_pid=$!
    for _ in $(seq 100); do as_test_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
    as_test_user xscreensaver-command -activate >/dev/null || fail "xscreensaver-command -activate failed"
    wait_savers 2
    wait_frames 13
    check_every_monitor active
    pids=$(savers | tr '\n' ' ')
    sleep 60
    as_test_user xscreensaver-command -time >"$work/time" 2>&1
    echo "after 60 s: $(cat "$work/time")"
    grep -q ' blanked since' "$work/time" || fail "xscreensaver is no longer active after 60 s"
    [ "$(savers | tr '\n' ' ')" = "$pids" ] || fail "the savers changed: $pids, now $(savers)"
    # Timed from before the command, whose own start is counted against the saver.
    start=$(now_ms)
    as_test_user xscreensaver-command -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
    for pid in $pids; do
      while running "$pid"; do
        [ $(($(now_ms) - start)) -le 1000 ] || fail "the saver $pid still runs 1 s after -deactivate"
        sleep 0.01
      done
    done
    echo "-deactivate: every saver gone after $(($(now_ms) - start)) ms"
    [ -z "$(savers)" ] || fail "savers run again after -deactivate: $(savers)"
    as_test_user xscreensaver-command -exit >/dev/null
    wait "$locker_pid" 2>/dev/null
    locker_pid=""
    ;;
  bad-window)
    start_xvfb 800x600x24
    values=(abc 12x -5 0x 0 "0x12 " $'12\nwindow 5' 99999999999 0x7654321)
    for value in "${values[@]}"; do
      status=0
      XSCREENSAVER_WINDOW=$value "$saver" >"$work/out" 2>"$work/err" || status=$?
      echo "XSCREENSAVER_WINDOW='$value': status $status: $(cat "$work/err")"
      [ "$status" = 1 ] || fail "'$value': exit status $status"
      [ "$(wc -l <"$work/err")" = 1 ] || fail "'$value': not one line on stderr"
      grep -q XSCREENSAVER_WINDOW "$work/err" || fail "'$value': the message does not name the variable"
    done
    [ -z "$(xdotool search --name '^Quorvane Screensaver$' 2>/dev/null)" ] || fail "a window was left"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok [$case_name]"
