#!/usr/bin/env bash
# quorvane-frames on every kernel set prints the same lines as with the saver's own choice, for a
# few seeds and a few hundred frames; and every build prints the same last line, pinned below. A
# set that this CPU or build cannot run (AVX2 off x86-64 or without it) must be refused with
# status 2 and one line on stderr.
#   frames_kernels_test.sh PROCESSOR COMMAND...
# PROCESSOR is the build's target (CMAKE_SYSTEM_PROCESSOR); COMMAND runs quorvane-frames, under an
# emulator for a cross build.
set -u
processor=$1
shift
frames=("$@")
frame_count=300
fail=0
failed() { echo "FAIL: $*"; fail=1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Runs quorvane-frames; its output without Windows' line ends in $tmp/out, its errors in $tmp/err.
run() {
  local status=0
  "${frames[@]}" "$@" >"$tmp/raw" 2>"$tmp/err" || status=$?
  tr -d '\r' <"$tmp/raw" >"$tmp/out"
  return "$status"
}

avx2=refused
case "$processor" in
  x86_64 | AMD64 | amd64)
    grep -qw avx2 /proc/cpuinfo && grep -qw bmi2 /proc/cpuinfo && avx2=runs
    ;;
esac

# The last line for each seed, as every build and every set prints it.
declare -A last=(
  [0x1234]='300 live=5427 life=4b097e94c99b521d screen=b39d1b327a331f06'
  [7]='300 live=6159 life=bd32461ab65379ed screen=2c5bd1b2b56e945a'
  [0xC0FFEE]='300 live=5987 life=0e089bda93b1a37d screen=a11d3e6289a10893'
)

for seed in 0x1234 7 0xC0FFEE; do
  run --seed "$seed" --frames "$frame_count" || {
    failed "seed $seed: the saver's own choice ended with status $?: $(cat "$tmp/err")"
    continue
  }
  cp "$tmp/out" "$tmp/default"
  lines=$(wc -l <"$tmp/default")
  [ "$lines" -eq "$frame_count" ] || failed "seed $seed: $lines lines, not $frame_count"
  got=$(tail -n 1 "$tmp/default")
  [ "$got" = "${last[$seed]}" ] || failed "seed $seed: last line '$got', not '${last[$seed]}'"
  for set in plain portable avx2; do
    if [ "$set" = avx2 ] && [ "$avx2" = refused ]; then continue; fi
    if ! run --kernels "$set" --seed "$seed" --frames "$frame_count"; then
      failed "seed $seed, $set kernels: status $?: $(cat "$tmp/err")"
    elif ! cmp -s "$tmp/out" "$tmp/default"; then
      failed "seed $seed, $set kernels: first difference from the saver's own choice:" \
        "$(diff "$tmp/default" "$tmp/out" | head -n 4 | tr '\n' ' ')"
    else
      echo "seed $seed, $set kernels: the same $frame_count lines"
    fi
  done
done

if [ "$avx2" = refused ]; then
  status=0
  run --kernels avx2 --frames 1 || status=$?
  [ "$status" -eq 2 ] || failed "avx2 kernels: status $status where they cannot run, not 2"
  [ ! -s "$tmp/out" ] || failed "avx2 kernels: output where they cannot run"
  [ "$(grep -c . "$tmp/err")" -eq 1 ] && grep -q avx2 "$tmp/err" ||
    failed "avx2 kernels: not one line naming them on stderr: $(cat "$tmp/err")"
  echo "avx2 kernels refused: $(tr -d '\r' <"$tmp/err")"
fi
exit "$fail"
