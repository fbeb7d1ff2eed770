# A headless Wayland compositor with Xwayland for the end-to-end tests, run as an unprivileged
# user (sway refuses root) in private mount and network namespaces with a /tmp of their own, so
# that its Xwayland meets no other X server (X sockets live in /tmp and in the abstract socket
# namespace, which is the network namespace's). Sourced by a test script after e2e_common.sh.
#   wayland_available COMPOSITOR [native]  root, the compositor, Xwayland (unless native), and
#                                      namespaces to be had
#   enter_wayland_sandbox SCRIPT ARGS  re-runs SCRIPT with ARGS inside the namespaces, as the test
#                                      user (made for the run unless it exists), and returns its
#                                      status; the user made is removed again
#   run_test_in_wayland_sandbox COMPOSITOR MODE SCRIPT ARGS  for a test script, outside the
#                                      namespaces: reports it skipped (77) where wayland_available
#                                      COMPOSITOR MODE fails, else runs it inside and exits with
#                                      its status; inside, returns at once. SCRIPT, the *.sh
#                                      beside it and beside this library, and every ARG that is a
#                                      file are copied for it: inside they sit in one folder
#   start_compositor COMPOSITOR [native]  inside: starts sway or weston on a 1920 x 1080 output
#                                      with a red background (or mutter or kwin_wayland, with a
#                                      session bus, as they come); exports WAYLAND_DISPLAY and
#                                      DISPLAY (and SWAYSOCK); sets compositor_pid. With native:
#                                      no Xwayland and no DISPLAY, and sway with two outputs
#                                      side by side (HEADLESS-1 at the origin, HEADLESS-2 right).
#                                      WESTON_IDLE_SECONDS: weston's time without input before it
#                                      puts its output to sleep (300 s by default)
#   compositor_outputs                 the outputs as the compositor reports them (sway)
#   wayland_shot PNG [OUTPUT]          a screenshot of the whole output (grim, weston's
#                                      screenshooter), or of one output by name (sway); status 2
#                                      where there is no way here
#   stop_compositor                    ends it
wayland_user=quorvane-wayland-test
compositor_pid=""
compositor=""

wayland_available() {
  [ "$(id -u)" -eq 0 ] && command -v "$1" >/dev/null &&
    { [ "${2:-}" = native ] || command -v Xwayland >/dev/null; } &&
    command -v setpriv >/dev/null && command -v useradd >/dev/null &&
    unshare --mount --net true 2>/dev/null
}

run_test_in_wayland_sandbox() {
  [ -n "${QUORVANE_WAYLAND_INSIDE:-}" ] && return 0
  local compositor_wanted=$1 mode=$2
  shift 2
  local needs="$compositor_wanted, Xwayland"
  [ "$mode" = native ] && needs=$compositor_wanted
  wayland_available "$compositor_wanted" "$mode" || {
    echo "skipped [${case_name:-$(basename "$1")}]: needs root, $needs and new namespaces"
    exit 77
  }
  enter_wayland_sandbox "$@"
  exit $?
}

