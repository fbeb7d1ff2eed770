#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs a program under Wine in the given prefix.
#   wine-emulator.sh PREFIX PROGRAM [ARGS...]   run one program (creates the prefix on first use)
#   wine-emulator.sh PREFIX --start-server      create the prefix and start its one wineserver
#   wine-emulator.sh PREFIX --stop-server       end that wineserver and every program under it
#
# Every test connects to one wineserver that lives for the whole run. With a server per test,
# a test that starts while the previous test's server is shutting down fails before its
# program runs, without a word.
set -euo pipefail
# Wine takes only an absolute prefix.
prefix=$(realpath -m -- "$1")
shift

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No downloads of Mono or Gecko in a fresh prefix; the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The unit tests open no window; keep them off any screen that happens to be set.
unset DISPLAY WAYLAND_DISPLAY
# Wine with address randomisation off: see wine-fixed-layout.sh.
wine=$(dirname "$0")/wine-fixed-layout.sh
wineserver=$(dirname "${QUORVANE_WINE:-/usr/lib/wine/wine64}")/wineserver

# A wineserver works in a folder named after its prefix's device and inode.
server_running() {
  local id pid
  id=$(stat -c 'server-%D-' "$prefix")$(printf '%x' "$(stat -c '%i' "$prefix")")
  for pid in $(pgrep -x 'wineserver(64)?'); do
    [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == */"$id" ]] && return 0
  done
  return 1
}

# Tests run in parallel: the first one creates the prefix while the others wait for it.
make_prefix() {
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      "$wine" wineboot --init >/dev/null 2>&1 || true
      "$wineserver" -w
    fi
  ) 9>"$prefix.lock"
}

case "${1:-}" in
  --start-server)
    make_prefix
    # A server left from listing the tests may still be running down: let it end first, so
    # that the one started here is the persistent one. (Debian's wineserver ends as soon as
    # its last client does, unless told otherwise.)
    timeout 60 "$wineserver" -w || true
    # Detached from CTest's output pipes, which it would otherwise hold open to the end; so
    # are Wine's own services, which the first program starts and which live as long as the
    # server: start them here.
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine" cmd /c exit </dev/null >/dev/null 2>&1 || true
    server_running && exit 0
    echo "wine-emulator: the wineserver for $prefix did not start" >&2
    exit 1
    ;;
  --stop-server)
    "$wineserver" -k 2>/dev/null || true
    timeout 60 "$wineserver" -w || true
    exit 0
    ;;
esac

make_prefix
status=0
"$wine" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  # Never a silent failure: say whether Wine had its server, and how the program ended.
  server=no
  server_running && server=yes
  echo "wine-emulator: '$*' ended with status $status under Wine" \
    "(prefix $prefix, wineserver running: $server)" >&2
fi
exit "$status"
