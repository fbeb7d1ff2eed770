# The shell library of the end-to-end tests (Linux and Wine) and of bench/idle-cost. What a
# script sets before it calls these, where it uses them:
#   case_name            what a failure names (else the script)
#   fail_logs            files whose last lines a failure shows, e.g. the saver's stderr
#   work                 a temporary folder of the test's own (start_xvfb, the saver's output)
#   frame_watch          frame_watch, built for the build machine (see frame_watch.cpp)
#   frame_wait_seconds   the bound of one wait for frames (30 by default)
#   saver                the saver to run (launch_saver, start_saver)
#   saver_runner         what runs the saver, if anything: an array, e.g. Wine with its settings
#   saver_noise          a pattern for the lines of the saver's output that are its runner's own
#                        (saver_output leaves them out)
#   window_wait_seconds  the bound of the wait for the saver's window (20 by default)
#   saver_pid            the running saver (wait_saver_window, wait_exit, cleanup)
#   saver_job            the job whose status is the saver's where that is not saver_pid itself,
#                        e.g. a terminal the saver runs in (wait_saver_window, wait_exit)
#   cleanup_pids         names of further variables that hold a process of the test's (cleanup)
#   probe                screen_probe, built for the build machine (check_picture)
#   shot_prefix          what check_picture's kept screenshots are named with (SHOT_DIR)
#   lit_over, credit_green_over, credit_from   check_picture's bounds (see there)
#
#   fail MESSAGE              ends the test as failed
#   launch_xvfb SCREEN LOG    an Xvfb server (e.g. 800x600x16) on a free display number:
#                             sets xvfb_pid and xvfb_display; fails (status 1) if it did not start
#   start_xvfb SCREEN         the same as the test's display: DISPLAY exported
#   wait_frames N             waits until the screen has shown at least N new frames
#   warm_up                   waits out the saver's warm-up, after which input ends it
#   now_ms                    the clock in milliseconds
#   wait_until START LIMIT CMD...  runs CMD until it succeeds, giving up LIMIT ms after START (a
#                             now_ms reading); sets waited_ms, the time from START
#   launch_saver [ARGS...]    starts the saver with ARGS in the background; sets saver_pid
#   start_saver [ARGS...]     the same, then waits for its window; sets window
#   wait_saver_window         waits for the saver's window; sets window
#   wait_exit SECONDS         waits for the saver to exit; sets exit_status (status 1 if it did not)
#   saver_output              what the saver wrote to its output and errors
#   running PID               whether the process runs (a zombie has ended)
#   check_picture NAME AREA   a screenshot of WxH+X+Y holds the picture scaled into it with bars
#                             (the shot kept as $work/NAME.png and NAME.ppm)
#   check_picture_shot NAME AREA  the same for a screenshot $work/NAME.png taken otherwise
#   make_test_user PREFIX     a user of the test's own with a home in /tmp (root only), for
#                             daemons that refuse root: sets test_user and test_home
#   as_test_user CMD...       runs CMD as that user, in its home, on the test's display
#   copy_for_test_user FILE   a copy of the program FILE in that user's home, which it can run
#                             wherever the checkout is (under /root, or a home of mode 700):
#                             prints its path
#   remove_test_user          ends the user's processes and removes it (for the clean-up)
#   monitor_layout            every lit monitor's output, mode and place, one a line (xrandr)
#   red_pixels PNG WxH+X+Y    how many pure red pixels an area of a screenshot holds
#   titled_window TITLE       the id of a top-level window of that title, or nothing
#                             (xdotool misses titles set only as UTF-8, as SDL's box sets them)
#   cleanup                   ends what the test started: `trap cleanup EXIT` after sourcing this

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

wait_until() {
  local start=$1 limit=$2
  shift 2
  until "$@"; do
    [ $(($(now_ms) - start)) -le "$limit" ] || return 1
    sleep 0.02
  done
  waited_ms=$(($(now_ms) - start))
}

