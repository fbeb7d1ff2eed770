# Helpers shared by the Linux end-to-end scripts, which define $work and $frame_watch, and may
# define $case_name (the failure messages name it, or else the script).

# Ends the test as failed, with the end of the saver's (and a locker's) error output.
fail() {
  echo "FAIL [${case_name:-$(basename "$0")}]: $*"
  [ -s "$work/saver.err" ] && sed 's/^/  saver: /' "$work/saver.err" | tail -n 20
  [ -s "$work/locker.log" ] && sed 's/^/  locker: /' "$work/locker.log" | tail -n 20
  exit 1
}

# Starts Xvfb with the given screen (e.g. 800x600x16); it picks a free display number itself.
start_xvfb() {
  exec 5>"$work/displayfd"
  Xvfb -displayfd 5 -screen 0 "$1" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 5>&-
  for _ in $(seq 400); do
    [ -s "$work/displayfd" ] && break
    sleep 0.05
  done
  [ -s "$work/displayfd" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$work/displayfd")"
}

# Waits until the saver has shown at least N new frames (see frame_watch.cpp).
wait_frames() {
  "$frame_watch" "$1" 30 || fail "fewer than $1 frames shown within 30 s"
}

# Waits up to 20 s for the saver ($saver_pid) to show its window; sets window.
wait_saver_window() {
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name '^Quorvane Screensaver$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$saver_pid" 2>/dev/null || fail "saver exited early: $(cat "$work/saver.err")"
    sleep 0.05
  done
  fail "no saver window within 20 s"
}

# Waits up to $1 seconds for the saver to exit; sets exit_status.
wait_exit() {
  for _ in $(seq $(( $1 * 20 ))); do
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
