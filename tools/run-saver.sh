#!/usr/bin/env bash
# Builds the Linux saver and starts it full screen. It needs a display: run it from a desktop
# session, or give it a virtual one with xvfb-run. A typed character or a pointer move ends it
# once its first few frames have passed.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES

# The saver alone: the tests, benchmarks and tools need packages that only the test command installs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF \
  -DQUORVANE_BENCH=OFF -DQUORVANE_TOOLS=OFF >/dev/null
cmake --build build -j "$(nproc)" --target quorvane
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "The saver needs a display. Run this from a desktop session, or on a virtual display:" >&2
  echo "  xvfb-run -s '-screen 0 800x600x16' ./build/quorvane" >&2
  exit 1
fi
exec ./build/quorvane
