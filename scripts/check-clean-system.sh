#!/usr/bin/env bash
# Proves the project as a user meets it, on Debian 12 systems made on the spot: a fresh system
# with nothing installed by hand runs the README's two commands (the saver on an X display until
# its picture shows and a key ends it, then the whole test suite), and the Debian package is built
# and tested in clean systems by Debian's own tools (scripts/check-package-clean.sh). A package
# that only a developer's machine has shows up here as a failed step.
# Run it as root before resolving anything that changes a package list, a find_package,
# debian/control or .ci/run; it takes about as long as CI again.
#   scripts/check-clean-system.sh [STEP...]     steps: saver tests package (default: all three)
# Each step prints its time; the script ends non-zero at the first failure. The logs and the
# screenshot of the saver are kept in $QUORVANE_CLEAN_LOGS (default /var/tmp/quorvane-clean-logs).
# The fresh system is made with mmdebstrap and cached as a tarball (a week at most) in
# $QUORVANE_CLEAN_CACHE (default /var/cache/quorvane-clean-system). It is entered with private
# mount and PID namespaces (its own /proc, /dev/shm and /tmp); it shares the network, since both
# commands install from Debian's archive as a user's would.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "check-clean-system: run it as root (it makes and enters systems)" >&2; exit 1; }
source scripts/packages.sh
# shellcheck disable=SC2086
ensure_packages $CLEAN_SYSTEM_PACKAGES
source scripts/clean_system_lib.sh

steps=("$@")
[ ${#steps[@]} -gt 0 ] || steps=(saver tests package)
for step in "${steps[@]}"; do
  case $step in saver | tests | package) ;; *)
    echo "usage: scripts/check-clean-system.sh [saver|tests|package]..." >&2
    exit 2
    ;;
  esac
done
wants() { [[ " ${steps[*]} " == *" $1 "* ]]; }

source tests/e2e/e2e_common.sh
work=$(mktemp -d /var/tmp/quorvane-clean.XXXXXX)
trap cleanup EXIT
logs=${QUORVANE_CLEAN_LOGS:-/var/tmp/quorvane-clean-logs}
mkdir -p "$logs"
export SHOT_DIR=$logs

# The README's commands, in one fresh system, in their order.
if wants saver || wants tests; then
  timed_step "fresh Debian 12 system" fresh_system "$work/root"
  timed_step "clean clone of $(git rev-parse --short HEAD)" clone_head "$work/root/root/quorvane"
fi

# Whether the display shows the picture yet (check_picture in a subshell: its failure is "not yet").
picture_shown() {
  (check_picture saver 800x600+0+0) >"$work/picture.check" 2>&1
}

# The README's first command, on an X display of this machine's own (the fresh system gets nothing
# for the check itself): it must build the saver and show its picture, and a typed key ends it.
saver_shows_its_picture() {
  probe=$work/screen_probe
  g++ -O2 -o "$probe" tests/e2e/screen_probe.cpp
  start_xvfb 800x600x16
  QUORVANE_X_SOCKET=/tmp/.X11-unix/X${DISPLAY#:} enter_system "$work/root" \
    env DISPLAY="$DISPLAY" bash -c 'cd /root/quorvane && bash scripts/run-saver.sh' \
    >"$logs/saver.log" 2>&1 &
  saver_pid=$!
  # The command builds the saver first: the picture is waited for as long as a build may take.
  local waited=0
  until picture_shown; do
    running "$saver_pid" || { tail -n 30 "$logs/saver.log"; echo "it ended without its picture"; return 1; }
    [ $waited -lt 1800 ] || { tail -n 30 "$logs/saver.log"; cat "$work/picture.check"; return 1; }
    sleep 5
    waited=$((waited + 5))
  done
  cat "$work/picture.check"
  xdotool key a
  wait_exit 5 || { echo "the saver still runs 5 s after a key"; return 1; }
  [ "$exit_status" = 0 ] || { tail -n 30 "$logs/saver.log"; echo "status $exit_status after a key"; return 1; }
  echo "a key ended it with status 0"
}
wants saver && timed_step "README's first command: bash scripts/run-saver.sh" saver_shows_its_picture

whole_test_suite() {
  enter_system "$work/root" bash -c 'cd /root/quorvane && bash scripts/run-tests.sh' 2>&1 |
    tee "$logs/tests.log" | grep --line-buffered -E '^(Installing:|[0-9]+% tests passed|The following tests FAILED|FAIL|lintian:)' || true
  local status=${PIPESTATUS[0]}
  [ "$status" = 0 ] || { tail -n 60 "$logs/tests.log"; echo "run-tests.sh ended with status $status"; return 1; }
}
wants tests && timed_step "README's second command: bash scripts/run-tests.sh" whole_test_suite

wants package && timed_step "the Debian package in clean systems" bash scripts/check-package-clean.sh
echo "check-clean-system: every step passed"
