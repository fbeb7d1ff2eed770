#!/usr/bin/env bash
# quorvane-timing: its output lines, the kernel set it reports, and its handling of bad arguments
# and of a set the machine cannot run.
set -u
tool=$1
source "$(dirname "$0")/cli_checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("$tool" --kernels portable --generations 0)
check "five lines" [ "$(lines | wc -l)" -eq 5 ]
check "the set first" [ "$(lines | head -n 1)" = "kernels=portable" ]
routine_line='(step|glow|compose|tick) product_ns=[0-9]+ reference_ns=[0-9]+'
check "routine lines" [ "$(lines | tail -n 4 | grep -Ecx "$routine_line")" -eq 4 ]
check "routines in order" [ "$(lines | tail -n 4 | cut -d" " -f1 | tr "\n" " ")" = "step glow compose tick " ]

best=$("$tool" --generations 0 | head -n 1)
is_a_set() { [ "$best" = kernels=avx2 ] || [ "$best" = kernels=portable ]; }
check "auto is the best set" is_a_set

refused=("--bogus" "--kernels" "--kernels sse9" "--generations -1" "--generations ten"
  "--generations 100001")
# A machine without AVX2 must refuse the set; one with it runs it.
if [ "$best" = kernels=portable ]; then refused+=("--kernels avx2"); fi
for args in "${refused[@]}"; do
  check_refused "$tool" "$args"
done
exit $fail
