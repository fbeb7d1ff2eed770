#!/usr/bin/env bash
# The Wayland end-to-end checks on GNOME's and KDE's compositors, mutter and KWin, run headless
# with a session bus and software GL. Run by hand (as root), not in CI: they need packages that
# only this script installs. Screenshots there go through PipeWire, which this does not do: the
# picture itself is checked on sway and weston only.
#   saver_desktops_wayland.sh SAVER FRAME_WATCH
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $DESKTOP_WAYLAND_PACKAGES $WAYLAND_PACKAGES
status=0
for compositor in mutter kwin_wayland; do
  bash tests/e2e/saver_wayland_e2e.sh "$compositor" "$1" "$2" || status=1
done
exit "$status"
