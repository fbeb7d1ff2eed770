#!/usr/bin/env bash
# The Wayland end-to-end checks on GNOME's and KDE's compositors, mutter (xdg-shell) and KWin
# (layer-shell), run headless with a session bus and software GL: the saver as a Wayland client of
# its own, and through Xwayland. Run by hand (as root), not in CI: they need packages that only
# this script installs. Screenshots there go through PipeWire, which this does not do: the picture
# itself is checked on sway and weston only; here, that the compositor shows the saver's frames.
#   saver_desktops_wayland.sh SAVER FRAME_WATCH SCREEN_PROBE WAYLAND_POINTER
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $DESKTOP_WAYLAND_PACKAGES $WAYLAND_PACKAGES
status=0
for compositor in mutter kwin_wayland; do
  bash tests/e2e/saver_wayland_native_e2e.sh "$compositor" "$1" "$3" "$4" || status=1
  bash tests/e2e/saver_wayland_e2e.sh "$compositor" "$1" "$2" || status=1
done
exit "$status"
