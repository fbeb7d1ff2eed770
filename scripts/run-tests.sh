#!/usr/bin/env bash
# Builds everything and runs the whole test suite, checks the formatting and clang-tidy's
# findings, then runs the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzzer, the Windows saver's tests
# under Wine, and the release artifacts, the Windows installer tried under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
# Every package that anything below builds or runs with: the linux preset builds the benchmarks too.
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES $BENCH_PACKAGES $WAYLAND_PACKAGES $WINDOWS_PACKAGES \
  $ARM64_PACKAGES $PACKAGE_PACKAGES $STYLE_PACKAGES

jobs=$(nproc)
# Each configuration in a folder of its own (CMakePresets.json).
cmake --preset linux
cmake --build --preset linux -j "$jobs"
ctest --preset linux -j "$jobs"

# Formatting and clang-tidy, over the sources that the build above compiled.
bash scripts/check-style.sh build

cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

# The saver driven by arbitrary input under libFuzzer, for a bounded time.
bash scripts/run-fuzz.sh

# The Windows saver, cross-built, its tests under Wine.
bash scripts/run-windows-tests.sh

# The core and its tests on 64-bit ARM, under qemu-user.
bash scripts/run-arm64-tests.sh

# The release artifacts: the Debian package, built with its unit tests and checked with lintian,
# the Windows zip and installer; then the package as a user meets it: installed, its own tests
# (debian/tests) on the installed saver, full screen and in screen lockers' windows, picked in
# MATE's and xscreensaver's settings, and removed again without a trace.
bash scripts/package.sh
bash tests/e2e/installed_package_e2e.sh dist/quorvane_*_"$(dpkg --print-architecture)".deb \
  build/tests/e2e/screen_probe build/tests/e2e/frame_watch build/tests/e2e/close_request

# The Windows installer under Wine, each case in a fresh prefix: silent installs for the user and
# for everyone, and the interactive pages.
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for case in user everyone pages; do
  FRAME_WATCH="$PWD/build-windows/tests/wine/frame_watch" bash tests/wine/installer_wine_test.sh \
    "$case" "dist/Quorvane-$version-setup.exe" "dist/quorvane-$version-windows-x64.zip"
done
