#!/usr/bin/env bash
# End-to-end tests of the saver as a Wayland client of its own, on a headless compositor with no
# Xwayland:
#   saver_wayland_native_e2e.sh COMPOSITOR SAVER SCREEN_PROBE WAYLAND_POINTER
# sway (layer-shell, two outputs side by side): the picture letterboxed on the output at the
# origin and black on the other, none of the red background, no colour the picture lacks, at
# scale 1 and 2; an output added while it runs covered within half a second; outputs taken away
# (on a sway nested in this one, whose outputs are windows) with the saver going on and its
# picture moving when its own output goes; a key during the warm-up does not end the saver, a typed key (wtype) and a
# pointer move (swaymsg seat - cursor move, on a virtual pointer) afterwards do, with 0; SIGTERM
# ends it with 0; the compositor killed: status 1 and one line within 2 s. The outputs are as they
# were afterwards.
# weston (xdg-shell, one output, no seat when headless, so no way to inject input): the picture,
# SIGTERM; its output put to sleep by its idle time, which the saver does not hold off: then the
# saver makes no frames; the compositor killed. mutter (xdg-shell) and kwin_wayland (layer-shell),
# by hand (saver_desktops_wayland.sh): the compositor shows the saver's frames, SIGTERM, the
# compositor killed. Needs root (for the namespaces and the test's user); reports itself skipped
# without it.
set -u
compositor_name=$1
saver=$2
probe=$3
pointer_tool=$4
case_name="wayland-native-$compositor_name"
source "$(dirname "$0")/e2e_common.sh"
source "$(dirname "$0")/wayland_session.sh"

run_test_in_wayland_sandbox "$compositor_name" native "$0" "$@"

# Inside the namespaces, as the test user, with a /tmp of our own.
work=$(mktemp -d)
fail_logs=("$work/saver.err" /tmp/compositor.log)
saver_pid=""
pointer_pid=""
cleanup_pids=(pointer_pid)
trap cleanup EXIT

outputs() { compositor_outputs; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$saver_pid/stat"; }

# The saver, native; it is up once its picture shows on the first output. Where no screenshot
# can be taken (mutter, KWin), once the compositor has shown 20 of its frames.
start_native_saver() {
  if [ -n "$screenshots" ]; then
    "$saver" >"$work/saver.out" 2>"$work/saver.err" &
    saver_pid=$!
    wait_until "$(now_ms)" 10000 picture_shows ||
      fail "no picture within 10 s: $(saver_output)"
  else
    WAYLAND_DEBUG=1 "$saver" >"$work/saver.out" 2>"$work/protocol.log" &
    saver_pid=$!
    wait_until "$(now_ms)" 10000 frames_shown 20 ||
      fail "not 20 frames shown within 10 s: $(tail -n 3 "$work/protocol.log")"
  fi
}
frames_shown() {
  running "$saver_pid" || fail "the saver ended at start: $(tail -n 3 "$work/protocol.log")"
  [ "$(grep -c 'wl_callback@[0-9]*\.done' "$work/protocol.log")" -ge "$1" ]
}
picture_shows() {
  running "$saver_pid" || fail "the saver ended at start: $(saver_output)"
  wayland_shot "$work/probe.png" "$first_output" 2>/dev/null &&
    [ "$(convert "$work/probe.png" -format '%[fx:maxima.g > 0.3]' info:)" = 1 ]
}

# Shot NAME of OUTPUT: the picture in it, sharp (no colour that the 5-6-5 picture lacks), no red.
check_output_picture() {
  wayland_shot "$work/$1.png" "$2" || fail "no screenshot of $2"
  local size
  size=$(identify -format '%wx%h' "$work/$1.png")
  check_picture_shot "$1" "$size+0+0"
  [ "$(red_pixels "$work/$1.png" "$size+0+0")" = 0 ] || fail "$1: the background shows on $2"
  local off
  off=$(sed -n 's/^off565=//p' <<<"$("$probe" "$work/$1.ppm")")
  [ "$off" = 0 ] || fail "$1: $off pixels of colours the picture lacks (blurred)"
}

# Shot NAME of OUTPUT: all black.
check_output_black() {
  wayland_shot "$work/$1.png" "$2" || fail "no screenshot of $2"
  [ -n "${SHOT_DIR:-}" ] && cp "$work/$1.png" "$SHOT_DIR/${shot_prefix:-}$1.png"
  local lit
  lit=$(convert "$work/$1.png" -precision 16 -alpha off -fill white +opaque black \
    -format '%[fx:round(mean*w*h)]' info:)
  [ "$lit" = 0 ] || fail "$1: $lit pixels of $2 are not black"
}

end_with() {
  wait_exit 10 || fail "$1 did not end the saver"
  [ "$exit_status" = 0 ] || fail "exit status $exit_status after $1"
  [ "$(outputs)" = "$before" ] || fail "after $1 the outputs changed: $(outputs) (were: $before)"
}

start_compositor "$compositor_name" native
shot_prefix="$compositor_name-native-"
before=$(outputs)
first_output=""
second_output=""
screenshots=1
case "$compositor_name" in
  sway) first_output=HEADLESS-1 second_output=HEADLESS-2 ;;
  mutter | kwin_wayland) screenshots="" ;;
