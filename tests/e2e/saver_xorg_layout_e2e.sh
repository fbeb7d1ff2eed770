#!/usr/bin/env bash
# End-to-end tests of the Linux saver while another program changes the monitors under it (Xorg
# with the dummy driver, the root painted red):
#   saver_xorg_layout_e2e.sh CASE SAVER PROBE FRAME_WATCH
# Cases:
#   added        a second monitor turned on mid-run: no red on it within 0.5 s, the picture still
#                on the primary, a pointer move over it ends the saver; after, the primary's
#                former mode is back and the new monitor stays where it was put, and so after
#                SIGKILL (the guardian's doing)
#   removed      the second monitor turned off mid-run: the saver goes on without an X error;
#                after a key, the primary's former mode is back and the other stays off
#   mode-set     the primary set to another mode by another program: the picture letterboxed
#                on it, no red; after a key, that mode stays
#   primary-off  the primary turned off with a second monitor on: the picture moves to the
#                second, now the primary; after a key, the first stays off
#   server-lost  the X server killed: the saver and its guardian gone within 1 s, status 1,
#                one line saying why
# Each prints how long the saver took to follow the change (to the first screenshot without red).
set -u
case_name=xorg-layout-$1
saver=$2
probe=$3
frame_watch=$4
work=$(mktemp -d)
fail_logs=("$work/saver.err")
saver_pid=""
source "$(dirname "$0")/xorg_session.sh"
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

if ! xorg_available || ! command -v xsetroot >/dev/null; then
  echo "SKIP [$case_name]: needs root, Xorg, its dummy driver, xrandr and xsetroot"
  exit 77
fi

# The saver's window as WxH+X+Y.
window_area() {
  local x y w h
  read -r x y w h < <(xwininfo -id "$window" 2>/dev/null |
    sed -n 's/^ *\(Width\|Height\|Absolute upper-left [XY]\): *//p' | tr '\n' ' '; echo)
  echo "${w:-}x${h:-}+${x:-}+${y:-}"
}

# Whether no lit monitor shows red in a screenshot taken now (kept as $work/now.png).
no_red_anywhere() {
  import -window root "$work/now.png" 2>/dev/null || return 1
  local output area
  while read -r output area; do
    [ "$(red_pixels "$work/now.png" "$area")" = 0 ] || return 1
  done < <(monitor_layout)
}

# Whether the saver's window is at $1 and its covers at every other monitor's area, none else.
windows_placed() {
  [ "$(window_area)" = "$1" ] || return 1
  local covers others
  covers=$(xwininfo -root -children 2>/dev/null |
    sed -n 's/.*"Quorvane Screensaver cover".* \([0-9]*x[0-9]*+[0-9]*+[0-9]*\) .*/\1/p' | sort)
  others=$(monitor_layout | awk -v picture="$1" '$2 != picture { print $2 }' | sort)
  [ "$covers" = "$others" ]
}

# Waits until the saver's window and covers are placed for the monitors as they are now (the
# window at $2), and then until no monitor shows red, each within 500 ms of $1 (ms); prints the
# times. The last screenshot is kept for SHOT_DIR as layout-$3.png.
wait_followed() {
  wait_until "$1" 500 windows_placed "$2" ||
    fail "500 ms after the change the window is at $(window_area), not $2, or the covers not" \
      "over [$(monitor_layout | tr '\n' ' ')]: $(xwininfo -root -children | grep cover)"
  local placed_ms=$waited_ms
  if ! wait_until "$1" 500 no_red_anywhere; then
    local output area report=""
    while read -r output area; do
      report+=" $output $area: $(red_pixels "$work/now.png" "$area") red;"
    done < <(monitor_layout)
    fail "500 ms after the change:$report"
  fi
  [ -n "${SHOT_DIR:-}" ] && cp "$work/now.png" "$SHOT_DIR/layout-$3.png"
  echo "$3: windows placed within $placed_ms ms, no red in a screenshot from $waited_ms ms" \
    "(the window at $2; monitors $(monitor_layout | tr '\n' ' '))"
}

no_x_error() {
  if grep -qi 'x error\|BadWindow\|BadMatch\|BadValue' "$work/saver.err"; then
    fail "X errors: $(cat "$work/saver.err")"
  fi
}

key_ends_saver() {
  warm_up
  xdotool type q
  wait_exit 5 || fail "a key did not end the saver"
  [ "$exit_status" = 0 ] || fail "key: exit status $exit_status"
  no_x_error
}

# Waits up to 2 s for the monitors to show $1 (monitor_layout's lines joined with spaces).
wait_layout() {
  for _ in $(seq 100); do
    [ "$(monitor_layout | tr '\n' ' ')" = "$1" ] && return 0
    sleep 0.02
  done
  fail "after the exit the monitors show [$(monitor_layout | tr '\n' ' ')], not [$1]"
}