# With job control on, so that the saver does not inherit the ignored SIGINT and SIGQUIT that a
# script gives its background commands; its input from /dev/null, as a background command's is
# without job control (Wine would make a terminal there the console of the saver). Its output
# goes to $work/saver.out and saver.err.
launch_saver() {
  set -m
  ${saver_runner[@]+"${saver_runner[@]}"} "$saver" "$@" </dev/null >"$work/saver.out" \
    2>"$work/saver.err" &
  saver_pid=$!
  saver_job=""
  set +m
}

start_saver() {
  launch_saver "$@"
  wait_saver_window
}

# Waits up to window_wait_seconds (20 by default) for the saver to show its window.
wait_saver_window() {
  local seconds=${window_wait_seconds:-20} status
  for _ in $(seq $((seconds * 20))); do
    window=$(xdotool search --onlyvisible --name '^Quorvane Screensaver$' 2>/dev/null |
      head -n 1 || true)
    [ -n "$window" ] && return 0
    if ! kill -0 "$saver_pid" 2>/dev/null; then
      status=0
      wait "${saver_job:-$saver_pid}" 2>/dev/null || status=$?
      fail "the saver ended with status $status before its window showed: $(saver_output)"
    fi
    sleep 0.05
  done
  fail "no saver window within $seconds s"
}

wait_exit() {
  for _ in $(seq $(($1 * 20))); do
    if ! kill -0 "$saver_pid" 2>/dev/null; then
      exit_status=0
      wait "${saver_job:-$saver_pid}" || exit_status=$?
      saver_pid=""
      saver_job=""
      return 0
    fi
    sleep 0.05
  done
  return 1
}

saver_output() {
  cat "$work/saver.out" "$work/saver.err" 2>/dev/null | tr -d '\r' |
    if [ -n "${saver_noise:-}" ]; then grep -v -e "$saver_noise" || true; else cat; fi
}

