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
#   dpi        with the display scaled to 150 % (LogPixels 144): the window covers the screen in
#              physical pixels, the picture's 2 x 2 blocks are exact, and the credit line has the
#              same pixels as at 100 %
#   dpi-letterbox  the same scaling on a 16:9 screen that refuses 800 x 600: the window covers
#              all 1280 x 720 physical pixels and the credit line ends inside the picture
# Usage: saver_wine_e2e.sh CASE Quorvane.scr [CLOSE_REQUEST] (the X close request sender, built
# for the build machine; without it the close case leaves that way out). FRAME_WATCH and
# SCREEN_PROBE in the environment name frame_watch and screen_probe, built for the build machine:
# every wait is for frames shown or for an exit, with a bound generous enough for a loaded
# machine.
set -euo pipefail
case_name=$1
close_request=${3:-}
source "$(dirname "$0")/wine_session.sh"
saver=$(realpath "$2")

# The display's scaling for the programs started from now on, in dots per inch (96: 100 %).
# Wine reads the user's own setting, as Windows does.
set_dpi() {
  run_wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null ||
    fail "cannot set LogPixels to $1"
}

# Fails unless the saver's window sits at 0,0 and is WIDTH x HEIGHT.
expect_window_covers() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | tr -s ' \n' ' ')
  echo "window: $geometry"
  [[ $geometry == *"Position: 0,0 "*"Geometry: $1x$2"* ]] || fail "not $1 x $2 at 0,0: $geometry"
}

# The number of pixels of an 800 x 600 picture at 0,0 in SHOT that break its 2 x 2 blocks, the
# credit line's corner left out (the text is drawn at the screen's full resolution).
broken_blocks() {
  local shot=$1 mask='rectangle 680,0 799,30'
  convert "$shot" -crop 800x600+0+0 +repage -fill black -draw "$mask" "${shot%.png}-picture.png"
  convert "${shot%.png}-picture.png" -sample 50% -sample 200% "${shot%.png}-blocks.png"
  compare -metric AE "${shot%.png}-picture.png" "${shot%.png}-blocks.png" null: 2>&1 || true
}

# The credit line's pixels in SHOT (a picture of 800 x 600 at 0,0) as a black and white image in
# OUT: white where there is red, which the text's colour has and the picture never does.
credit_pixels() {
  convert "$1" -crop 110x30+690+0 +repage -channel R -separate -threshold 0 "$2"
}

# After a way out taken at STARTED (now_ms): the saver ends within SECONDS with status 0, leaves
# no window, and gave back the mode that it had switched to.
expect_clean_end() {
  local way=$1 started=$2 seconds=$3
  wait_exit "$seconds" || fail "$way: the saver still runs after $seconds s"
  local modes
  modes=$(mode_changes | tr '\n' ' ')
  echo "$way: status $exit_status after $(($(now_ms) - started)) ms, mode calls: $modes"
  [ "$exit_status" = 0 ] || fail "$way: exit status $exit_status"
  [ "$(saver_windows)" = 0 ] || fail "$way: the saver's window is left"
  [ "$modes" = "switch restore " ] || fail "$way: the mode was not given back"
}