start_xorg depth24
xsetroot -solid red
case "$1" in
  added)
    xdotool mousemove 400 300
    start_saver
    wait_frames 3
    [ "$(window_area)" = 800x600+0+0 ] || fail "window at $(window_area)"
    changed=$(now_ms)
    add_second_monitor right
    wait_followed "$changed" 800x600+0+0 added
    lit_over=5000 check_picture primary 800x600+0+0
    warm_up
    xdotool mousemove 1200 300
    wait_exit 5 || fail "a pointer move over the new monitor did not end the saver"
    [ "$exit_status" = 0 ] || fail "pointer: exit status $exit_status"
    no_x_error
    wait_layout "DUMMY0 1280x1024+0+0 DUMMY1 1024x768+800+0 "
    # The same after SIGKILL, where the guardian gives back what the saver would have.
    xrandr --output DUMMY1 --off || fail "cannot turn the second monitor off"
    start_saver
    wait_frames 3
    xrandr --output DUMMY1 --mode 1024x768 --right-of DUMMY0 || fail "cannot turn it on again"
    wait_frames 3
    kill -9 "$saver_pid"
    wait_exit 5 || fail "SIGKILL did not end the saver"
    wait_layout "DUMMY0 1280x1024+0+0 DUMMY1 1024x768+800+0 "
    echo "after SIGKILL the guardian gave the primary back and left the new monitor alone"
    ;;
  removed)
    add_second_monitor right
    start_saver
    wait_frames 3
    changed=$(now_ms)
    xrandr --output DUMMY1 --off || fail "cannot turn the second monitor off"
    wait_followed "$changed" 800x600+0+0 removed
    wait_frames 5
    running "$saver_pid" || fail "the saver ended when a monitor went: $(saver_output)"
    key_ends_saver
    wait_layout "DUMMY0 1280x1024+0+0 "
    ;;
  mode-set)
    start_saver
    wait_frames 3
    changed=$(now_ms)
    # 16:10 on a 4:3 picture: bars left and right.
    xrandr --output DUMMY0 --mode 1280x800 || fail "cannot set 1280x800"
    wait_followed "$changed" 1280x800+0+0 mode-set
    wait_frames 3
    lit_over=5000 check_picture letterboxed 1280x800+0+0
    [ -n "${SHOT_DIR:-}" ] && cp "$work/letterboxed.png" "$SHOT_DIR/layout-letterboxed.png"
    key_ends_saver
    wait_layout "DUMMY0 1280x800+0+0 "
    echo "the other program's 1280x800 stays after the exit"
    ;;
  primary-off)
    add_second_monitor right
    start_saver
    wait_frames 3
    changed=$(now_ms)
    xrandr --output DUMMY0 --off || fail "cannot turn the primary off"
    # xrandr moves what is left to the screen's origin.
    second=$(monitor_layout | sed -n 's/^DUMMY1 //p')
    wait_followed "$changed" "$second" primary-off
    wait_frames 3
    lit_over=5000 check_picture moved "$second"
    key_ends_saver
    wait_layout "DUMMY1 $second "
    ;;
  server-lost)
    # Twice: with the saver running, and with it stopped, so that the guardian has only its own
    # connection to the server to learn that the server went.
    for way in running stopped; do
      [ "$way" = running ] || { start_xorg depth24; xsetroot -solid red; }
      start_saver
      wait_frames 3
      guardian_pids=$(guardians)
      [ -n "$guardian_pids" ] || fail "no guardian for the saver"
      [ "$way" = running ] || kill -STOP "$saver_pid"
      kill -9 "$xorg_pid"
      lost=$(now_ms)
      wait "$xorg_pid" 2>/dev/null
      xorg_pid=""
      guardians_gone() { for pid in $guardian_pids; do ! running "$pid" || return 1; done; }
      wait_until "$lost" 1000 guardians_gone || fail "$way: the guardian runs 1 s after the server went"
      echo "$way: the guardian gone $waited_ms ms after the server"
      if [ "$way" = stopped ]; then
        kill -CONT "$saver_pid"
        lost=$(now_ms)
      fi
      saver_gone() { ! running "$saver_pid"; }
      wait_until "$lost" 1000 saver_gone || fail "$way: the saver runs 1 s after the server went"
      echo "$way: the saver gone $waited_ms ms after the server (or its own continuing)"
      wait_exit 1 || fail "the saver did not end"
      [ "$exit_status" = 1 ] || fail "$way: exit status $exit_status, not 1"
      lines=$(saver_output)
      echo "$way: the saver said: $lines"
      [ "$(wc -l <<<"$lines")" = 1 ] && grep -q '^Quorvane Screensaver: .*X server' <<<"$lines" ||
        fail "$way: not one line of the saver's own: $lines"
    done
    ;;
  *) fail "unknown case $1" ;;
esac
echo "ok [$case_name]"
