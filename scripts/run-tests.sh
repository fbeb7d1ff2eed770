#!/usr/bin/env bash
# Builds everything and runs the whole test suite, checks the formatting and clang-tidy's
# findings, then runs the unit tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzzer, the Windows saver's tests
# under Wine, and the release artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES $WAYLAND_PACKAGES $WINDOWS_PACKAGES $ARM64_PACKAGES $PACKAGE_PACKAGES $STYLE_PACKAGES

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

# The release artifacts: the Debian package, checked with lintian, and the Windows zip; then the
# saver as the package installs it, in a screen locker's windows.
bash scripts/package.sh
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x dist/quorvane_*.deb "$unpacked"
for case in xsecurelock own-window; do
  bash tests/e2e/saver_locker_e2e.sh "$case" "$unpacked/usr/bin/quorvane" build/tests/e2e/screen_probe \
    build/tests/e2e/frame_watch build/tests/e2e/test_window
done
