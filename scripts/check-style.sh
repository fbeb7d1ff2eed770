#!/usr/bin/env bash
# The code's habits, checked: every C++ file formatted as the repository's .clang-format says,
# and clang-tidy's checks (.clang-tidy) without a finding over every source that the Linux build
# in BUILD_DIR compiles. Usage: check-style.sh [BUILD_DIR] (default build, configured).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} files as formatted"

[ -f "$build/compile_commands.json" ] || { echo "no compile database in $build" >&2; exit 1; }
# Only the repository's own sources: the build folder's generated probes are left out.
root=$(pwd)
run-clang-tidy -quiet -p "$build" -j "$(nproc)" \
  "^$root/(app|field|render|simd|platform|tests|bench|tools)/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u >&2
  echo "clang-tidy: findings (whole log in $build/clang-tidy.log)" >&2
  exit 1
}
echo "clang-tidy: no findings"