# Whether process $1 still runs. A process that has ended but whose parent has not yet collected
# it (a zombie) has ended.
running() {
  local state
  state=$(sed 's/.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}

# Checks a screenshot of the area WxH+X+Y, which holds the picture scaled into it with bars: the
# light inside the 4:3 picture, the green credit line in its top-right corner, no other colour.
# SHOT_DIR, when set, keeps the screenshot. The bounds: more than lit_over lit pixels (1000), more
# than credit_green_over green ones in the credit line (10), and, where credit_from is set to X,Y,
# the credit line from there on in the picture's own 800 x 600 pixels (where the saver draws it).
# The defaults hold for a picture of any size, down to the small ones of lockers' windows and
# settings dialogs' previews, where scaling leaves few pixels of the field and of the text; the
# Wine tests, which see it only full screen, ask more (wine_session.sh).
check_picture() {
  import -window root -crop "$2" +repage "$work/$1.png" || fail "screenshot failed"
  check_picture_shot "$@"
}

# The same checks of a screenshot taken already as $work/NAME.png (of the area WxH+X+Y alone).
check_picture_shot() {
  local name=$1 area=$2
  [ -n "${probe:-}" ] || fail "no screen_probe to look at the screen with"
  convert "$work/$name.png" -depth 8 "$work/$name.ppm" || fail "screenshot unreadable"
  [ -n "${SHOT_DIR:-}" ] && cp "$work/$name.png" "$SHOT_DIR/${shot_prefix:-}$name.png"
  local width=${area%%x*} rest=${area#*x} height
  height=${rest%%+*}
  local picture_width=$((width < height * 4 / 3 ? width : height * 4 / 3))
  local picture_height=$((picture_width * 3 / 4))
  local left=$(((width - picture_width) / 2)) top=$(((height - picture_height) / 2))
  local probed
  probed=$("$probe" "$work/$name.ppm") || fail "$name: screen_probe cannot read the screenshot"
  value() { sed -n "s/^$1=//p" <<<"$probed"; }
  echo "$name: $(tr '\n' ' ' <<<"$probed")"
  local small=0 lit_with_credit
  if [ "$picture_height" -lt 300 ]; then
    # Below half size the credit line keeps too few of its pixels to find its shape (as in a
    # settings dialog's preview): its strip in the top-right corner must hold light, and is then
    # blanked for the checks of the rest.
    small=1
    lit_with_credit=$(value lit)
    convert "$work/$name.ppm" -fill black -draw "rectangle $((left + picture_width * 6 / 7)),$top \
      $((left + picture_width - 1)),$((top + picture_height / 30 + 1))" "$work/$name.ppm"
    probed=$("$probe" "$work/$name.ppm") || fail "$name: screen_probe cannot read the screenshot"
    [ $((lit_with_credit - $(value lit))) -gt 10 ] || fail "$name: no credit line"
  fi
  [ "$(value stray)" = 0 ] || fail "$name: red or blue outside the credit line"
  [ "$(value lit)" -gt "${lit_over:-1000}" ] || fail "$name: hardly anything lit"
  local l t r b
  IFS=, read -r l t r b <<<"$(value picture)"
  [ "$l" -ge "$left" ] && [ "$r" -lt $((left + picture_width)) ] &&
    [ "$t" -ge "$top" ] && [ "$b" -lt $((top + picture_height)) ] ||
    fail "$name: light outside the ${picture_width}x$picture_height picture at $left,$top"
  [ "$small" = 0 ] || return 0
  IFS=, read -r l t r _ <<<"$(value credit)"
  [ "$l" != none ] || fail "$name: no credit line"
  [ "$l" -ge $((left + picture_width * 6 / 7)) ] && [ "$r" -lt $((left + picture_width)) ] ||
    fail "$name: the credit line is not in the picture's top-right corner"
  if [ -n "${credit_from:-}" ]; then
    [ $(((l - left) * 800 / picture_width)) -ge "${credit_from%,*}" ] &&
      [ $(((t - top) * 800 / picture_width)) -ge "${credit_from#*,}" ] ||
      fail "$name: the credit line starts before $credit_from in the picture's own pixels"
  fi
  [ "$(value credit_green)" -gt "${credit_green_over:-10}" ] ||
    fail "$name: the credit line is not green"
}

make_test_user() {
  test_user=$1$$
  test_home=/tmp/$test_user
  useradd --create-home --home-dir "$test_home" --shell /bin/sh "$test_user" ||
    fail "cannot make the user $test_user"
  # A runtime folder of its own: root's, if set, is not the user's to write.
  install -d -m 700 -o "$test_user" "$test_home/run"
}

as_test_user() {
  runuser -u "$test_user" -- env HOME="$test_home" XDG_RUNTIME_DIR="$test_home/run" \
    DISPLAY="$DISPLAY" "$@"
}

copy_for_test_user() {
  local copy
  copy=$test_home/bin/$(basename "$1")
  install -D -m 755 -o "$test_user" "$1" "$copy" || fail "cannot copy $1 for $test_user"
  echo "$copy"
}

remove_test_user() {
  [ -n "${test_user:-}" ] || return 0
  pkill -9 -u "$test_user" 2>/dev/null || true
  sleep 0.2
  userdel -r "$test_user" 2>/dev/null || true
  test_user=""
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

# Whatever of it is still there: the saver and the processes named in cleanup_pids (killed
# outright: a failed test may leave them anywhere), the test user, the Xorg server or the Wayland
# compositor (when xorg_session.sh or wayland_session.sh is sourced), the Xvfb server and the
# work folder. Safe under errexit.
cleanup() {
  local name pid
  for name in saver_pid ${cleanup_pids[@]+"${cleanup_pids[@]}"}; do
    pid=${!name:-}
    if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  done
  remove_test_user
  if declare -F stop_xorg >/dev/null; then stop_xorg || true; fi
  if declare -F stop_compositor >/dev/null; then stop_compositor || true; fi
  if [ -n "${xvfb_pid:-}" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "${work:-}" ]; then rm -rf "$work"; fi
}
