# A Windows session for one test: a fresh Wine prefix and an Xvfb server of its own, both
# removed again when the test's shell exits. Sourced by the Wine tests, on the end-to-end tests'
# own library (e2e_common.sh), which starts, waits for and checks the saver here as on Linux:
# saver (the .scr, or the command that SCRNSAVE.EXE holds), start_saver, wait_saver_window,
# wait_exit, saver_output, check_picture, cleanup, with the settings below for Wine. The session's
# folder is the tests' $work.
#
#   start_session WIDTHxHEIGHTxDEPTH   fresh prefix, X server on a free display, DISPLAY set
#   prepare_prefix                     fresh prefix only, on the X server in DISPLAY ($work)
#   end_session                        ends the session (the EXIT trap that start_session sets)
#   run_wine PROGRAM [ARGS...]         runs a Windows program in the session (foreground)
#   start_saver_in_terminal [ARGS...]  launch_saver in a terminal of its own
#   end_with_key                       types a character and expects the saver to end with status 0
#   saver_windows                      how many windows with the saver's title there are
#   mode_changes                       the saver's display-mode calls, "switch" or "restore"
#   lose_display                       kills the X server under the running saver
#   screenshot FILE                    the whole screen as PNG
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_common.sh"

# Wine as wine64 takes it, with address randomisation off (see wine-fixed-layout.sh).
WINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/wine-fixed-layout.sh"
WINESERVER=$(dirname "${QUORVANE_WINE:-/usr/lib/wine/wine64}")/wineserver
SAVER_TITLE='Quorvane Screensaver'
# The saver runs with Wine's trace of display settings on: the test display can show no mode
# change to another process (Xvfb has one size, and Wine emulates a lower depth only inside the
# process that asked for it), so the calls themselves show that the mode was given back.
saver_runner=(env "WINEDEBUG=-all,trace+system" "$WINE")
# Wine's own lines among what the saver writes: its trace and its messages.
saver_noise='^[0-9a-f]*:\(trace\|fixme\|warn\|err\):'
saver_pid=""
saver_job=""
work=""
# Wine's start of a program, the first in a prefix above all, takes longer than the Linux saver's.
window_wait_seconds=30
# frame_watch and screen_probe, built for the build machine (see frame_watch.cpp and
# screen_probe.cpp); the caller sets FRAME_WATCH and SCREEN_PROBE.
frame_watch=${FRAME_WATCH:-}
frame_wait_seconds=60
probe=${SCREEN_PROBE:-}
# check_picture asks more here than on Linux, whose bounds allow for the few pixels of a small
# picture in a locker's window or a preview: under Wine the picture is only ever seen full
# screen, at 800 x 600 or scaled up, so it must hold 2000 lit pixels, the credit line 20 green
# ones, and the line must start where the saver draws it (690, 3) in the picture's own pixels.
lit_over=1999
credit_green_over=20
credit_from=690,3

end_session() {
  if [ -n "$work" ]; then
    WINEPREFIX=$work/prefix "$WINESERVER" -k 2>/dev/null || true
  fi
  # KEEP_SESSION=1 keeps the prefix, logs and screenshots for a look afterwards.
  [ -z "${KEEP_SESSION:-}" ] || work=""
  cleanup
}

start_session() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
  trap end_session EXIT
  start_xvfb "$1"
  prepare_prefix
}

# The session's fresh prefix and its one wineserver, on the X server in DISPLAY.
prepare_prefix() {
  export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko downloads in a fresh prefix
  # The first start of a fresh prefix builds it; do that before anything is timed.
  timeout 300 "$WINE" wineboot --init >"$work/wineboot.log" 2>&1 ||
    fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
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

# In a pseudo-terminal (script(1)), as when started by hand from a shell: Wine then gives even a
# GUI program a console. The saver's status comes through script's (saver_job); all it writes,
# Wine's trace included, goes to $work/saver.out.
start_saver_in_terminal() {
  local command
  command=$(printf '%q ' "${saver_runner[@]}" "$saver" "$@")
  : >"$work/saver.err"
  script -qfec "exec $command" /dev/null >"$work/saver.out" 2>&1 &
  saver_job=$!
  # The shell that script starts becomes the saver (exec): the same process all along.
  saver_pid=""
  for _ in $(seq 100); do
    saver_pid=$(pgrep -P "$saver_job" | head -n 1 || true)
    [ -n "$saver_pid" ] && return 0
    sleep 0.05
  done
  fail "the saver did not start in its terminal"
}

# Once the warm-up is over.
end_with_key() {
  xdotool type q
  wait_exit 15 || fail "the saver still runs 15 s after a typed character"
  [ "$exit_status" = 0 ] || fail "the saver ended with status $exit_status after a typed character"
}

saver_windows() {
  xdotool search --name "^$SAVER_TITLE\$" 2>/dev/null | wc -l
}

mode_changes() {
  cat "$work/saver.out" "$work/saver.err" | tr -d '\r' | sed -n \
    -e 's/.*:trace:system:NtUserChangeDisplaySettings flags=FULLSCREEN$/switch/p' \
    -e 's/.*:trace:system:NtUserChangeDisplaySettings [^ ]* (nil) (nil) 0 (nil)$/restore/p'
}

lose_display() {
  kill -9 "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

screenshot() {
  import -window root "$1"
}
