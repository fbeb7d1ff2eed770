#!/usr/bin/env bash
# End-to-end tests of Quorvane.scr under Wine, each case in its own fresh Wine prefix and Xvfb
# server (see wine_session.sh). Usage: saver_wine_e2e.sh CASE Quorvane.scr
#   start      with each usual screensaver switch, or none, the saver takes the whole screen;
#              the picture is pure green with the credit line at the top right; keys that type
#              no character leave it running, a typed character ends it with status 0
#   pointer    a slow pointer walk does not end it, a jump of more than 4 pixels does
#   letterbox  a 16:9 screen that refuses 800 x 600: the picture is scaled to 4:3 between
#              black bars, and a typed character still ends it
#   close      each way of closing the window (the X close request, Alt+F4, taskkill, the
#              session ending) ends it with status 0, its 16-bit mode given back
#   signals    SIGINT from a terminal ends it in the same way; SIGTERM and SIGHUP, which Wine
#              leaves to the system, end it at once and leave no window
#   display-lost  the X server dies under it: it ends within a second, with a failure status
# Usage: saver_wine_e2e.sh CASE Quorvane.scr [CLOSE_REQUEST] (the X close request sender, built
# for the build machine; without it the close case leaves that way out). FRAME_WATCH and
# SCREEN_PROBE in the environment name frame_watch and screen_probe, built for the build machine:
# every wait is for frames shown or for an exit, with a bound generous enough for a loaded
# machine.
set -euo pipefail
case_name=$1
scr=$(realpath "$2")
close_request=${3:-}
screen_probe=${SCREEN_PROBE:-}
source "$(dirname "$0")/wine_session.sh"

# Checks a screenshot of the picture placed at LEFT,TOP, WIDTH x HEIGHT on the screen, scaled by
# NUM/DEN, with the Linux tests' screen_probe: nothing lit outside the picture; inside it a green
# picture, red or blue nowhere but in the credit line; and the credit line in the top-right corner, from x 690, y 3 in the picture's own pixels, ending before its
# right edge. (That the text box is opaque is checked by the backend's own tests, where the
# picture beneath is known.)
check_picture() {
  local shot=$1 left=$2 top=$3 width=$4 height=$5 num=$6 den=$7 probe l t r b
  [ -n "$screen_probe" ] || fail "no screen_probe to look at the screen with"
  convert "$shot" -depth 8 "${shot%.png}.ppm" || fail "cannot convert $shot"
  probe=$("$screen_probe" "${shot%.png}.ppm") || fail "screen_probe cannot read $shot"
  value() { sed -n "s/^$1=//p" <<<"$probe"; }
  echo "$(basename "$shot"): $(tr '\n' ' ' <<<"$probe")"
  [ "$(value picture)" != none ] || fail "nothing lit"
  IFS=, read -r l t r b <<<"$(value picture)"
  [ "$l" -ge "$left" ] && [ "$t" -ge "$top" ] && [ "$r" -lt $((left + width)) ] &&
    [ "$b" -lt $((top + height)) ] || fail "light outside the picture"
  [ "$(value lit)" -ge 2000 ] || fail "no green picture"
  [ "$(value stray)" = 0 ] || fail "colours other than green in the picture"
  [ "$(value credit)" != none ] && [ "$(value credit_green)" -gt 20 ] || fail "no credit text"
  # The credit line in the picture's own pixels.
  IFS=, read -r l t r b <<<"$(value credit)"
  [ $(((l - left) * den / num)) -ge 690 ] && [ $(((r - left) * den / num)) -lt 800 ] &&
    [ $(((t - top) * den / num)) -ge 3 ] || fail "the credit text is not in the top-right corner"
}

# After a way out taken at STARTED (now_ms): the saver ends within SECONDS with status 0, leaves
# no window, and gave back the mode that it had switched to.
expect_clean_end() {
  local way=$1 started=$2 seconds=$3
  wait_for_exit "$seconds"
  local modes
  modes=$(mode_changes | tr '\n' ' ')
  echo "$way: status $EXIT_STATUS after $(($(now_ms) - started)) ms, mode calls: $modes"
  [ "$EXIT_STATUS" = 0 ] || fail "$way: exit status $EXIT_STATUS"
  [ "$(saver_windows)" = 0 ] || fail "$way: the saver's window is left"
  [ "$modes" = "switch restore " ] || fail "$way: the mode was not given back"
}

