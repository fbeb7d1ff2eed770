# A real X server for the end-to-end tests: Xorg with the dummy video driver, started by the test
# itself with a configuration of its own, unlike Xvfb able to switch display modes. Sourced by a
# test script that has set $work (a temporary folder) and sourced e2e_common.sh (for fail).
#   start_xorg CONFIGURATION   starts the server, exports DISPLAY, sets xorg_pid
#   stop_xorg                  ends it (e2e_common.sh's cleanup calls it on exit)
#   add_second_monitor SIDE    turns on a second monitor, 1024 x 768, left or right of the primary
#   guardians                  the pids of the saver's mode guardians started for this server
# (monitor_layout and red_pixels are e2e_common.sh's.)
# Configurations:
#   depth24   1280 x 1024 at 24 bits, 800 x 600 offered
#   depth16   1024 x 768 at 16 bits, 800 x 600 offered
#   no800     1280 x 1024 at 24 bits, no mode of 800 x 600 offered
# The server needs root (as CI has); without it xorg_available says no.
xorg_pid=""

xorg_available() {
  [ "$(id -u)" -eq 0 ] && command -v Xorg >/dev/null && command -v xrandr >/dev/null &&
    [ -e /usr/lib/xorg/modules/drivers/dummy_drv.so ]
}

# The dummy driver adds the standard modes that fit its monitor's ranges; for no800 the ranges
# shut out every 800 x 600 mode (their line rates are all below 58 kHz).
write_xorg_config() {
  local depth desktop modes sync refresh
  case "$1" in
    depth24) depth=24 desktop="1280 1024" modes='"1280x1024" "800x600"'
      sync=5.0-1000.0 refresh=5.0-200.0 ;;
    depth16) depth=16 desktop="1024 768" modes='"1024x768" "800x600"'
      sync=5.0-1000.0 refresh=5.0-200.0 ;;
    no800) depth=24 desktop="1280 1024" modes='"1280x1024"'
      sync=58.0-100.0 refresh=50.0-90.0 ;;
    *) fail "unknown Xorg configuration $1" ;;
  esac
  cat >"$work/xorg.conf" <<CONF
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoEnableDevices" "false"
  Option "DontVTSwitch" "true"
EndSection
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync $sync
  VertRefresh $refresh
  Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
  Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth $depth
  SubSection "Display"
    Depth $depth
    Modes $modes
    Virtual $desktop
  EndSubSection
EndSection
CONF
}

start_xorg() {
  write_xorg_config "$1"
  mkdir -p "$work/xorg.conf.d"
  exec 6>"$work/xorg.displayfd"
  # -displayfd: the server picks a free display number itself (other servers run beside it);
  # -sharevts -novtswitch: on a machine with a console, it leaves the virtual terminals alone.
  Xorg -displayfd 6 -config "$work/xorg.conf" -configdir "$work/xorg.conf.d" \
    -logfile "$work/xorg.log" -noreset -nolisten tcp -novtswitch -sharevts >"$work/xorg.out" 2>&1 &
  xorg_pid=$!
  exec 6>&-
  for _ in $(seq 200); do
    [ -s "$work/xorg.displayfd" ] && break
    kill -0 "$xorg_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/xorg.displayfd" ] || fail "Xorg did not start: $(tail -n 5 "$work/xorg.out")"
  export DISPLAY=":$(head -n 1 "$work/xorg.displayfd")"
}

stop_xorg() {
  [ -n "$xorg_pid" ] || return 0
  kill "$xorg_pid" 2>/dev/null
  wait "$xorg_pid" 2>/dev/null
  xorg_pid=""
}

# The mode and place of the screen's first connected output, e.g. 1280x1024+0+0.
output_mode() {
  xrandr --current 2>/dev/null | sed -n 's/^[^ ]* connected \(primary \)\{0,1\}\([0-9]*x[0-9]*+[0-9]*+[0-9]*\).*/\2/p' |
    head -n 1
}

root_depth() {
  xdpyinfo 2>/dev/null | sed -n 's/^ *depth of root window: *\([0-9]*\) planes/\1/p'
}

# The dummy driver has outputs DUMMY0 (lit, the primary) to DUMMY15 (off). DUMMY1 gets a mode and a
# place beside DUMMY0; the screen grows to hold both, and DUMMY0 stays the primary. Where the
# server's monitor ranges left out 1024 x 768 (no800), the mode is made first.
add_second_monitor() {
  case "$1" in left | right) ;; *) fail "add_second_monitor: left or right, not $1" ;; esac
  xrandr --current | grep -q '^ *1024x768 ' ||
    xrandr --newmode 1024x768 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync ||
    fail "cannot make a 1024x768 mode"
  xrandr --addmode DUMMY1 1024x768 &&
    xrandr --output DUMMY1 --mode 1024x768 "--$1-of" DUMMY0 &&
    xrandr --output DUMMY0 --primary || fail "cannot turn on a second monitor ($1)"
}

# Found by the display in their environment.
guardians() {
  local pid
  for pid in $(pgrep -x quorvane-guard); do
    tr "\\0" "\\n" 2>/dev/null <"/proc/$pid/environ" | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
  done
}
