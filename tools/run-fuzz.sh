#!/usr/bin/env bash
# Builds the libFuzzer harness with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs it for a bounded time (FUZZ_SECONDS, default 60) starting from the checked-in corpus.
# New inputs go to a scratch folder; a crash or a broken rule leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVANE_FUZZ=ON -DQUORVANE_SANITIZE=address,undefined -DQUORVANE_TESTS=OFF \
  -DQUORVANE_BENCH=OFF -DQUORVANE_TOOLS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target saver_fuzzer
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd build-fuzz
status=0
./tests/fuzz/saver_fuzzer -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -print_final_stats=1 "$scratch" ../tests/fuzz/corpus >fuzz.log 2>&1 || status=$?
grep -E '^(INFO: seed|#[0-9]+ +DONE|stat::|==[0-9]+==|SUMMARY|saver_fuzzer:)' fuzz.log | tail -n 20 || true
[ "$status" -eq 0 ] || { echo "fuzzing failed (status $status); see build-fuzz/fuzz.log"; exit 1; }
