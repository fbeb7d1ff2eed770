#!/usr/bin/env bash
# End-to-end tests of the Linux saver on its own Xvfb server.
#   saver_e2e.sh CASE SAVER PROBE CLOSE_REQUEST FRAME_WATCH [TEST_WINDOW]
# Each case starts a fresh Xvfb on a free display number, runs the saver on it, drives it with
# xdotool and looks at it with `import`; everything it starts is ended on exit. Waits are for
# a condition (a window, frames shown, an exit), each with a bound generous enough for a
# loaded machine, never a sleep for a guessed time.
set -u
case_name=$1
saver=$2
probe=$3
close_request=${4:-}
frame_watch=${5:-}
test_window=${6:-}
work=$(mktemp -d)
fail_logs=("$work/saver.err")
xvfb_pid=""
saver_pid=""
other_pid=""
cleanup_pids=(other_pid)
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

still_running() { kill -0 "$saver_pid" 2>/dev/null; }

shot() {
  import -window root "$work/$1.png" && convert "$work/$1.png" -depth 8 "$work/$1.ppm" ||
    fail "screenshot failed"
}

probe_value() { "$probe" "$work/$1.ppm" | sed -n "s/^$2=//p"; }

case "$case_name" in
  picture)
    start_xvfb 800x600x16
    start_saver /s
    wait_frames 3
    geometry=$(xdotool getwindowgeometry "$window" | tr -d ' ' | tr '\n' ' ')
    case "$geometry" in
      *Position:0,0*Geometry:800x600*) ;;
      *) fail "window not full screen: $geometry" ;;
    esac
    shot one
    wait_frames 2
    shot two
    [ -n "${SHOT_OUT:-}" ] && cp "$work/one.png" "$SHOT_OUT"
    [ "$(probe_value one stray)" = 0 ] || fail "red or blue outside the credit line"
    [ "$(probe_value one lit)" -gt 5000 ] || fail "hardly anything lit"
    credit=$(probe_value one credit)
    [ "$credit" != none ] || fail "no credit line"
    IFS=, read -r left top right _ <<<"$credit"
    [ "$left" -ge 690 ] && [ "$top" -ge 3 ] && [ "$right" -lt 799 ] ||
      fail "credit line at $credit"
    [ "$(probe_value one credit_green)" -gt 20 ] || fail "credit line is not green"
    # The text is drawn opaque: its box from y = 3 down is black but for the text, so it stays
    # the same from frame to frame while the picture changes, also in rows 10 to 12, where the
    # field's top live rows would show through a transparent box.
    compared=$("$probe" "$work/one.ppm" "$work/two.ppm" "$left,3,$right,12")
    changed=$(sed -n 's/^changed=//p' <<<"$compared")
    [ "$changed" -gt 1000 ] || fail "picture does not change ($changed pixels)"
    box_changed=$(sed -n 's/^box_changed=//p' <<<"$compared")
    [ "$box_changed" = 0 ] || fail "the picture shows through the credit box ($box_changed pixels)"
    [ -n "${SHOT_OUT:-}" ] && cp "$work/one.png" "$SHOT_OUT"
    ;;
  keys)
    start_xvfb 800x600x16
    start_saver
    warm_up
    xdotool key shift
    wait_frames 3  # input is taken between frames
    still_running || fail "Shift ended the saver"
    xdotool type q
    wait_exit 10 || fail "a typed character did not end the saver"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status"
    # Escape types a character on the saver's home platform too.
    start_saver
    warm_up
    xdotool key Escape
    wait_exit 10 || fail "Escape did not end the saver"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status after Escape"
    ;;
  empty-locker-variable)
    # An empty XSCREENSAVER_WINDOW is no locker's window: the saver takes the screen as usual.
    start_xvfb 800x600x16
    XSCREENSAVER_WINDOW= start_saver
    geometry=$(xdotool getwindowgeometry "$window" | tr -d ' ' | tr '\n' ' ')
    case "$geometry" in
      *Position:0,0*Geometry:800x600*) ;;
      *) fail "not full screen with XSCREENSAVER_WINDOW empty: $geometry" ;;
    esac
    warm_up
    xdotool type q
    wait_exit 10 || fail "a typed character did not end the saver"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status"
    ;;
  pointer)
    start_xvfb 800x600x16
    xdotool mousemove 0 0
    start_saver
    warm_up
    # 2 pixels a move: even two moves merged into one stay within 4.
    for step in $(seq 1 60); do
      xdotool mousemove $(( step * 2 )) 0
    done
    wait_frames 3
    still_running || fail "a slow pointer walk ended the saver"
    xdotool mousemove 400 300
    wait_exit 10 || fail "a pointer jump did not end the saver"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status"
    ;;
  focus)
    # Another window takes the focus: the picture stands still; the focus back: frames go on.
    start_xvfb 800x600x16
    start_saver
    # With no window manager the focus may only follow the pointer, which a window is not told
    # as its own: give the saver the focus outright first. SDL takes a focus change as settled
    # 200 ms after it comes; frames come at most every 33 ms, so 15 of them take longer.
    xdotool windowfocus --sync "$window" || fail "could not focus the saver"
    wait_frames 15
    "$test_window" 40 40 >"$work/other.id" &
    other_pid=$!
    for _ in $(seq 400); do
      [ -s "$work/other.id" ] && break
      sleep 0.05
    done
    other=$(cat "$work/other.id")
    [ -n "$other" ] || fail "no other window"
    xdotool windowfocus --sync "$other" || fail "could not focus the other window"
    # A frame or two may already be on their way; a running saver shows some 90 in 3 s.
    "$frame_watch" 4 3 2>/dev/null && fail "the picture still changes without the focus"
    still_running || fail "saver ended on losing the focus"
    xdotool windowfocus --sync "$window" || fail "could not focus the saver again"
    wait_frames 3
    kill -s TERM "$saver_pid"
    wait_exit 10 && [ "$exit_status" = 0 ] || fail "did not end cleanly"
    ;;
  signals)
    start_xvfb 800x600x16
    for signal in TERM INT HUP; do
      start_saver
      wait_frames 1
      kill -s "$signal" "$saver_pid"
      wait_exit 10 || fail "SIG$signal did not end the saver"
      [ "$exit_status" = 0 ] || fail "SIG$signal: exit status $exit_status"
    done
    ;;
  window-closed)
    start_xvfb 800x600x16
    start_saver
    wait_frames 1
    "$close_request" "$window" || fail "could not send the close request"
    wait_exit 10 || fail "closing the window did not end the saver"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status"
    ;;
  display-lost)
    start_xvfb 800x600x16
    start_saver
    wait_frames 1
    lost=$(now_ms)
    kill -9 "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    wait_exit 10 || fail "the saver still runs 10 s after losing its display"
    echo "ended $(($(now_ms) - lost)) ms after losing its display"
    [ "$exit_status" != 0 ] || fail "losing the display reported success"
    ;;
  letterbox)
    start_xvfb 1280x1024x24
    start_saver
    wait_frames 3
    geometry=$(xdotool getwindowgeometry "$window" | tr -d ' ' | tr '\n' ' ')
    case "$geometry" in
      *Position:0,0*Geometry:1280x1024*) ;;
      *) fail "window not full screen: $geometry" ;;
    esac
    shot wide
    IFS=, read -r _ top _ bottom <<<"$(probe_value wide picture)"
    # A 4:3 picture on a 5:4 screen: 1280 x 960, black bars of 32 rows above and below.
    [ "$top" -ge 32 ] && [ "$bottom" -le 991 ] || fail "picture spills into the bars: $top..$bottom"
    credit=$(probe_value wide credit)
    [ "$credit" != none ] || fail "no credit line"
    IFS=, read -r left _ right _ <<<"$credit"
    [ "$left" -ge 1100 ] && [ "$right" -lt 1279 ] || fail "credit line at $credit"
    [ "$(probe_value wide stray)" = 0 ] || fail "red or blue outside the credit line"
    still_running || fail "saver ended"
    kill -s TERM "$saver_pid"
    wait_exit 10 && [ "$exit_status" = 0 ] || fail "did not end cleanly"
    ;;
  error-box)
    # An 8-bit screen has no pixel format the saver draws: start fails and the error box waits.
    # Each termination signal ends it with status 1 and takes the box along; Return answers it.
    start_xvfb 800x600x8
    for way in TERM INT HUP Return; do
      launch_saver
      # The line on stderr comes first, once the saver's own window is gone; then the box.
      box=""
      for _ in $(seq 400); do
        if grep -q "pixel format" "$work/saver.err"; then
          box=$(titled_window "Quorvane Screensaver")
          [ -n "$box" ] && break
        fi
        kill -0 "$saver_pid" 2>/dev/null || fail "$way: no error box, the saver ended"
        sleep 0.05
      done
      [ -n "$box" ] || fail "$way: no error box within 20 s"
      if [ "$way" = Return ]; then
        xdotool key --window "$box" Return
      else
        kill -s "$way" "$saver_pid"
      fi
      wait_exit 5 || fail "$way did not end the saver within 5 s while its error box was shown"
      [ "$exit_status" = 1 ] || fail "$way: exit status $exit_status"
      for _ in $(seq 40); do
        [ -z "$(titled_window "Quorvane Screensaver")" ] && break
        sleep 0.05
      done
      [ -z "$(titled_window "Quorvane Screensaver")" ] || fail "$way: the error box outlived the saver"
      pgrep -f -- "^$saver\$" >/dev/null && fail "$way: a process of the saver's is left"
    done
    ;;
  no-display)
    # An empty DISPLAY is no display, as for Xlib.
    for unset_display in "-u DISPLAY" "DISPLAY="; do
      # shellcheck disable=SC2086
      env -u WAYLAND_DISPLAY $unset_display "$saver" >"$work/out" 2>"$work/err"
      status=$?
      [ "$status" -ne 0 ] || fail "exit status 0 without a display ($unset_display)"
      [ "$(wc -l <"$work/err")" -eq 1 ] || fail "expected one line on stderr, got: $(cat "$work/err")"
      grep -qi "display" "$work/err" || fail "unclear message: $(cat "$work/err")"
    done
    # A Wayland compositor that is not there, and no X server: refused at once, on one line,
    # whatever SDL_VIDEODRIVER says.
    for driver in "" wayland x11; do
      env -u DISPLAY WAYLAND_DISPLAY=wayland-quorvane-none SDL_VIDEODRIVER="$driver" "$saver" \
        >"$work/out" 2>"$work/err"
      status=$?
      [ "$status" = 1 ] || fail "exit status $status with only WAYLAND_DISPLAY ($driver)"
      [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "Wayland compositor wayland-quorvane-none" \
        "$work/err" || fail "unclear message with only WAYLAND_DISPLAY: $(cat "$work/err")"
    done
    # The same with an X server as well: the saver runs there instead.
    start_xvfb 800x600x16
    WAYLAND_DISPLAY=wayland-quorvane-none start_saver
    warm_up
    xdotool type q
    wait_exit 10 || fail "a typed character did not end the saver on X11"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status on X11, Wayland unreachable"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok [$case_name]"
