# Debian packages that the build, the saver and the tests need; sourced by the set-up scripts.
# ensure_packages installs what is missing when run as root, and otherwise prints the exact
# apt-get line and fails.

BUILD_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  libx11-dev libxext-dev libxrandr-dev libxss-dev libxrender-dev fonts-dejavu-core libpng-dev
  libwayland-dev wayland-protocols libxkbcommon-dev"
TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth xfonts-base xdotool imagemagick x11-utils
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils procps xsecurelock xscreensaver
  dbus-daemon dbus-bin python3-dbus python3-gi passwd util-linux clang libclang-rt-14-dev
  mate-screensaver dconf-gsettings-backend libglib2.0-bin desktop-file-utils"
# The saver on headless Wayland compositors, natively and through Xwayland
# (tests/e2e/saver_wayland_native_e2e.sh, saver_wayland_e2e.sh): the compositors, their screenshot
# tools, sway's background painter, and wtype for keys.
WAYLAND_PACKAGES="sway swaybg grim weston xwayland wtype util-linux passwd x11-xserver-utils"
# Only tests/e2e/saver_desktops_wayland.sh, run by hand: GNOME's and KDE's compositors.
DESKTOP_WAYLAND_PACKAGES="mutter kwin-wayland dbus-daemon pipewire"
# The formatting and clang-tidy checks (scripts/check-style.sh).
STYLE_PACKAGES="clang-format clang-tidy"
# Making and checking the release artifacts (scripts/package.sh): git for the copy of the sources
# that the Debian package is built from, the package's build (debian/control's Build-Depends, its
# unit tests' included) and its checks, and nsis for the Windows installer.
PACKAGE_PACKAGES="git dpkg-dev debhelper build-essential libgtest-dev lintian desktop-file-utils man-db nsis"
# The Windows saver: the cross compiler, and Wine (with its fonts) with what its tests use.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64 wine64 fonts-wine googletest xvfb xauth xdotool imagemagick
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils"
# bench/idle-cost: the X server, the peer it measures beside the saver, xwininfo to see that the
# peer draws in the window it is given, and what its frame counter is built with.
BENCH_PACKAGES="xvfb xscreensaver-data-extra x11-utils libxdamage-dev"
# scripts/check-clean-system.sh, on the machine that runs it: the fresh systems it makes and
# enters, Debian's own tools that build and test the package in clean systems, and the display,
# screenshot and key of its run of the saver.
CLEAN_SYSTEM_PACKAGES="mmdebstrap uidmap util-linux git dpkg-dev sbuild autopkgtest piuparts
  xvfb imagemagick xdotool g++ zstd"
# The ARM64 build of the core and its tests: the cross compiler, and qemu-user to run them.
ARM64_PACKAGES="g++-aarch64-linux-gnu qemu-user googletest"

ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}