case "$case_name" in
  start)
    start_session 800x600x16
    first=1
    for switch in /s "/p 1234" /c ""; do
      # shellcheck disable=SC2086  # the switch and its argument are separate words
      start_saver $switch
      geometry=$(xdotool getwindowgeometry "$window" | tr -s ' \n' ' ')
      echo "switch '$switch': $geometry"
      [[ $geometry == *"Position: 0,0 "*"Geometry: 800x600"* ]] || fail "not full screen"
      warm_up
      if [ "$first" = 1 ]; then
        check_picture start 800x600+0+0
        # Keys that type nothing.
        xdotool key shift Left F5 ctrl
        wait_frames 3  # input is taken between frames
        running "$saver_pid" || fail "a key that types no character ended the saver"
        first=0
      fi
      end_with_key
    done
    ;;
  pointer)
    start_session 800x600x16
    # The saver measures the first move from (0, 0): start with the pointer next to it.
    xdotool mousemove 1 1
    start_saver /s
    warm_up
    # 1 pixel per event, far apart: even several events merged into one stay within 4.
    walk=()
    for _ in $(seq 60); do walk+=(mousemove_relative 1 0 sleep 0.04); done
    for _ in $(seq 30); do walk+=(mousemove_relative 0 1 sleep 0.04); done
    xdotool "${walk[@]}"
    wait_frames 3
    running "$saver_pid" || fail "a slow pointer walk of 90 pixels ended the saver"
    xdotool mousemove 400 300
    wait_exit 15 || fail "the saver still runs 15 s after a pointer jump"
    [ "$exit_status" = 0 ] || fail "exit status $exit_status after a pointer jump"
    ;;
  letterbox)
    # Wine offers this screen no 800 x 600 mode at any depth.
    start_session 1280x720x24
    start_saver
    geometry=$(xdotool getwindowgeometry "$window" | tr -s ' \n' ' ')
    [[ $geometry == *"Position: 0,0 "*"Geometry: 1280x720"* ]] || fail "not full screen: $geometry"
    warm_up
    # 720 / 600 = 6 / 5: the picture is 960 x 720, centred.
    check_picture letterbox 1280x720+0+0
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
      start_saver /s
      wait_frames 1
      started=$(now_ms)
      case "$way" in
        "close request") "$close_request" "$window" ;;  # as a window manager's close button
        alt+F4) xdotool key alt+F4 ;;
        taskkill) run_wine taskkill /im "$(basename "$saver")" >/dev/null ;;  # "End task"
        "session end") run_wine wineboot --end-session ;;  # log-off: WM_ENDSESSION
      esac
      # Under Wine without a window manager, taking the window down waits two seconds for one.
      expect_clean_end "$way" "$started" 10
    done
    [ -n "$close_request" ] || echo "not tried: the X close request (no close_request given)"
    ;;
  signals)
    start_session 800x600x24
    start_saver_in_terminal /s
    wait_saver_window
    wait_frames 1
    started=$(now_ms)
    kill -s INT "$saver_pid"  # Wine turns it into Ctrl+C for the saver's console
    expect_clean_end "SIGINT in a terminal" "$started" 10
    # Wine has no handler for these: the system ends the process, none of the saver's code runs.
    for signal in TERM HUP; do
      start_saver /s
      wait_frames 1
      kill -s "$signal" "$saver_pid"
      wait_exit 10 || fail "SIG$signal: the saver still runs after 10 s"
      echo "SIG$signal: status $exit_status, mode calls: $(mode_changes | tr '\n' ' ')"
      [ "$(saver_windows)" = 0 ] || fail "SIG$signal: the saver's window is left"
    done
    ;;
  display-lost)
    start_session 800x600x16
    start_saver /s
    wait_frames 1
    started=$(now_ms)
    lose_display
    wait_exit 10 || fail "the saver still runs 10 s after losing its display"
    echo "display lost: status $exit_status after $(($(now_ms) - started)) ms," \
      "$(saver_output | head -n 1)"
    [ "$exit_status" != 0 ] || fail "losing the display reported success"
    ;;
  dpi)
    # A 24-bit screen of 800 x 600: the saver's 16-bit mode there shows the picture one to one.
    start_session 800x600x24
    for dpi in 96 144; do
      set_dpi "$dpi"
      start_saver /s
      expect_window_covers 800 600
      warm_up
      check_picture "dpi$dpi" 800x600+0+0
      broken=$(broken_blocks "$work/dpi$dpi.png")
      echo "at $dpi dpi: $broken pixels break the picture's 2 x 2 blocks"
      [ "$broken" = 0 ] || fail "the picture is not made of exact 2 x 2 blocks at $dpi dpi"
      credit_pixels "$work/dpi$dpi.png" "$work/credit$dpi.png"
      end_with_key
    done
    text=$(convert "$work/credit96.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
    differ=$(compare -metric AE "$work/credit96.png" "$work/credit144.png" null: 2>&1 ||
      true)
    echo "credit line: $text pixels at 96 dpi, $differ differ at 144 dpi"
    [ "$text" -gt 50 ] || fail "too few pixels in the credit line at 96 dpi"
    [ "$differ" = 0 ] || fail "the credit line at 144 dpi is not the one at 96 dpi"
    ;;
  dpi-letterbox)
    start_session 1280x720x24
    set_dpi 144
    start_saver
    expect_window_covers 1280 720
    warm_up
    # As at 96 dpi: 960 x 720, centred, the credit line ending inside it.
    check_picture dpi-letterbox 1280x720+0+0
    end_with_key
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
