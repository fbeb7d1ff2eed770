#!/usr/bin/env bash
# Cross-builds the core (field, render, platform with the offscreen backend) and its unit and
# differential tests for 64-bit ARM Linux, and runs them under qemu-user through CTest's
# cross-compiling emulator. Usage: run-arm64-tests.sh [BUILD_DIR] (default build-arm64)
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
# shellcheck disable=SC2086
ensure_packages cmake ninja-build $ARM64_PACKAGES

build=$(realpath -m "${1:-build-arm64}")
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BENCH=OFF -DQUORVANE_TOOLS=OFF
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
