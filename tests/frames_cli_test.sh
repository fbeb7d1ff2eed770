#!/usr/bin/env bash
# quorvane-frames: its output lines and its handling of bad arguments.
set -u
tool=$1
source "$(dirname "$0")/cli_checks.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

out=$("$tool" --seed 0x1234 --frames 3)
# The example that the README shows, line for line, and the README still showing it.
example='1 live=5593 life=46a866a7393a311d screen=a45dbe750b0da332
2 live=5275 life=615a8bade22e475d screen=1b110102aaac54de
3 live=4967 life=d77ffd5756baaddd screen=8a2a939d74fa65f7'
check "the README's example output" [ "$out" = "$example" ]
readme="$(dirname "$0")/../README.md"
readme_example=$(grep -A3 -F "quorvane-frames --seed 0x1234 --frames 3" "$readme" | tail -n 3 |
  sed "s/^ *//")
check "the README shows the example" [ "$readme_example" = "$example" ]
check "three lines" [ "$(lines | wc -l)" -eq 3 ]
every_line_in_form() {
  ! lines | grep -Eqvx "[0-9]+ live=[0-9]+ life=[0-9a-f]{16} screen=[0-9a-f]{16}"
}
check "line form" every_line_in_form
check "ticks numbered" [ "$(lines | cut -d" " -f1 | tr "\n" " ")" = "1 2 3 " ]
check "decimal and hex seeds agree" [ "$("$tool" --seed 4660 --frames 3)" = "$out" ]
check "other seeds differ later on" \
  [ "$("$tool" --seed 7 --frames 40 | tail -1)" != "$("$tool" --seed 0x1234 --frames 40 | tail -1)" ]
check "zero frames prints nothing" [ -z "$("$tool" --frames 0)" ]

"$tool" --frames 2 --png "$tmp/frame.png" >/dev/null
check "png written" [ "$(head -c 8 "$tmp/frame.png" | od -An -tx1 | tr -d " \n")" = "89504e470d0a1a0a" ]

for args in "--bogus" "--kernels" "--kernels sse9" "--frames -1" "--frames ten" "--seed 0xZZ" "--seed" "--seed 0x100000000" "--frames 3 extra"; do
  check_refused "$tool" "$args"
done
exit $fail