esac
echo "outputs: $(tr '\n' ' ' <<<"$before")"

case_name="wayland-native-$compositor_name, picture"
start_native_saver
sleep 1.5
if [ -n "$screenshots" ]; then
  check_output_picture scale1 "$first_output"
  [ -n "$second_output" ] && check_output_black scale1-second "$second_output"
else
  echo "no screenshots on $compositor_name: the picture is not checked, only its frames shown"
fi

if [ "$compositor_name" != sway ]; then
  echo "$compositor_name: no way to inject input here; keys and the pointer are covered on sway"
  case_name="wayland-native-$compositor_name, SIGTERM"
  kill -s TERM "$saver_pid"
  end_with SIGTERM
else
  # An output that comes while the saver runs is covered at once. (Headless sway cannot take one
  # away: wlroots refuses to disable a headless output.)
  case_name="wayland-native-sway, output added"
  swaymsg -q create_output
  sleep 0.5
  added=$(swaymsg -t get_outputs | sed -n 's/.*"name": "\(HEADLESS-[3-9]\)".*/\1/p' | head -n 1)
  [ -n "$added" ] || fail "swaymsg create_output made no output"
  check_output_black added "$added"
  check_output_picture still-first "$first_output"
  before=$(outputs)

  case_name="wayland-native-sway, key"
  wtype -s 300 q || fail "wtype failed"
  end_with "a typed key"

  case_name="wayland-native-sway, key during the warm-up"
  # The virtual keyboard is there before the saver, its key within the saver's first frames.
  wtype -s 700 q &
  typing=$!
  sleep 0.4
  "$saver" >"$work/saver.out" 2>"$work/saver.err" &
  saver_pid=$!
  wait "$typing"
  sleep 1
  running "$saver_pid" || fail "a key during the warm-up ended the saver: $(saver_output)"
  wtype -s 300 q
  end_with "a typed key after the warm-up"

  case_name="wayland-native-sway, pointer"
  "$pointer_tool" hold 8000 >"$work/pointer.out" 2>&1 &
  pointer_pid=$!
  start_native_saver
  sleep 1.5
  swaymsg -q seat - cursor move 1 0
  sleep 0.3
  running "$saver_pid" || fail "a pointer move of 1 pixel ended the saver"
  swaymsg -q seat - cursor move 40 0
  end_with "a pointer move"
  kill "$pointer_pid" 2>/dev/null
  wait "$pointer_pid" 2>/dev/null
  pointer_pid=""

  case_name="wayland-native-sway, SIGTERM"
  start_native_saver
  kill -s TERM "$saver_pid"
  end_with SIGTERM

  case_name="wayland-native-sway, scale 2"
  swaymsg -q output "$first_output" scale 2
  sleep 0.5
  start_native_saver
  sleep 1
  check_output_picture scale2 "$first_output"
  check_output_black scale2-second "$second_output"
  kill -s TERM "$saver_pid"
  wait_exit 10 || fail "SIGTERM did not end the saver"
  swaymsg -q output "$first_output" scale 1

  # Outputs that go while the saver runs: headless ones cannot, so a second sway runs as a
  # client of this one (its wayland backend), with two outputs that are windows here. Closing such
  # a window takes its output away, as unplugging a monitor does.
  case_name="wayland-native-sway, outputs that go"
  outer_socket=$SWAYSOCK
  outer_display=$WAYLAND_DISPLAY
  cat >/tmp/inner.config <<'CONF'
