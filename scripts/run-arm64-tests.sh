#!/usr/bin/env bash
# Cross-builds the core (field, render, platform with the offscreen backend) and its unit and
# differential tests for 64-bit ARM Linux, and runs them under qemu-user through CTest's
# cross-compiling emulator. Usage: run-arm64-tests.sh (builds in build-arm64, the preset's folder)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages cmake ninja-build $ARM64_PACKAGES

jobs=$(nproc)
cmake --preset arm64
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs"
