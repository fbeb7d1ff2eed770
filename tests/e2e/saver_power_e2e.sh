#!/usr/bin/env bash
# End-to-end tests of the Linux saver beside the system's power management:
#   saver_power_e2e.sh CASE SAVER FRAME_WATCH SCREENSAVER_STATE
# Cases, on Xorg with the dummy driver (skipped without root):
#   server-saver   with `xset s 3 3`, the server's own screensaver turns on while the saver runs
#   started-blank  started while the server's screensaver is on: it is off once the picture
#                  shows, and the server's timer runs again from there
#   no-frames      while the server's screensaver is on the saver makes no frame; frames come
#                  back when it ends, and a key still ends the saver
# and on Xvfb under a private session bus:
#   no-inhibit     a stand-in org.freedesktop.ScreenSaver service is never asked to inhibit or
#                  told of user activity over 40 s (SDL would do both within 30 s)
set -u
case_name=power-$1
saver=$2
frame_watch=$3
screensaver_state=$4
work=$(mktemp -d)
fail_logs=("$work/saver.err")
saver_pid=""
xvfb_pid=""
source "$(dirname "$0")/xorg_session.sh"
source "$(dirname "$0")/e2e_common.sh"
trap cleanup EXIT

# Waits up to $2 s for the server's screensaver to be $1; sets waited_ms.
wait_server_saver() {
  wait_until "$(now_ms)" $(($2 * 1000)) server_saver_is "$1"
}
server_saver_is() { [ "$("$screensaver_state")" = "$1" ]; }

# The saver's write calls so far (each frame sends its picture to the server) and its processor
# time in clock ticks, from /proc.
writes() { sed -n 's/^syscw: //p' "/proc/$saver_pid/io"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$saver_pid/stat"; }

if [ "$1" = no-inhibit ]; then
  start_xvfb 800x600x16
  dbus-run-session -- bash -c '
    set -u
    service=$1 record=$2 saver=$3 work=$4
    /usr/bin/python3 "$service" "$record" &
    service_pid=$!
    for _ in $(seq 100); do
      dbus-send --session --print-reply --dest=org.freedesktop.ScreenSaver \
        /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.GetActive >/dev/null 2>&1 && break
      sleep 0.1
    done
    grep -qx GetActive "$record" 2>/dev/null || { echo "the stand-in service did not answer"; exit 1; }
    "$saver" >"$work/saver.out" 2>"$work/saver.err" &
    saver_pid=$!
    sleep 40
    kill -0 "$saver_pid" 2>/dev/null || { echo "the saver ended early"; exit 1; }
    kill "$saver_pid"
    wait "$saver_pid"
    kill "$service_pid"
  ' _ "$(dirname "$0")/screensaver_service.py" "$work/calls" "$saver" "$work" ||
    fail "the session did not run as planned"
  echo "calls the stand-in service recorded: $(sort "$work/calls" | uniq -c | tr -s ' \n' ' ')"
  if grep -qx -e Inhibit -e SimulateUserActivity "$work/calls"; then
    fail "the saver held off the session's screensaver: $(grep -v GetActive "$work/calls" | sort | uniq -c)"
  fi
  echo "PASS [$case_name]"
  exit 0
fi

if ! xorg_available; then
  echo "SKIP [$case_name]: needs root, Xorg, its dummy driver and xrandr"
  exit 77
fi
start_xorg depth24

# No DPMS step while the tests run: only the screensaver's own timer, as each case sets it.
xset -dpms 2>/dev/null || true  # absent where the server has no DPMS

case "$1" in
  server-saver)
    xset s 3 3
    xset s reset
    started=$(now_ms)
    start_saver
    wait_server_saver on 8 || fail "the server's screensaver stayed off for 8 s beside the saver"
    on_after=$(($(now_ms) - started))
    echo "the server's screensaver on ${on_after} ms after the saver's start"
    [ "$on_after" -le 4000 ] || fail "the server's screensaver came on only after ${on_after} ms"
    kill -0 "$saver_pid" 2>/dev/null || fail "the saver ended"
    ;;
  started-blank)
    xset s 3 3
    xset s activate
    wait_server_saver on 2 || fail "xset s activate did not turn the server's screensaver on"
    start_saver
    # Soon after the picture shows: the server's timer runs again from the saver's reset.
    wait_frames 3
    [ "$("$screensaver_state")" = off ] || fail "the server's screensaver is still on over the picture"
    shown=$(now_ms)
    wait_server_saver on 8 || fail "the server's screensaver did not come on again within 8 s"
    echo "the server's screensaver on again $(($(now_ms) - shown)) ms after the picture showed"
    ;;
  no-frames)
    xset s 60 60
    start_saver
    warm_up
    w0=$(writes) c0=$(cpu_ticks)
    sleep 2
    shown_writes=$(($(writes) - w0)) shown_ticks=$(($(cpu_ticks) - c0))
    xset s activate
    wait_server_saver on 2 || fail "xset s activate did not turn the server's screensaver on"
    sleep 0.5  # the notice reaches the saver within a frame
    w0=$(writes) c0=$(cpu_ticks)
    sleep 3
    blank_writes=$(($(writes) - w0)) blank_ticks=$(($(cpu_ticks) - c0))
    echo "write calls: ${shown_writes} in 2 s shown, ${blank_writes} in 3 s blanked;" \
      "processor time: ${shown_ticks} and ${blank_ticks} ticks of $(getconf CLK_TCK)/s"
    # 30 frames a second give 60 writes in 2 s shown and 90 in 3 s blanked. Blanked, only the
    # once-a-second look at the monitor's power writes.
    [ "$shown_writes" -ge 20 ] || fail "only ${shown_writes} write calls in 2 s while shown"
    [ "$blank_writes" -le 10 ] || fail "${blank_writes} write calls in 3 s while blanked"
    [ "$("$screensaver_state")" = on ] || fail "the server's screensaver went off by itself"
    xset s reset
    wait_frames 5
    xdotool key q
    wait_exit 5 || fail "a key did not end the saver"
    [ "$exit_status" -eq 0 ] || fail "exit status $exit_status after a key"
    ;;
  *) fail "unknown case $1" ;;
esac
echo "PASS [$case_name]"
