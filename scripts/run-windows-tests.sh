#!/usr/bin/env bash
# Cross-builds the Windows saver, Quorvane.scr, with mingw-w64 and runs its tests under Wine:
# the core unit tests through CTest's cross-compiling emulator, the Win32 backend's tests, and
# the end-to-end tests in Xvfb. Usage: run-windows-tests.sh (builds in build-windows, the preset's
# folder)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages cmake ninja-build $WINDOWS_PACKAGES

# Wine wants absolute paths for its prefix.
build=$PWD/build-windows
jobs=$(nproc)
cmake --preset windows
cmake --build --preset windows -j "$jobs"

# Build the emulator's Wine prefix once, before any test is timed. CTest starts the run's one
# wineserver and ends it; should CTest itself be stopped, it is ended here.
bash cmake/wine-emulator.sh "$build/wineprefix" "$build/tests/quorvane-tests.exe" \
  --gtest_list_tests >/dev/null
trap 'bash cmake/wine-emulator.sh "$build/wineprefix" --stop-server' EXIT
ctest --preset windows -j "$jobs"
echo "Windows saver: $build/Quorvane.scr"
