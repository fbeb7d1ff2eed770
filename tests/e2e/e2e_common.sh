# The shell library of the end-to-end tests (Linux and Wine) and of bench/idle-cost. What a
# script sets before it calls these, where it uses them:
#   case_name            what a failure names (else the script)
#   fail_logs            files whose last lines a failure shows, e.g. the saver's stderr
#   work                 a temporary folder of the test's own (start_xvfb)
#   frame_watch          frame_watch, built for the build machine (see frame_watch.cpp)
#   frame_wait_seconds   the bound of one wait for frames (30 by default)
#   saver_pid            the running saver (wait_saver_window, wait_exit)
#
#   fail MESSAGE              ends the test as failed
#   launch_xvfb SCREEN LOG    an Xvfb server (e.g. 800x600x16) on a free display number:
#                             sets xvfb_pid and xvfb_display; fails (status 1) if it did not start
#   start_xvfb SCREEN         the same as the test's display: DISPLAY exported
#   wait_frames N             waits until the screen has shown at least N new frames
#   warm_up                   waits out the saver's warm-up, after which input ends it
#   now_ms                    the clock in milliseconds
#   wait_saver_window         waits for the saver's window; sets window
#   wait_exit SECONDS         waits for the saver to exit; sets exit_status
#   monitor_layout            every lit monitor's output, mode and place, one a line (xrandr)
#   red_pixels PNG WxH+X+Y    how many pure red pixels an area of a screenshot holds
#   titled_window TITLE       the id of a top-level window of that title, or nothing
#                             (xdotool misses titles set only as UTF-8, as SDL's box sets them)

# Ends the test as failed, with the end of each of the logs.
fail() {
  echo "FAIL [${case_name:-$(basename "$0")}]: $*"
  local log
  for log in ${fail_logs[@]+"${fail_logs[@]}"}; do
    [ -s "$log" ] && sed "s/^/  $(basename "${log%.*}"): /" "$log" | tail -n 20
  done
  exit 1
}

launch_xvfb() {
  local screen=$1 log=$2
  # -displayfd: the server picks a free display number itself, so parallel servers never clash.
  # -noreset: without it the server resets, pointer included, whenever its last client leaves.
  Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp -noreset 5>"$log.displayfd" >"$log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 400); do
    [ -s "$log.displayfd" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$log.displayfd" ] || return 1
  xvfb_display=":$(head -n 1 "$log.displayfd")"
}

start_xvfb() {
  launch_xvfb "$1" "$work/xvfb.log" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=$xvfb_display
}

wait_frames() {
  local seconds=${frame_wait_seconds:-30}
  [ -n "${frame_watch:-}" ] || fail "no frame_watch to wait on frames with"
  "$frame_watch" "$1" "$seconds" || fail "fewer than $1 frames shown within $seconds s"
}

# The exit is armed at the start of the twelfth tick: wait for twelve frames, and one more for a
# change of the screen that was not a frame (the window's first showing, a mode switch).
warm_up() { wait_frames 13; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to 20 s for the saver to show its window.
wait_saver_window() {
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name '^Quorvane Screensaver$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$saver_pid" 2>/dev/null || fail "saver exited early: $(cat "$work/saver.err")"
    sleep 0.05
  done
  fail "no saver window within 20 s"
}

wait_exit() {
  for _ in $(seq $(($1 * 20))); do
    if ! kill -0 "$saver_pid" 2>/dev/null; then
      wait "$saver_pid"
      exit_status=$?
      saver_pid=""
      return 0
    fi
    sleep 0.05
  done
  return 1
}

titled_window() {
  xwininfo -root -children 2>/dev/null |
    awk -v title="\"$1\":" 'index($0, title) { print $1; exit }' || true
}

# e.g. "DUMMY0 1280x1024+1024+0" and "DUMMY1 1024x768+0+0", sorted by output. (The dummy driver
# calls every output but the first disconnected, lit or not.)
monitor_layout() {
  xrandr --current 2>/dev/null |
    sed -n 's/^\([^ ]*\) \(dis\)\{0,1\}connected \(primary \)\{0,1\}\([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\1 \4/p' |
    sort
}

# For the tests that paint the root red: any red left inside a monitor is desktop showing through.
red_pixels() {
  # -precision: a count of a million or more would otherwise come out as 1e+06.
  convert "$1" -crop "$2" +repage -precision 16 -alpha off -fill black +opaque red \
    -fill white -opaque red -format '%[fx:round(mean*w*h)]' info:
}
