#!/usr/bin/env bash
# The Debian package built and tested as Debian's own tools do, each in a clean system made on the
# spot from this checkout's HEAD (run as root; scripts/check-clean-system.sh runs it as its last
# step):
#   sbuild (unshare mode): the source package built in a system of build-essential and the
#     Build-Depends alone, with its unit tests and without the network: Build-Depends is complete;
#   autopkgtest (the unshare testbed): debian/tests on the installed saver, in a system of the
#     package's Depends and the tests' own: Depends and debian/tests/control are complete;
#   piuparts: installed, removed and purged in a clean system, with nothing left behind.
# Each prints its time, its warnings and last lines; the whole logs are kept in
# $QUORVANE_CLEAN_LOGS (default /var/tmp/quorvane-clean-logs). The script ends non-zero at the
# first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-package-clean: run it as root" >&2; exit 1; }
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $CLEAN_SYSTEM_PACKAGES
source scripts/clean_system_lib.sh

# sbuild and autopkgtest's unshare testbed run as a user, whose user namespace maps the ids that
# /etc/subuid gives it onto the clean system's own.
builder=quorvane-clean
if ! id "$builder" >/dev/null 2>&1; then
  useradd --system --create-home --home-dir "/var/lib/$builder" --shell /usr/sbin/nologin "$builder"
fi
for ids in subuid subgid; do
  grep -q "^$builder:" "/etc/$ids" 2>/dev/null ||
    usermod "--add-${ids}s" 1000000-1065535 "$builder"
done

work=$(mktemp -d /var/tmp/quorvane-package.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
logs=${QUORVANE_CLEAN_LOGS:-/var/tmp/quorvane-clean-logs}
mkdir -p "$logs"
as_builder() { runuser -u "$builder" -- env HOME="/var/lib/$builder" "$@"; }

version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
package_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg --print-architecture)

# The source package of what is committed: the upstream tarball holds the tracked files without
# debian/, as scripts/package.sh makes it.
source_package() {
  git archive --prefix="quorvane-$version/" HEAD | tar -x -C "$work"
  git archive --format=tar.gz --prefix="quorvane-$version/" -o "$work/quorvane_$version.orig.tar.gz" \
    HEAD ':!debian'
  (cd "$work" && dpkg-source -b "quorvane-$version") >"$logs/dpkg-source.log" 2>&1 ||
    { cat "$logs/dpkg-source.log"; return 1; }
  rm -rf "${work:?}/quorvane-$version"
  install -d -o "$builder" "$work/out"
}
timed_step "source package quorvane_$package_version from $(git rev-parse --short HEAD)" source_package

# Any warning in a tool's log, with what follows CMake's, and its last lines.
report() {
  echo "-- warnings:"
  grep -E -i -A 3 '^CMake Warning' "$1" || true
  grep -E -i '^(W|E): |warning' "$1" | grep -v -E '^CMake Warning|-Wno-' | sort -u | head -n 20 || true
  echo "-- last lines:"
  tail -n "${2:-12}" "$1"
}

build_with_sbuild() {
  local tarball status=0
  tarball=$(base_tarball buildd) || return 1
  (cd "$work/out" && as_builder sbuild --chroot-mode=unshare --chroot="$tarball" \
    --dist="$clean_release" --arch-any --no-arch-all --no-source --jobs="$(nproc)" \
    --no-run-lintian --no-run-piuparts --no-run-autopkgtest --nolog \
    "$work/quorvane_$package_version.dsc") >"$logs/sbuild.log" 2>&1 || status=$?
  grep -E '^(100% tests passed|[0-9]+% tests passed|Total Test time)' "$logs/sbuild.log" || true
  report "$logs/sbuild.log"
  [ "$status" = 0 ] && [ -f "$work/out/quorvane_${package_version}_$arch.deb" ]
}
timed_step "sbuild: built with only build-essential and Build-Depends" build_with_sbuild

test_with_autopkgtest() {
  local tarball status=0
  tarball=$(base_tarball apt tar.gz) || return 1
  install -d -o "$builder" "$work/autopkgtest"
  # The testbed is a fresh system, whose package lists mmdebstrap left out: it takes the
  # archive's current ones first (-U).
  as_builder autopkgtest --apt-upgrade --output-dir "$work/autopkgtest/out" \
    "$work/out/quorvane_${package_version}_$arch.deb" "$work/quorvane_$package_version.dsc" \
    -- unshare --release "$clean_release" --arch "$arch" --tarball "$tarball" \
    >"$logs/autopkgtest.log" 2>&1 || status=$?
  report "$logs/autopkgtest.log" 8
  [ "$status" = 0 ]
}
timed_step "autopkgtest: debian/tests with the package's Depends alone" test_with_autopkgtest

test_with_piuparts() {
  local tarball status=0
  tarball=$(base_tarball apt tar.gz) || return 1
  piuparts --distribution="$clean_release" --mirror="$clean_mirror main" \
    --basetgz="$tarball" --warn-on-debsums-errors \
    "$work/out/quorvane_${package_version}_$arch.deb" >"$logs/piuparts.log" 2>&1 || status=$?
  report "$logs/piuparts.log" 4
  [ "$status" = 0 ]
}
timed_step "piuparts: installed, removed and purged, nothing left" test_with_piuparts
echo "check-package-clean: every step passed"
