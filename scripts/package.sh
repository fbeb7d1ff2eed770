#!/usr/bin/env bash
# Builds the release artifacts into dist/: the Debian package of the Linux saver, built from
# debian/ as a distribution builds it (dpkg-buildpackage, its unit tests included) and checked
# with lintian, and a zip of the Windows saver with a short text on installing it.
# Usage: package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $PACKAGE_PACKAGES $WINDOWS_PACKAGES

jobs=$(nproc)
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The package's upstream version is the project's: no epoch, no Debian revision.
package_version=$(dpkg-parsechangelog -l debian/changelog -S Version)
upstream_version=${package_version#*:}
upstream_version=${upstream_version%-*}
if [ "$upstream_version" != "$version" ]; then
  echo "debian/changelog's version $package_version does not match the project's $version" \
    "(CMakeLists.txt): make them agree, e.g. with a debian/changelog entry for $version-1" >&2
  exit 1
fi
rm -rf dist
mkdir -p dist

# Linux: dpkg-buildpackage writes beside the source folder, so it builds a copy of the sources
# (tracked and new files, as git sees them) in build-deb/.
deb_build=build-deb
source_dir=$deb_build/quorvane-$version
rm -rf "$deb_build"
mkdir -p "$source_dir"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$source_dir"
log=$PWD/$deb_build/build.log
# The source package too, for lintian's checks of debian/ itself (control, copyright, watch,
# upstream metadata); its upstream tarball is the sources without debian/.
tar -C "$deb_build" --exclude="quorvane-$version/debian" -czf "$deb_build/quorvane_$version.orig.tar.gz" \
  "quorvane-$version"
(cd "$deb_build" && dpkg-source -b "quorvane-$version") >"$log" 2>&1 ||
  { cat "$log" >&2; echo "dpkg-source failed" >&2; exit 1; }
(cd "$source_dir" && dpkg-buildpackage -us -uc -b -j"$jobs") >>"$log" 2>&1 ||
  { tail -n 60 "$log" >&2; echo "dpkg-buildpackage failed: the whole log is $log" >&2; exit 1; }
grep -E '^(100% tests passed|[0-9]+% tests passed|Total Test time)' "$log" || true

# The distribution's flags, not the developer presets': Debian's _FORTIFY_SOURCE in every
# compile, no level of our own after it, and no -Werror (ninja shows each compile command).
compiles=$(grep -E '^\[[0-9]+/[0-9]+\] .* -c ' "$log" || true)
[ -n "$compiles" ] || { echo "no compile commands in $log" >&2; exit 1; }
if grep -v -- "$(dpkg-buildflags --get CPPFLAGS)" <<<"$compiles" | grep -m 3 .; then
  echo "the package build compiles the lines above without Debian's CPPFLAGS" >&2
  exit 1
fi
for flag in -Werror -U_FORTIFY_SOURCE; do
  if grep -Eq -- " $flag( |$)" <<<"$compiles"; then
    echo "the package build compiles with $flag:" >&2
    grep -E -m 3 -- " $flag( |$)" <<<"$compiles" >&2
    exit 1
  fi
done

arch=$(dpkg --print-architecture)
changes=$deb_build/quorvane_${package_version}_$arch.changes
cp "$deb_build"/*.deb dist/
deb=dist/quorvane_${package_version}_$arch.deb
echo "Debian package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends Recommends
ls "dist/quorvane-dbgsym_${package_version}_$arch.deb"
# Everything lintian reports, down to its pedantic remarks; errors and warnings fail.
lintian --display-info --pedantic --fail-on error,warning "$changes" \
  "$deb_build/quorvane_$package_version.dsc"
echo "lintian: no errors or warnings"

# What the package must hold, that its man page renders and its program is hardened.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quorvane usr/share/man/man6/quorvane.6.gz usr/share/applications/quorvane.desktop \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/quorvane.png \
  usr/share/doc/quorvane/copyright usr/share/doc/quorvane/changelog.Debian.gz; do
  [ -f "$root/$file" ] || { echo "missing from the package: $file" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/quorvane.desktop"
# Its listing where people pick a saver: the link in xscreensaver's hack directory, xscreensaver's
# description and MATE's entry.
QUORVANE_ROOT=$root bash tests/e2e/saver_listing_e2e.sh files
MANWIDTH=80 man -l "$root/usr/share/man/man6/quorvane.6.gz" 2>/dev/null | grep -q "EXIT STATUS" ||
  { echo "the man page does not render" >&2; exit 1; }
bash scripts/check-hardening.sh "$root/usr/bin/quorvane"

# Windows: the saver alone, cross-built, with its install text.
cmake --preset package-windows >/dev/null
cmake --build --preset package-windows -j "$jobs"
staging=$(mktemp -d)
cp build-package-windows/Quorvane.scr "$staging/"
x86_64-w64-mingw32-strip "$staging/Quorvane.scr"
sed 's/$/\r/' data/windows-install.txt >"$staging/INSTALL.txt"  # Notepad's line ends
sed 's/$/\r/' LICENSE >"$staging/LICENSE.txt"
zip="$PWD/dist/quorvane-$version-windows-x64.zip"
(cd "$staging" && cmake -E tar cf "$zip" --format=zip Quorvane.scr INSTALL.txt LICENSE.txt)
rm -rf "$staging"
echo "Windows zip: $zip"

# Windows: the installer, from our NSIS script, with the same saver and licence as the zip. The
# icon is the saver's own.
staging=$(mktemp -d)
(cd "$staging" && cmake -E tar xf "$zip" Quorvane.scr LICENSE.txt)
setup="$PWD/dist/Quorvane-$version-setup.exe"
makensis -V2 -WX -DVERSION="$version" -DSCR="$staging/Quorvane.scr" -DLICENSE="$staging/LICENSE.txt" \
  -DICON="$PWD/platform/win32/quorvane.ico" -DOUTFILE="$setup" packaging/windows/quorvane.nsi
rm -rf "$staging"
echo "Windows installer: $setup"
ls -l dist
