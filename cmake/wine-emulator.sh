#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs a program under Wine in the given prefix,
# creating the prefix on first use. Usage: wine-emulator.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
prefix=$1
shift

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No downloads of Mono or Gecko in a fresh prefix; the tests need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# The unit tests open no window; keep them off any screen that happens to be set.
unset DISPLAY WAYLAND_DISPLAY
wine=${QUORVANE_WINE:-/usr/lib/wine/wine64}

# Tests run in parallel: the first one creates the prefix while the others wait for it.
mkdir -p "$prefix"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$(dirname "$wine")/wineserver" -w
  fi
) 9>"$prefix.lock"

exec "$wine" "$@"
