#!/usr/bin/env bash
# Runs a test program on an Xvfb server of its own: a 1024 x 768 x 24 screen that also offers
# 800 x 600, so that a switch to the saver's size can be made, seen and undone; with --screen,
# a screen of that size and depth instead (e.g. 3840x2160x24).
# Usage: run_on_xvfb.sh [--screen WxHxD] PROGRAM [ARGS...]
set -euo pipefail
screen=1024x768x24
if [ "${1:-}" = --screen ]; then
  screen=$2
  shift 2
fi
work=$(mktemp -d)
xvfb_pid=
# What the shared helpers' failure messages name.
case_name="run_on_xvfb $(basename "${1:-}")"
source "$(dirname "$0")/../e2e/e2e_common.sh"
trap cleanup EXIT

start_xvfb "$screen"
output=$(xrandr | awk '/ connected/ { print $1; exit }')
[ -n "$output" ] || fail "Xvfb shows no output to add a mode to"
xrandr --newmode quorvane-800x600 40 800 840 968 1056 600 601 605 628
xrandr --addmode "$output" quorvane-800x600
"$@"