output * bg #ff0000 solid_color
xwayland disable
exec sh -c 'echo "$WAYLAND_DISPLAY $SWAYSOCK" >/tmp/inner.env'
CONF
  WLR_BACKENDS=wayland WLR_WL_OUTPUTS=2 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway --config /tmp/inner.config >/tmp/inner.log 2>&1 &
  inner_pid=$!
  cleanup_pids+=(inner_pid)
  fail_logs+=(/tmp/inner.log)
  wait_until "$(now_ms)" 10000 test -s /tmp/inner.env || fail "the inner sway did not come up"
  read -r WAYLAND_DISPLAY SWAYSOCK </tmp/inner.env
  close_output() { swaymsg -q -s "$outer_socket" "[title=\"wlroots - $1\"] kill"; }
  first_output=WL-1
  start_native_saver
  sleep 1
  check_output_picture nested-first WL-1
  check_output_black nested-second WL-2
  close_output WL-2
  sleep 0.5
  running "$saver_pid" || fail "the saver ended with an output gone: $(saver_output)"
  check_output_picture nested-one-left WL-1
  swaymsg -q create_output
  sleep 0.5
  check_output_black nested-added WL-3
  # The picture's own output goes: the picture moves to the one that is left.
  close_output WL-1
  sleep 0.5
  running "$saver_pid" || fail "the saver ended with its picture's output gone: $(saver_output)"
  check_output_picture nested-moved WL-3
  kill -s TERM "$saver_pid"
  wait_exit 10 || fail "SIGTERM did not end the saver"
  [ "$exit_status" = 0 ] || fail "exit status $exit_status after SIGTERM"
  kill "$inner_pid" 2>/dev/null
  wait "$inner_pid" 2>/dev/null
  inner_pid=""
  WAYLAND_DISPLAY=$outer_display
  SWAYSOCK=$outer_socket
  first_output=HEADLESS-1
fi

if [ "$compositor_name" = weston ]; then
  # Headless sway cannot switch an output off (wlroots refuses to disable a headless output);
  # weston puts its output to sleep after its idle time, which the saver does not hold off, and
  # then paces no frames.
  case_name="wayland-native-weston, output asleep"
  stop_compositor
  WESTON_IDLE_SECONDS=3 start_compositor weston native
  start_native_saver
  c0=$(cpu_ticks)
  sleep 1
  shown_ticks=$(($(cpu_ticks) - c0))
  sleep 3
  c0=$(cpu_ticks)
  sleep 3
  asleep_ticks=$(($(cpu_ticks) - c0))
  echo "processor time: $shown_ticks ticks in 1 s shown, $asleep_ticks in 3 s asleep," \
    "of $(getconf CLK_TCK)/s"
  # Shown, each frame steps the field and draws; asleep, only the wait's passes remain.
  [ "$asleep_ticks" -le 2 ] || fail "$asleep_ticks ticks of processor time in 3 s asleep"
  running "$saver_pid" || fail "the saver ended while the output slept: $(saver_output)"
fi

case_name="wayland-native-$compositor_name, compositor killed"
# On weston, the saver of the last case, its output asleep.
if ! running "${saver_pid:-0}"; then
  start_native_saver
  sleep 0.5
fi
start=$(now_ms)
kill -9 "$compositor_pid"
wait "$compositor_pid" 2>/dev/null
compositor_pid=""
wait_exit 3 || fail "the saver outlived its compositor by 3 s"
took=$(($(now_ms) - start))
[ "$exit_status" = 1 ] || fail "exit status $exit_status with the compositor gone"
[ "$took" -le 2000 ] || fail "took $took ms to end with the compositor gone"
# Under WAYLAND_DEBUG the protocol's lines, each in brackets, come first.
[ -n "$screenshots" ] || grep -v '^\[' "$work/protocol.log" >"$work/saver.err"
[ "$(wc -l <"$work/saver.err")" -eq 1 ] || fail "expected one line: $(cat "$work/saver.err")"
echo "compositor gone: status 1 in $took ms: $(cat "$work/saver.err")"
echo "ok [wayland-native-$compositor_name]"
