#!/usr/bin/env bash
# The Debian package as a user meets it: installed with apt, the saver run by the package's own
# tests (debian/tests), picked where people pick savers (MATE, xscreensaver), then removed, after
# which none of its files is left. Needs root; the package must not be installed already.
#   installed_package_e2e.sh DEB PROBE FRAME_WATCH CLOSE_REQUEST
set -euo pipefail
deb=$(realpath "$1")
helpers=("${@:2:3}")
cd "$(dirname "$0")/../.."
[ "$(id -u)" -eq 0 ] || { echo "installing a package needs root" >&2; exit 1; }
if dpkg-query -W -f='${Status}' quorvane 2>/dev/null | grep -q "ok installed"; then
  echo "quorvane is installed already: remove it first" >&2
  exit 1
fi

files=$(mktemp)
removed=false
remove() {
  $removed || apt-get remove -y -q quorvane >/dev/null
  rm -f "$files"
}
trap remove EXIT

apt-get install -y -q --no-install-recommends "$deb" >/dev/null
dpkg-query -L quorvane >"$files"
for test in full-screen locker; do
  bash "debian/tests/$test"
done
for case in files mate mate-preferences xscreensaver-settings; do
  bash tests/e2e/saver_listing_e2e.sh "$case" "${helpers[@]}"
done

apt-get remove -y -q quorvane >/dev/null
removed=true
left=()
while IFS= read -r path; do
  # Only what the package alone owned: the shared folders it used stay.
  if [ -L "$path" ] || [ -f "$path" ]; then left+=("$path"); fi
done <"$files"
if [ ${#left[@]} -ne 0 ]; then
  printf 'left behind after removal: %s\n' "${left[@]}" >&2
  exit 1
fi
echo "installed, run, picked and removed: nothing left behind"
