#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs each for a bounded time from the checked-in corpus: saver_fuzzer, whose ticks only step the
# field, for FUZZ_SECONDS (default 60); saver_frame_fuzzer, whose ticks glow, compose and show
# every frame and so run far fewer inputs, for FUZZ_FRAME_SECONDS (default 20). Each prints its
# rate (stat::average_exec_per_sec). New inputs go to a scratch folder; a crash or a broken rule
# leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
frame_seconds=${FUZZ_FRAME_SECONDS:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd build-fuzz
failed=0
for run in "saver_fuzzer $seconds" "saver_frame_fuzzer $frame_seconds"; do
  read -r target time <<<"$run"
  mkdir -p "$scratch/$target"
  echo "== $target, $time s"
  status=0
  "./tests/fuzz/$target" -max_total_time="$time" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 "$scratch/$target" ../tests/fuzz/corpus >"$target.log" 2>&1 || status=$?
  grep -E '^(INFO: seed|#[0-9]+ +DONE|stat::|==[0-9]+==|SUMMARY|saver_fuzzer:)' "$target.log" |
    tail -n 20 || true
  if [ "$status" -ne 0 ]; then
    echo "fuzzing failed (status $status); see build-fuzz/$target.log"
    failed=1
  fi
done
exit "$failed"
