#!/usr/bin/env bash
# Quorvane.scr under Wine on two monitors: a real X server (Xorg with the dummy driver, see
# tests/e2e/xorg_session.sh) with a second monitor of 1024 x 768 beside the primary, which Wine
# reads through XRandR. Usage: saver_wine_monitors.sh CASE Quorvane.scr
#   right    depth 24, 800 x 600 offered, the second monitor right of the primary
#   left     the same with the second monitor left of it, so the primary is not at (0, 0)
#   no800    a primary that offers no 800 x 600: the picture letterboxed there
# and the layout changed with xrandr while it runs, from one monitor or two (see change_case):
#   added          a second monitor turned on
#   removed        the second monitor turned off
#   primary-mode   another program sets the primary to 1280 x 720
#   primary-off    the primary turned off, the second monitor on: that one becomes the primary
# With the root painted red in every case: no red on any monitor while the saver runs, the
# picture on the primary. In the first three a pointer jump over the second monitor ends it, as
# does a key, and every monitor's mode and place is then as before; after SIGKILL the second
# monitor is still lit in its mode. In the others, within 3 s of the change (Wine passes RandR
# changes on in about 60 ms; the saver looks four times a second), every monitor is covered and
# the picture on what is then the primary, letterboxed in its mode; the exit gives back the
# saver's own mode only where it still shows.
# FRAME_WATCH and SCREEN_PROBE as for saver_wine_e2e.sh.
set -euo pipefail
case_name=$1
source "$(dirname "$0")/wine_session.sh"
source "$(dirname "$0")/../e2e/xorg_session.sh"
saver=$(realpath "$2")

case "$case_name" in
  right) config=depth24 side=right ;;
  left) config=depth24 side=left ;;
  no800) config=no800 side=right ;;
  added | primary-mode) config=depth24 side="" ;;
  removed | primary-off) config=depth24 side=right ;;
  *) fail "unknown case $case_name" ;;
esac
xorg_available || { echo "SKIP: Xorg with the dummy driver needs root"; exit 77; }

# The session's folder, as start_session makes it; end_session's clean-up stops the Xorg server.
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")
trap end_session EXIT
start_xorg "$config"
# A full query makes the server probe its outputs, as a monitor plugged in would; Wine reads only
# the current state, and would otherwise not see the second monitor.
turn_on_second() {
  add_second_monitor "$1"
  xrandr --listmonitors >/dev/null
}
[ -z "$side" ] || turn_on_second "$side"
prepare_prefix
xsetroot -solid red
before=$(monitor_layout)
echo "monitors: $(tr '\n' ' ' <<<"$before")"

# The place of OUTPUT in a layout, e.g. 1024x768+1280+0.
place_of() { sed -n "s/^$1 //p" <<<"$2"; }
# The primary's and the other monitor's outputs.
primary=DUMMY0
other=DUMMY1

# A point inside the other monitor, X Y, DX pixels from its middle.
point_on_other() {
  local w h x y
  IFS='x+' read -r w h x y <<<"$(place_of "$other" "$(monitor_layout)")"
  echo "$((x + w / 2 + $1)) $((y + h / 2))"
}

expect_layout_back() {
  local after
  after=$(monitor_layout)
  echo "$1: monitors $(tr '\n' ' ' <<<"$after")"
  [ "$after" = "$before" ] || fail "$1: the monitors are not as they were: $after"
}

# How many pure red pixels OUTPUT shows now.
red_on() {
  import -window root "$work/now.png" &&
    red_pixels "$work/now.png" "$(place_of "$1" "$(monitor_layout)")"
}
no_red_on() { [ "$(red_on "$1")" = 0 ]; }
covers_are() { [ "$(saver_windows)" = "$1" ]; }
# SHOT_DIR, when set, keeps the screenshot of the changed layout.
keep_screen() {
  screenshot "$work/$1.png"
  [ -z "${SHOT_DIR:-}" ] || cp "$work/$1.png" "$SHOT_DIR/wine-$1.png"
}

