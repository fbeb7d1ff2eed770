#!/usr/bin/env bash
# quorvane-timing: its output lines, the kernel set it reports, and its handling of bad arguments
# and of a set the machine cannot run.
set -u
tool=$1
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

out=$("$tool" --kernels portable --generations 0)
check "five lines" '[ "$(printf "%s\n" "$out" | wc -l)" -eq 5 ]'
check "the set first" '[ "$(printf "%s\n" "$out" | head -n 1)" = "kernels=portable" ]'
check "routine lines" '[ "$(printf "%s\n" "$out" | tail -n 4 | grep -Ecx "(step|glow|compose|tick) product_ns=[0-9]+ reference_ns=[0-9]+")" -eq 4 ]'
check "routines in order" '[ "$(printf "%s\n" "$out" | tail -n 4 | cut -d" " -f1 | tr "\n" " ")" = "step glow compose tick " ]'

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
best=$("$tool" --generations 0 | head -n 1)
check "auto is the best set" '[ "$best" = kernels=avx2 ] || [ "$best" = kernels=portable ]'

refused=("--bogus" "--kernels" "--kernels sse9" "--generations -1" "--generations ten"
  "--generations 100001")
# A machine without AVX2 must refuse the set; one with it runs it.
if [ "$best" = kernels=portable ]; then refused+=("--kernels avx2"); fi
for args in "${refused[@]}"; do
  # shellcheck disable=SC2086
  "$tool" $args >"$tmp/out" 2>"$tmp/err"
  status=$?
  check "'$args' exits 2" '[ "$status" -eq 2 ]'
  check "'$args' one line on stderr" '[ "$(wc -l <"$tmp/err")" -eq 1 ]'
  check "'$args' nothing on stdout" '[ ! -s "$tmp/out" ]'
done
exit $fail
