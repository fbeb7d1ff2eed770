#!/usr/bin/env bash
# Builds the saver and runs it. Until the full-screen Linux build lands this runs the headless
# saver: 300 frames, the last one written to frame.png.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_TESTS=OFF \
  -DQUORVANE_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target quorvane-frames
./build/tools/quorvane-frames --frames 300 --png frame.png | tail -n 1
echo "Last frame written to frame.png"