# The layout changed under the running saver: within 3 s (a bound for a loaded machine; the time
# taken is printed) every monitor covered, the picture on the primary as it is then.
change_case() {
  local changed_at layout output place
  start_saver /s
  warm_up
  changed_at=$(now_ms)
  case "$case_name" in
    added)
      turn_on_second right
      wait_until "$changed_at" 3000 no_red_on "$other" ||
        fail "the new monitor shows the desktop: $(red_on "$other") red pixels"
      echo "added: covered ${waited_ms} ms after the change"
      covers_are 2 || fail "$(saver_windows) windows of the saver's, not the picture's and a cover"
      ;;
    removed)
      xrandr --output "$other" --off
      wait_until "$changed_at" 3000 covers_are 1 ||
        fail "the gone monitor's cover is left: $(saver_windows) windows of the saver's"
      echo "removed: cover gone ${waited_ms} ms after the change"
      wait_frames 3
      ;;
    primary-mode)
      xrandr --output "$primary" --mode 1280x720
      wait_until "$changed_at" 3000 no_red_on "$primary" ||
        fail "the desktop shows beside the picture: $(red_on "$primary") red pixels"
      echo "primary-mode: the picture fills the new mode ${waited_ms} ms after the change"
      ;;
    primary-off)
      xrandr --output "$primary" --off
      primary=$other other=""
      wait_until "$changed_at" 3000 no_red_on "$primary" ||
        fail "the new primary shows the desktop: $(red_on "$primary") red pixels"
      echo "primary-off: the picture on the new primary ${waited_ms} ms after the change"
      # The cover of the monitor that was at the right overlaps the new primary until it is
      # destroyed, which Wine holds up for 2 s where no window manager runs.
      wait_until "$changed_at" 4000 covers_are 1 ||
        fail "the cover of the monitor gone is left: $(saver_windows) windows of the saver's"
      echo "primary-off: the other cover gone ${waited_ms} ms after the change"
      # Scaled by 1.28 the credit line's first column, 883, maps back to 689.8 of the picture's
      # own, which check_picture rounds down.
      credit_from=689,3
      ;;
  esac
  layout=$(monitor_layout)
  echo "after the change: $(tr '\n' ' ' <<<"$layout")"
  keep_screen "$case_name"
  for output in $primary $other; do
    place=$(place_of "$output" "$layout")
    [ -z "$place" ] || [ "$(red_pixels "$work/$case_name.png" "$place")" = 0 ] ||
      fail "the desktop shows on $output"
  done
  check_picture primary "$(place_of "$primary" "$layout")"
  case "$case_name" in
    added)
      # Input over the new monitor counts as over the others.
      # shellcheck disable=SC2046  # X and Y are two words
      xdotool mousemove $(point_on_other 0)
      sleep 0.2
      # shellcheck disable=SC2046
      xdotool mousemove $(point_on_other 40)
      wait_exit 15 || fail "the saver still runs 15 s after a pointer jump on the new monitor"
      [ "$exit_status" = 0 ] || fail "exit status $exit_status after a pointer jump"
      # The saver asks for its own mode back, the primary still showing it. Wine 8 refuses: its
      # driver in the saver's process knows only the monitors there were at the process's own
      # last mode change, cannot read the new one's mode, and so changes none ("Failed to get
      # ... current display settings"). Windows gives it back.
      [ "$(mode_changes | tail -n 1)" = restore ] || fail "no mode given back: $(mode_changes)"
      [ "$(place_of "$other" "$(monitor_layout)" | cut -d+ -f1)" = 1024x768 ] ||
        fail "the new monitor is off or in another mode: $(monitor_layout)"
      ;;
    removed)
      end_with_key
      [ "$(monitor_layout)" = "$(grep "^$primary " <<<"$before")" ] ||
        fail "the primary is not as it was, alone: $(monitor_layout)"
      ;;
    primary-off)
      # The device it switched is gone (Wine gives the remaining monitor its name): nothing to
      # give back, and the remaining monitor keeps its mode.
      end_with_key
      [ "$(monitor_layout)" = "$primary 1024x768+0+0" ] ||
        fail "the remaining monitor is not as it was: $(monitor_layout)"
      [ "$(mode_changes | grep -c restore)" = 0 ] || fail "a mode was restored: $(mode_changes)"
      ;;
    primary-mode)
      end_with_key
      # The other program's mode stays: the saver gives back only its own.
      [ "$(place_of "$primary" "$(monitor_layout)")" = 1280x720+0+0 ] ||
        fail "the other program's mode was undone: $(monitor_layout)"
      [ "$(mode_changes | grep -c restore)" = 0 ] || fail "a mode was restored: $(mode_changes)"
      ;;
  esac
  echo "after the exit: $(monitor_layout | tr '\n' ' ')"
  echo "PASS: $case_name"
  exit 0
}
case "$case_name" in added | removed | primary-mode | primary-off) change_case ;; esac

[ "$(wc -l <<<"$before")" = 2 ] || fail "not two monitors"
# 1. The screen while it runs; a pointer jump over the other monitor ends it.
# shellcheck disable=SC2046  # X and Y are two words
xdotool mousemove $(point_on_other 0)
start_saver /s
warm_up
during=$(monitor_layout)
echo "while it runs: $(tr '\n' ' ' <<<"$during")"
# Its mode stays. (Wine itself moves it to stay beside the primary in its new mode; the saver
# changes the primary's mode alone.)
[ "$(place_of "$other" "$during" | cut -d+ -f1)" = "$(place_of "$other" "$before" | cut -d+ -f1)" ] ||
  fail "the other monitor's mode was changed: $(place_of "$other" "$during")"
screenshot "$work/monitors.png"
for output in $primary $other; do
  red=$(red_pixels "$work/monitors.png" "$(place_of "$output" "$during")")
  echo "$output: $red red pixels"
  [ "$red" = 0 ] || fail "the desktop shows on $output"
done
geometry=$(place_of "$primary" "$during")
# 800 x 600, or where that is not offered 1280 x 1024: the picture 1280 x 960 between bars of 32
# rows.
case $geometry in
  800x600+* | 1280x1024+*) ;;
  *) fail "the primary shows $geometry" ;;
esac
check_picture primary "$geometry"
# shellcheck disable=SC2046
xdotool mousemove $(point_on_other 40)
wait_exit 15 || fail "the saver still runs 15 s after a pointer jump on $other"
[ "$exit_status" = 0 ] || fail "exit status $exit_status after a pointer jump on $other"
expect_layout_back "pointer jump"

# 2. A key.
start_saver /s
warm_up
end_with_key
expect_layout_back "key"

# 3. SIGKILL: none of the saver's code runs. Windows drops the full-screen mode of a process that
# has ended; Wine 8 leaves the primary's mode as it is, so only the other monitor is checked: it
# stays lit, in its own mode.
start_saver /s
wait_frames 1
kill -s KILL "$saver_pid"
wait_exit 10 || fail "the saver still runs 10 s after SIGKILL"
after=$(monitor_layout)
echo "SIGKILL: monitors $(tr '\n' ' ' <<<"$after")"
[ "$(place_of "$other" "$after" | cut -d+ -f1)" = "$(place_of "$other" "$before" | cut -d+ -f1)" ] ||
  fail "SIGKILL: the other monitor is off or in another mode"
[ "$(saver_windows)" = 0 ] || fail "SIGKILL: a window of the saver's is left"
echo "PASS: $case_name"
