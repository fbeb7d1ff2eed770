#!/usr/bin/env bash
# Builds the Linux saver and starts it full screen. It needs a display: run it from a desktop
# session, or give it a virtual one with xvfb-run. A typed character or a pointer move ends it
# once its first few frames have passed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES

# The saver alone, in a folder of its own: the tests, benchmarks and tools need packages that only
# the test command installs, and the test build's folder keeps its tests.
cmake --preset saver >/dev/null
cmake --build --preset saver -j "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "The saver needs a display. Run this from a desktop session, or on a virtual display:" >&2
  echo "  xvfb-run -s '-screen 0 800x600x16' ./build-saver/quorvane" >&2
  exit 1
fi
exec ./build-saver/quorvane