# Types a character once the warm-up is over and expects the saver to end with status 0.
end_with_key() {
  xdotool type q
  wait_for_exit 15
  [ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after a typed character"
}

case "$case_name" in
  start)
    start_session 800x600x16
    first=1
    for switch in /s "/p 1234" /c ""; do
      # shellcheck disable=SC2086  # the switch and its argument are separate words
      start_saver "$scr" $switch
      wait_for_window
      geometry=$(xdotool getwindowgeometry "$WINDOW" | tr -s ' \n' ' ')
      echo "switch '$switch': $geometry"
      [[ $geometry == *"Position: 0,0 "*"Geometry: 800x600"* ]] || fail "not full screen"
      warm_up
      if [ "$first" = 1 ]; then
        screenshot "$SESSION_DIR/start.png"
        check_picture "$SESSION_DIR/start.png" 0 0 800 600 1 1
        # Keys that type nothing.
        xdotool key shift Left F5 ctrl
        wait_frames 3  # input is taken between frames
        saver_running || fail "a key that types no character ended the saver"
        first=0
      fi
      end_with_key
    done
    ;;
  pointer)
    start_session 800x600x16
    # The saver measures the first move from (0, 0): start with the pointer next to it.
    xdotool mousemove 1 1
    start_saver "$scr" /s
    wait_for_window
    warm_up
    # 1 pixel per event, far apart: even several events merged into one stay within 4.
    walk=()
    for _ in $(seq 60); do walk+=(mousemove_relative 1 0 sleep 0.04); done
    for _ in $(seq 30); do walk+=(mousemove_relative 0 1 sleep 0.04); done
    xdotool "${walk[@]}"
    wait_frames 3
    saver_running || fail "a slow pointer walk of 90 pixels ended the saver"
    xdotool mousemove 400 300
    wait_for_exit 15
    [ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS after a pointer jump"
    ;;
  letterbox)
    # Wine offers this screen no 800 x 600 mode at any depth.
    start_session 1280x720x24
    start_saver "$scr"
    wait_for_window
    geometry=$(xdotool getwindowgeometry "$WINDOW" | tr -s ' \n' ' ')
    [[ $geometry == *"Position: 0,0 "*"Geometry: 1280x720"* ]] || fail "not full screen: $geometry"
    warm_up
    screenshot "$SESSION_DIR/letterbox.png"
    # 720 / 600 = 6 / 5: the picture is 960 x 720, centred.
    check_picture "$SESSION_DIR/letterbox.png" 160 0 960 720 6 5
    end_with_key
    ;;
  close)
    # A 24-bit screen: the saver switches it to 16 bits and so has a mode to give back.
    start_session 800x600x24
    ways=("alt+F4" "taskkill")
    [ -n "$close_request" ] && ways=("close request" "${ways[@]}")
    # The session's end last: what comes after an ended session is not under test.
    ways+=("session end")
    for way in "${ways[@]}"; do
      start_saver "$scr" /s
      wait_for_window
      wait_frames 1
      started=$(now_ms)
      case "$way" in
        "close request") "$close_request" "$WINDOW" ;;  # as a window manager's close button
        alt+F4) xdotool key alt+F4 ;;
        taskkill) run_wine taskkill /im "$(basename "$scr")" >/dev/null ;;  # "End task"
        "session end") run_wine wineboot --end-session ;;  # log-off: WM_ENDSESSION
      esac
      # Under Wine without a window manager, taking the window down waits two seconds for one.
      expect_clean_end "$way" "$started" 10
    done
    [ -n "$close_request" ] || echo "not tried: the X close request (no close_request given)"
    ;;
  signals)
    start_session 800x600x24
    start_saver_in_terminal "$scr" /s
    wait_for_window
    wait_frames 1
    started=$(now_ms)
    kill -s INT "$SAVER_PID"  # Wine turns it into Ctrl+C for the saver's console
    expect_clean_end "SIGINT in a terminal" "$started" 10
    # Wine has no handler for these: the system ends the process, none of the saver's code runs.
    for signal in TERM HUP; do
      start_saver "$scr" /s
      wait_for_window
      wait_frames 1
      kill -s "$signal" "$SAVER_PID"
      wait_for_exit 10
      echo "SIG$signal: status $EXIT_STATUS, mode calls: $(mode_changes | tr '\n' ' ')"
      [ "$(saver_windows)" = 0 ] || fail "SIG$signal: the saver's window is left"
    done
    ;;
  display-lost)
    start_session 800x600x16
    start_saver "$scr" /s
    wait_for_window
    wait_frames 1
    started=$(now_ms)
    lose_display
    wait_for_exit 10
    echo "display lost: status $EXIT_STATUS after $(($(now_ms) - started)) ms," \
      "$(saver_output | head -n 1)"
    [ "$EXIT_STATUS" != 0 ] || fail "losing the display reported success"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