enter_wayland_sandbox() {
  local made_user="" status stage arg
  # The test user must reach the script and the programs wherever the caller's checkout is
  # (under /tmp, which the sandbox hides, or in a home the user may not enter): a copy of each in
  # a folder of the test's own outside /tmp. Arguments that name no file pass as they are.
  # A script from elsewhere (a bench) gets this library's folder too, and itself whatever its name.
  stage=$(mktemp -d /var/tmp/quorvane-wayland.XXXXXX) || fail "cannot make a staging folder"
  chmod 755 "$stage"
  local from
  for from in "$(dirname "$1")"/*.sh "$(dirname "${BASH_SOURCE[0]}")"/*.sh "$1"; do
    if [ -f "$from" ]; then cp "$from" "$stage/"; fi
  done
  local args=("$stage/$(basename "$1")")
  shift
  for arg in "$@"; do
    if [ -f "$arg" ]; then
      cp "$arg" "$stage/" && args+=("$stage/$(basename "$arg")")
    else
      args+=("$arg")
    fi
  done
  if ! id "$wayland_user" >/dev/null 2>&1; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin \
      "$wayland_user" || fail "cannot make the user $wayland_user"
    made_user=1
  fi
  # The private /tmp hides the caller's; the test user gets a runtime folder and a home in it.
  # SHOT_DIR (a folder outside /tmp that the test user may write) keeps the screenshots.
  SHOT_DIR=${SHOT_DIR:-} unshare --mount --net --fork -- bash -c '
    set -e
    mount --make-rprivate /
    mount -t tmpfs -o mode=1777 quorvane-wayland-tmp /tmp
    mkdir -m 700 /tmp/runtime /tmp/home
    mkdir -m 1777 /tmp/.X11-unix
    chown "$0" /tmp/runtime /tmp/home
    exec setpriv --reuid="$0" --regid="$0" --init-groups --inh-caps=-all -- \
      env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/runtime \
      LANG=C.UTF-8 QUORVANE_WAYLAND_INSIDE=1 SHOT_DIR="$SHOT_DIR" bash "$@"' \
    "$wayland_user" "${args[@]}"
  status=$?
  rm -rf "$stage"
  if [ -n "$made_user" ]; then
    # userdel refuses while a process of the user's is still on its way out.
    for _ in $(seq 100); do
      userdel "$wayland_user" 2>/dev/null && break
      sleep 0.1
    done
    id "$wayland_user" >/dev/null 2>&1 && echo "warning: cannot remove the user $wayland_user"
  fi
  return "$status"
}

write_sway_config() {
  if [ "${2:-}" = native ]; then
    # No DISPLAY: the line's second field is then empty, which read takes as the third's place.
    cat >"$1" <<'CONF'
output * resolution 1920x1080 bg #ff0000 solid_color
output HEADLESS-1 position 0 0
output HEADLESS-2 position 1920 0
xwayland disable
exec sh -c 'echo "$WAYLAND_DISPLAY - $SWAYSOCK" >/tmp/compositor.env'
CONF
    return
  fi
  cat >"$1" <<'CONF'
output * resolution 1920x1080 bg #ff0000 solid_color
xwayland enable
exec sh -c 'echo "$WAYLAND_DISPLAY $DISPLAY $SWAYSOCK" >/tmp/compositor.env'
CONF
}

write_weston_config() {
  local xwayland=true
  [ "${2:-}" = native ] && xwayland=false
  cat >"$1" <<CONF
[core]
xwayland=$xwayland
idle-time=${WESTON_IDLE_SECONDS:-300}
[shell]
background-color=0xffff0000
panel-position=none
[output]
name=headless
mode=1920x1080
CONF
}

start_compositor() {
  compositor=$1
  local mode=${2:-} log=/tmp/compositor.log outputs=1 xwayland=(--xwayland)
  [ "$mode" = native ] && outputs=2 && xwayland=()
  case "$compositor" in
    sway)
      write_sway_config /tmp/sway.config "$mode"
      WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=$outputs WLR_LIBINPUT_NO_DEVICES=1 \
        WLR_RENDERER=pixman sway ${SWAY_DEBUG:+-d} --config /tmp/sway.config >"$log" 2>&1 &
      compositor_pid=$!
      ;;
    weston)
      # --debug: weston lets its screenshooter (a client) take the output only then.
      write_weston_config /tmp/weston.ini "$mode"
      weston --config=/tmp/weston.ini --backend=headless-backend.so --use-pixman "${xwayland[@]}" \
        --width=1920 --height=1080 --socket=wayland-quorvane --debug >"$log" 2>&1 &
      compositor_pid=$!
      if [ "$mode" = native ]; then
        echo "wayland-quorvane -" >/tmp/compositor.env.wanted
      else
        echo "wayland-quorvane :0" >/tmp/compositor.env.wanted
      fi
      ;;
    mutter | kwin_wayland)
      # GNOME's and KDE's compositors want a session bus; software GL draws.
      start_session_bus
      if [ "$compositor" = mutter ]; then
        LIBGL_ALWAYS_SOFTWARE=1 mutter --wayland --headless --virtual-monitor 1920x1080 \
          --wayland-display=wayland-quorvane >"$log" 2>&1 &
      else
        # A copy without the file capability (CAP_SYS_RESOURCE) that the installed program carries:
        # where the capability bounding set lacks it, as in a container, exec refuses the file.
        cp /usr/bin/kwin_wayland /tmp/kwin_wayland
        LIBGL_ALWAYS_SOFTWARE=1 /tmp/kwin_wayland --virtual --width 1920 --height 1080 --xwayland \
          --socket wayland-quorvane --no-lockscreen --no-global-shortcuts >"$log" 2>&1 &
      fi
      compositor_pid=$!
      echo "wayland-quorvane :0" >/tmp/compositor.env.wanted
      ;;
    *) fail "unknown compositor $compositor" ;;
  esac
  for _ in $(seq 400); do
    kill -0 "$compositor_pid" 2>/dev/null || fail "$compositor ended at start: $(tail -n 5 "$log")"
    case "$compositor" in
      sway) [ -s /tmp/compositor.env ] && break ;;
      weston | mutter | kwin_wayland) [ -S /tmp/runtime/wayland-quorvane ] &&
        { [ "$mode" = native ] || [ -S /tmp/.X11-unix/X0 ]; } &&
        mv /tmp/compositor.env.wanted /tmp/compositor.env && break ;;
    esac
    sleep 0.05
  done
  [ -s /tmp/compositor.env ] || fail "$compositor did not come up within 20 s"
  read -r WAYLAND_DISPLAY DISPLAY SWAYSOCK </tmp/compositor.env
  export WAYLAND_DISPLAY DISPLAY SWAYSOCK
  if [ "$mode" = native ]; then
    unset DISPLAY
    return 0
  fi
  # mutter's Xwayland takes only clients with its cookie.
  local cookie
  for cookie in /tmp/runtime/.mutter-Xwaylandauth.*; do
    [ -f "$cookie" ] && export XAUTHORITY=$cookie
  done
  # Xwayland may start on the first X client: wait for it to answer.
  for _ in $(seq 400); do
    xrandr --current >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "$compositor's Xwayland did not answer within 20 s"
}

compositor_outputs() {
  case "$compositor" in
    sway) swaymsg --pretty -t get_outputs | sed 's/ (focused)//' |
      grep -E '^Output|Current mode|Position|Scale|Transform' ;;
    *) echo "no report of $compositor's own" ;;
  esac
}

wayland_shot() {
  case "$compositor" in
    sway) grim ${2:+-o "$2"} "$1" ;;
    weston)
      # The screenshooter writes wayland-screenshot-<time>.png into its current folder.
      local folder
      folder=$(mktemp -d)
      (cd "$folder" && weston-screenshooter) >/dev/null 2>&1 || return 1
      mv "$folder"/*.png "$1" && rmdir "$folder"
      ;;
    *) return 2 ;;  # GNOME's and KDE's take screenshots through PipeWire: not done here
  esac
}

start_session_bus() {
  local address
  address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>/tmp/bus.pid) ||
    fail "no session bus"
  export DBUS_SESSION_BUS_ADDRESS=$address
}

stop_compositor() {
  if [ -n "$compositor_pid" ]; then
    kill "$compositor_pid" 2>/dev/null && wait "$compositor_pid" 2>/dev/null
    compositor_pid=""
  fi
  if [ -s /tmp/bus.pid ]; then
    kill "$(cat /tmp/bus.pid)" 2>/dev/null
    rm -f /tmp/bus.pid
  fi
}
