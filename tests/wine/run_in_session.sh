#!/usr/bin/env bash
# Runs one Windows program under Wine in a fresh session (its own prefix and Xvfb server).
# Usage: run_in_session.sh WIDTHxHEIGHTxDEPTH PROGRAM [ARGS...]
set -euo pipefail
geometry=$1
shift
source "$(dirname "$0")/wine_session.sh"
start_session "$geometry"
status=0
timeout 240 "$WINE" "$@" || status=$?
# Never a silent failure: a program that Wine could not start prints nothing of its own.
[ "$status" = 0 ] || echo "run_in_session: '$*' ended with status $status under Wine" >&2
exit "$status"
