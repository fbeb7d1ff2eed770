#!/usr/bin/env bash
# End-to-end tests of the saver as installed on the system, where people pick a screensaver:
#   saver_listing_e2e.sh CASE [PROBE FRAME_WATCH CLOSE_REQUEST]   (files needs none of the three)
#   files                  the installed listing: the hack directory's link is relative and
#                          leads to the saver, MATE's entry validates and names that link,
#                          xscreensaver's description is well-formed and names the program
#   mate                   Debian's mate-screensaver, run by a user the test makes on a session
#                          bus of its own, theme screensavers-quorvane in mode single:
#                          --activate shows the moving picture in its full-screen window, and
#                          the saver is gone within 2 s of --deactivate
#   mate-preferences       mate-screensaver-preferences lists the saver and previews it;
#                          closing the dialog ends it
#   xscreensaver-settings  with the one line in ~/.xscreensaver, xscreensaver-settings reads the
#                          saver's description and previews it in its window; closing the
#                          settings ends it
# Every case but files needs root (the daemons refuse it, so the test makes a user) and reports
# itself skipped without it. QUORVANE_ROOT (files only) checks an unpacked package instead of /.
# SHOT_DIR, when set, keeps the screenshots: the whole screen and the saver's window.
set -u
case_name=listing-$1
probe=${2:-}
frame_watch=${3:-}
close_request=${4:-}
root=${QUORVANE_ROOT:-}
hack=/usr/libexec/xscreensaver/quorvane
entry=/usr/share/applications/screensavers/quorvane.desktop
description=/usr/share/xscreensaver/config/quorvane.xml
work=$(mktemp -d)
fail_logs=("$work/daemon.log" "$work/dialog.log")
xvfb_pid=""
shot_prefix=$case_name-
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

# The savers the test user runs, one pid a line.
user_savers() {
  local pid
  for pid in $(pgrep -u "$test_user" -x quorvane); do running "$pid" && echo "$pid"; done
}

# Waits up to 20 s for the user's one saver; sets saver_pid and saver_area, the WxH+X+Y of the
# window it draws in (its XSCREENSAVER_WINDOW).
wait_user_saver() {
  for _ in $(seq 400); do
    [ -n "$(user_savers)" ] && break
    sleep 0.05
  done
  [ "$(user_savers | wc -l)" = 1 ] || fail "$(user_savers | wc -l) savers run, not one"
  saver_pid=$(user_savers)
  local window
  window=$(tr '\0' '\n' <"/proc/$saver_pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
  [ -n "$window" ] || fail "the saver was given no window to draw in"
  xwininfo -id "$window" >"$work/window" || fail "the saver's window $window does not exist"
  geometry() { sed -n "s/^ *$1: *//p" "$work/window"; }
  saver_area="$(geometry Width)x$(geometry Height)+$(geometry 'Absolute upper-left X')"
  saver_area="$saver_area+$(geometry 'Absolute upper-left Y')"
  echo "saver $saver_pid runs from $(readlink "/proc/$saver_pid/exe") in window $window ($saver_area)"
}

# The picture in the saver's window, and moving.
check_moving_picture() {
  wait_frames 13
  check_picture "$1" "$saver_area"
  cp "$work/$1.ppm" "$work/before.ppm"
  wait_frames 3
  check_picture "$1-later" "$saver_area"
  local changed
  changed=$("$probe" "$work/before.ppm" "$work/$1-later.ppm" | sed -n 's/^changed=//p')
  [ "$changed" -gt 200 ] || fail "the picture does not move ($changed pixels changed)"
}

keep_screen() {
  [ -n "${SHOT_DIR:-}" ] && import -window root "$SHOT_DIR/$case_name-$1.png"
  return 0
}

# Closes the user's dialog run by program $1 as its close button does; waits up to 2 s for it and
# the saver it previews to end.
close_dialog() {
  local dialog window start
  dialog=$(pgrep -u "$test_user" -f "^$1( |\$)") || fail "$1 does not run"
  window=$(xdotool search --onlyvisible --pid "$dialog" | head -n 1)
  [ -n "$window" ] || fail "$1 shows no window"
  start=$(now_ms)
  "$close_request" "$window" || fail "could not ask $1 to close"
  ends_within_2s "$saver_pid" "$start" "$1 closed"
  ends_within_2s "$dialog" "$start" "$1 closed" dialog
}

# Waits up to 2 s from $2 (ms) for process $1 (the saver, or what $4 names) to end; fails naming
# $3.
ends_within_2s() {
  while running "$1"; do
    [ $(($(now_ms) - $2)) -le 2000 ] || fail "$3: the ${4:-saver} $1 still runs after 2 s"
    sleep 0.02
  done
  echo "$3: the ${4:-saver} ended after $(($(now_ms) - $2)) ms"
}

in_session() {
  as_test_user env DBUS_SESSION_BUS_ADDRESS="$session_bus" XDG_CURRENT_DESKTOP=MATE "$@"
}

# A user of the test's own, on an Xvfb server and a session bus of its own, as a MATE session.
start_mate_session() {
  start_xvfb "$1"
  make_test_user qvmate
  session_bus=$(as_test_user dbus-daemon --session --fork --print-address) ||
    fail "no session bus for the test user"
  # The saver alone, never cycled, and no lock: --deactivate ends it without a password.
  in_session gsettings set org.mate.screensaver themes "['screensavers-quorvane']" &&
    in_session gsettings set org.mate.screensaver mode single &&
    in_session gsettings set org.mate.screensaver lock-enabled false ||
    fail "gsettings cannot set mate-screensaver's theme"
}

[ "$1" = files ] || [ "$(id -u)" = 0 ] ||
  { echo "SKIP [$case_name]: needs root to make a user for the daemons"; exit 77; }
[ "$1" = files ] || [ -x "$hack" ] || fail "$hack is not installed"

case "$1" in
  files)
    [ -L "$root$hack" ] || fail "$hack is not a link"
    target=$(readlink "$root$hack")
    [ "${target#/}" = "$target" ] || fail "$hack links to an absolute path: $target"
    [ "$(realpath "$root$hack")" = "$(realpath "$root/usr/bin/quorvane")" ] ||
      fail "$hack leads to $(realpath "$root$hack"), not the saver"
    desktop-file-validate "$root$entry" >"$work/validate" 2>&1 ||
      fail "$entry does not validate: $(cat "$work/validate")"
    for key in Exec TryExec; do
      grep -qx "$key=$hack" "$root$entry" || fail "$entry: $key is not $hack"
    done
    python3 - "$root$description" <<'PY' || fail "$description is not what xscreensaver reads"
