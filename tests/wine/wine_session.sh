# A Windows session for one test: a fresh Wine prefix and an Xvfb server of its own, both
# removed again when the test's shell exits. Sourced by the Wine tests.
#
#   start_session WIDTHxHEIGHTxDEPTH   fresh prefix, X server on a free display, DISPLAY set
#   prepare_prefix                     fresh prefix only, on the X server in DISPLAY (SESSION_DIR)
#   run_wine PROGRAM [ARGS...]         runs a Windows program in the session (foreground)
#   start_saver SCR [ARGS...]          starts the saver in the background (SAVER_PID)
#   start_saver_in_terminal SCR [ARGS...]  the same, in a terminal of its own
#   wait_for_window                    the saver's window id once it is shown (WINDOW)
#   wait_for_exit SECONDS              waits for the saver to end: its status in EXIT_STATUS
#   saver_windows                      how many windows with the saver's title there are
#   mode_changes                       the saver's display-mode calls, "switch" or "restore"
#   saver_output                       what the saver wrote, without Wine's trace
#   lose_display                       kills the X server under the running saver
#   screenshot FILE                    the whole screen as PNG
# and the end-to-end tests' own library (fail, wait_frames, warm_up, now_ms: e2e_common.sh).
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_common.sh"

# Wine as wine64 takes it, with address randomisation off (see wine-fixed-layout.sh).
WINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/wine-fixed-layout.sh"
WINESERVER=$(dirname "${QUORVANE_WINE:-/usr/lib/wine/wine64}")/wineserver
SAVER_TITLE='Quorvane Screensaver'
# The saver runs with Wine's trace of display settings on: the test display can show no mode
# change to another process (Xvfb has one size, and Wine emulates a lower depth only inside the
# process that asked for it), so the calls themselves show that the mode was given back.
SAVER_WINEDEBUG=-all,trace+system
SAVER_PID=
WAIT_PID=  # what to `wait` on for the saver's status: the saver, or the terminal it runs in
XVFB_PID=
SESSION_DIR=
# frame_watch, built for the build machine (see frame_watch.cpp); the caller sets FRAME_WATCH.
frame_watch=${FRAME_WATCH:-}
frame_wait_seconds=60

end_session() {
  if [ -n "$SAVER_PID" ] && kill -0 "$SAVER_PID" 2>/dev/null; then
    kill "$SAVER_PID" 2>/dev/null || true
  fi
  if [ -n "$SESSION_DIR" ]; then
    WINEPREFIX=$SESSION_DIR/prefix "$WINESERVER" -k 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  # KEEP_SESSION=1 keeps the prefix, logs and screenshots for a look afterwards.
  [ -n "$SESSION_DIR" ] && [ -z "${KEEP_SESSION:-}" ] && rm -rf "$SESSION_DIR"
  return 0
}

start_session() {
  local geometry=$1 started=0
  SESSION_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
  trap end_session EXIT
  launch_xvfb "$geometry" "$SESSION_DIR/xvfb.log" || started=$?
  XVFB_PID=$xvfb_pid
  [ "$started" = 0 ] || fail "Xvfb did not start: $(cat "$SESSION_DIR/xvfb.log")"
  export DISPLAY=$xvfb_display
  prepare_prefix
}

# The session's fresh prefix and its one wineserver, on the X server in DISPLAY.
prepare_prefix() {
  export WINEPREFIX=$SESSION_DIR/prefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko downloads in a fresh prefix
  # The first start of a fresh prefix builds it; do that before anything is timed.
  timeout 300 "$WINE" wineboot --init >"$SESSION_DIR/wineboot.log" 2>&1 ||
    fail "wineboot failed: $(tail -n 5 "$SESSION_DIR/wineboot.log")"
  # One wineserver for the whole session, ended by end_session. Debian's wineserver otherwise
  # ends the moment its last program does, and a program started just then fails before it
  # runs, without a word.
  timeout 120 "$WINESERVER" -w || fail "the wineserver of wineboot did not end"
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || fail "the session's wineserver did not start"
}

# A program that fails says so, whether it ran or Wine could not start it.
run_wine() {
  local status=0
  "$WINE" "$@" || status=$?
  [ "$status" = 0 ] || echo "wine: '$*' ended with status $status" >&2
  return "$status"
}

start_saver() {
  local scr=$1
  shift
  WINEDEBUG=$SAVER_WINEDEBUG "$WINE" "$scr" "$@" >"$SESSION_DIR/saver.log" 2>&1 &
  SAVER_PID=$!
  WAIT_PID=$SAVER_PID
}

# In a pseudo-terminal (script(1)), as when started by hand from a shell: Wine then gives even a
# GUI program a console. The saver's status comes through script's.
start_saver_in_terminal() {
  local command
  command=$(printf '%q ' "$WINE" "$@")
  WINEDEBUG=$SAVER_WINEDEBUG script -qfec "exec $command" /dev/null >"$SESSION_DIR/saver.log" 2>&1 &
  WAIT_PID=$!
  # The shell that script starts becomes the saver (exec): the same process all along.
  SAVER_PID=
  for _ in $(seq 100); do
    SAVER_PID=$(pgrep -P "$WAIT_PID" | head -n 1 || true)
    [ -n "$SAVER_PID" ] && return 0
    sleep 0.05
  done
  fail "the saver did not start in its terminal"
}

wait_for_window() {
  WINDOW=
  for _ in $(seq 300); do
    WINDOW=$(xdotool search --onlyvisible --name "^$SAVER_TITLE\$" 2>/dev/null | head -n 1 || true)
    [ -n "$WINDOW" ] && return 0
    if ! kill -0 "$SAVER_PID" 2>/dev/null; then
      local status=0
      wait "$WAIT_PID" || status=$?
      fail "the saver ended with status $status before its window showed: $(saver_output)"
    fi
    sleep 0.1
  done
  fail "no saver window within 30 s"
}

saver_running() {
  kill -0 "$SAVER_PID" 2>/dev/null
}

wait_for_exit() {
  local seconds=$1
  for _ in $(seq $((seconds * 10))); do
    if ! saver_running; then
      EXIT_STATUS=0
      wait "$WAIT_PID" || EXIT_STATUS=$?
      SAVER_PID=
      WAIT_PID=
      return 0
    fi
    sleep 0.1
  done
  fail "the saver still runs after $seconds s"
}

saver_windows() {
  xdotool search --name "^$SAVER_TITLE\$" 2>/dev/null | wc -l
}

mode_changes() {
  tr -d '\r' <"$SESSION_DIR/saver.log" | sed -n \
    -e 's/.*:trace:system:NtUserChangeDisplaySettings flags=FULLSCREEN$/switch/p' \
    -e 's/.*:trace:system:NtUserChangeDisplaySettings (null) (nil) (nil) 0 (nil)$/restore/p'
}

saver_output() {
  tr -d '\r' <"$SESSION_DIR/saver.log" | grep -v '^[0-9a-f]*:\(trace\|fixme\|warn\|err\):' || true
}

lose_display() {
  kill -9 "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

screenshot() {
  import -window root "$1"
}
