#!/usr/bin/env bash
# End-to-end tests of the Linux saver on a headless Wayland compositor through its Xwayland, as a
# user gets it who asks for X11 (SDL_VIDEODRIVER=x11; otherwise the saver is a Wayland client of
# its own, saver_wayland_native_e2e.sh):
#   saver_wayland_e2e.sh COMPOSITOR SAVER FRAME_WATCH
# COMPOSITOR is sway or weston (weston has no seat when headless); mutter and kwin_wayland run
# the same checks but the picture's (saver_desktops_wayland.sh, by hand). On one compositor
# session: the output's red background is covered and none of it shows, Xwayland's and the
# compositor's outputs stay as they were before, during and after, a typed key ends the saver
# with 0 and SIGTERM does too; and the compositor is still up at the end. Needs root (for the
# namespaces and the test's user); reports itself skipped without it.
set -u
compositor_name=$1
saver=$2
frame_watch=$3
case_name="wayland-$compositor_name"
source "$(dirname "$0")/e2e_common.sh"
source "$(dirname "$0")/wayland_session.sh"

run_test_in_wayland_sandbox "$compositor_name" xwayland "$0" "$@"

# Inside the namespaces, as the test user, with a /tmp of our own.
work=$(mktemp -d)
fail_logs=("$work/saver.err" /tmp/compositor.log)
saver_pid=""
trap cleanup EXIT

# Xwayland's root window shows nothing of the saver: frames are watched in its own window.
start_watched_saver() {
  start_saver
  export FRAME_WATCH_WINDOW=$window
}

outputs() { monitor_layout; compositor_outputs; }

check_outputs() {
  [ "$(outputs)" = "$before" ] || fail "$1: the outputs changed: $(outputs) (were: $before)"
}

start_compositor "$compositor_name"
before=$(outputs)
[ -n "$(compositor_outputs)" ] || fail "no outputs reported by $compositor_name"
# The red background shows before the saver starts: what the check below looks for is there.
wayland_shot "$work/desktop.png"
case $? in
  0) screenshots=1 ;;
  2) screenshots="" && echo "no screenshots on $compositor_name: the picture is not checked" ;;
  *) fail "no screenshot" ;;
esac
if [ -n "$screenshots" ]; then
  # The compositor's background client may still be on its way.
  size=$(identify -format '%wx%h' "$work/desktop.png")
  for _ in $(seq 40); do
    [ "$(red_pixels "$work/desktop.png" "$size+0+0")" -gt 100000 ] && break
    sleep 0.25
    wayland_shot "$work/desktop.png" || fail "no screenshot"
  done
  [ -n "${SHOT_DIR:-}" ] && cp "$work/desktop.png" "$SHOT_DIR/$compositor_name-desktop.png"
  [ "$(red_pixels "$work/desktop.png" "$size+0+0")" -gt 100000 ] ||
    fail "the background is not red before the saver starts"
fi
echo "outputs: $(tr '\n' ' ' <<<"$before")"
for driver in x11; do
  export SDL_VIDEODRIVER=$driver
  label="SDL_VIDEODRIVER=$driver"
  case_name="wayland-$compositor_name, $label"
  start_watched_saver
  warm_up
  check_outputs "while the saver runs"
  if [ -n "$screenshots" ]; then
    shot="$work/${driver:-x11}.png"
    wayland_shot "$shot" || fail "no screenshot"
    [ -n "${SHOT_DIR:-}" ] && cp "$shot" "$SHOT_DIR/$compositor_name-${driver:-x11}.png"
    [ "$(red_pixels "$shot" "$size+0+0")" = 0 ] || fail "the red background shows ($size)"
    lit=$(convert "$shot" -precision 16 -alpha off -fill white +opaque black \
      -format '%[fx:round(mean*w*h)]' info:)
    [ "$lit" -gt 5000 ] || fail "hardly anything but black on the screen ($lit pixels)"
  fi
  xdotool type q
  wait_exit 10 || fail "a typed character did not end the saver"
  [ "$exit_status" = 0 ] || fail "exit status $exit_status after a key"
  check_outputs "after a key"
  start_watched_saver
  wait_frames 2
  kill -s TERM "$saver_pid"
  wait_exit 10 || fail "SIGTERM did not end the saver"
  [ "$exit_status" = 0 ] || fail "exit status $exit_status after SIGTERM"
  check_outputs "after SIGTERM"
  kill -0 "$compositor_pid" 2>/dev/null || fail "$compositor_name ended"
done

kill -0 "$compositor_pid" 2>/dev/null || fail "$compositor_name ended"
echo "ok [wayland-$compositor_name]"