import sys
import xml.etree.ElementTree as tree
saver = tree.parse(sys.argv[1]).getroot()
text = (saver.findtext("_description") or "").strip()
sys.exit(0 if saver.tag == "screensaver" and saver.get("name") == "quorvane" and text else 1)
PY
    echo "$hack -> $target; $entry and $description are sound"
    ;;
  mate)
    start_mate_session 1280x1024x24
    in_session mate-screensaver --no-daemon >"$work/daemon.log" 2>&1 &
    for _ in $(seq 100); do in_session mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.1; done
    in_session mate-screensaver-command --activate >/dev/null ||
      fail "mate-screensaver-command --activate failed"
    wait_user_saver
    [ "${saver_area%%+*}" = 1280x1024 ] || fail "the saver's window is not the screen: $saver_area"
    check_moving_picture active
    keep_screen active
    state=$(in_session mate-screensaver-command --query)
    [[ "$state" == *"is active"* ]] || fail "mate-screensaver is not active: $state"
    start=$(now_ms)
    in_session mate-screensaver-command --deactivate >/dev/null ||
      fail "mate-screensaver-command --deactivate failed"
    ends_within_2s "$saver_pid" "$start" --deactivate
    [ -z "$(user_savers)" ] || fail "savers run again after --deactivate: $(user_savers)"
    in_session mate-screensaver-command --exit >/dev/null
    ;;
  mate-preferences)
    start_mate_session 1024x768x24
    in_session mate-screensaver-preferences >"$work/dialog.log" 2>&1 &
    wait_user_saver
    check_moving_picture preview
    keep_screen dialog
    close_dialog mate-screensaver-preferences
    ;;
  xscreensaver-settings)
    start_xvfb 1024x768x24
    make_test_user qvxss
    # The line a user adds; mode one with the first program selected, as picking it would leave.
    cat >"$test_home/.xscreensaver" <<'CONF'
mode: one
selected: 0
programs: "Quorvane" quorvane \n
CONF
    chown "$test_user" "$test_home/.xscreensaver"
    as_test_user xscreensaver -no-splash >"$work/daemon.log" 2>&1 &
    for _ in $(seq 100); do as_test_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
    as_test_user xscreensaver-settings --debug >"$work/dialog.log" 2>&1 &
    wait_user_saver
    check_moving_picture preview
    # The description shown beside the preview: read, and with nothing to complain of.
    grep -q "reading $description" "$work/dialog.log" ||
      fail "xscreensaver-settings did not read $description"
    ! grep "$description.*\(error\|does not exist\)\|WARNING: $description" "$work/dialog.log" ||
      fail "xscreensaver-settings could not use $description"
    keep_screen dialog
    close_dialog xscreensaver-settings
    as_test_user xscreensaver-command -exit >/dev/null
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "ok [$case_name]"
