# Fresh Debian 12 systems for the clean-system checks, sourced by check-clean-system.sh and
# check-package-clean.sh (run as root):
#   timed_step NAME CMD...     runs CMD, prints its time; a failure ends the script, named
#   base_tarball VARIANT [EXT] a cached mmdebstrap tarball of that variant (EXT: its compression,
#                              tar.zst unless given): prints its path
#   fresh_system DIR           a fresh system (mmdebstrap's "important" variant) unpacked in DIR
#   clone_head DIR             a clean clone of this checkout's HEAD in DIR
#   enter_system DIR CMD...    runs CMD as root inside DIR, in mount and PID namespaces of its own
#                              (QUORVANE_X_SOCKET: an X server's socket shown in its /tmp)

clean_release=bookworm
clean_cache=${QUORVANE_CLEAN_CACHE:-/var/cache/quorvane-clean-system}
clean_mirror=${QUORVANE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
clean_security_mirror=${QUORVANE_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
# A cached system older than this is made anew; a newer one still gets the archive's current
# package lists from the commands that install.
clean_cache_days=7

timed_step() {
  local name=$1 start status=0
  shift
  echo "== $name"
  start=$(date +%s)
  "$@" || status=$?
  local seconds=$(($(date +%s) - start))
  if [ "$status" != 0 ]; then
    echo "== $name: FAILED (status $status) after ${seconds} s"
    exit 1
  fi
  echo "== $name: passed in ${seconds} s"
}

base_tarball() {
  local variant=$1 ext=${2:-tar.zst}
  local tarball=$clean_cache/$clean_release-$variant.$ext
  local making=$clean_cache/making-$clean_release-$variant.$ext
  mkdir -p "$clean_cache"
  chmod 755 "$clean_cache"
  if [ -z "$(find "$tarball" -mtime -"$clean_cache_days" 2>/dev/null)" ]; then
    rm -f "$tarball" "$making"
    mmdebstrap --quiet --variant="$variant" "$clean_release" "$making" \
      "deb $clean_mirror $clean_release main" \
      "deb $clean_mirror $clean_release-updates main" \
      "deb $clean_security_mirror $clean_release-security main" >&2 || return 1
    mv "$making" "$tarball"
  fi
  echo "$tarball"
}

fresh_system() {
  local root=$1 tarball
  tarball=$(base_tarball important) || return 1
  mkdir -p "$root"
  tar -C "$root" -xf "$tarball"
}

clone_head() {
  local head
  head=$(git rev-parse HEAD)
  git clone --quiet --no-hardlinks "$PWD" "$1"
  git -C "$1" checkout --quiet --detach "$head"
}

enter_system() {
  local root=$1
  shift
  # The namespaces' first process mounts what a booted system has, then becomes the command; when
  # it ends, or unshare is killed, every process left in the PID namespace ends and every mount goes
  # with the namespace.
  unshare --mount --pid --fork --kill-child --propagation private -- bash -euc '
    root=$1
    shift
    # The root a mount of its own, as on a booted system: the tests make namespaces of their own,
    # whose unshare cannot change the propagation of a root that is no mount point.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/tmp"
    if [ -n "${QUORVANE_X_SOCKET:-}" ]; then
      mkdir -m 1777 "$root/tmp/.X11-unix"
      touch "$root$QUORVANE_X_SOCKET"
      mount --bind "$QUORVANE_X_SOCKET" "$root$QUORVANE_X_SOCKET"
    fi
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
  ' enter_system "$root" "$@"
}
