#!/usr/bin/env bash
# Builds the release artifacts into dist/: the Debian package of the Linux saver (CPack, its
# dependencies computed by dpkg-shlibdeps), checked with lintian, and a zip of the Windows
# saver with a short text on installing it. Usage: package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $PACKAGE_PACKAGES $WINDOWS_PACKAGES

jobs=$(nproc)
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
rm -rf dist
mkdir -p dist

# Linux: the saver alone, installed under /usr.
cmake --preset package >/dev/null
cmake --build --preset package -j "$jobs"
(cd build-package && cpack -G DEB -B "$PWD/../dist" >/dev/null)
rm -rf dist/_CPack_Packages
deb=$(ls dist/*.deb)
echo "Debian package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Section Maintainer Depends
lintian --fail-on error,warning "$deb"
echo "lintian: no errors or warnings"

# What the package must hold, and that its man page renders.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for file in usr/bin/quorvane usr/share/man/man6/quorvane.6.gz usr/share/applications/quorvane.desktop \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/quorvane.png \
  usr/share/doc/quorvane/copyright usr/share/doc/quorvane/changelog.gz; do
  [ -f "$root/$file" ] || { echo "missing from the package: $file" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/quorvane.desktop"
MANWIDTH=80 man -l "$root/usr/share/man/man6/quorvane.6.gz" 2>/dev/null | grep -q "EXIT STATUS" ||
  { echo "the man page does not render" >&2; exit 1; }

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
