#!/usr/bin/env bash
# Checks that Windows programs hold AVX2 code but no aligned 32-byte vector move: GCC for Win64
# cannot align its stack to 32 bytes, so such a move on a spilled value could fault. The build
# assembles aligned moves as unaligned ones (cmake/mingw-w64-x86_64.cmake); this proves it on the
# disassembly. Usage: check-vector-moves.sh OBJDUMP PROGRAM...
set -euo pipefail
objdump=$1
shift
status=0
for file in "$@"; do
  listing=$("$objdump" -d --no-show-raw-insn "$file")
  ymm=$(grep -c '%ymm' <<<"$listing" || true)
  aligned=$(grep -E '\bv?mov(dqa|dqa32|dqa64|aps|apd|ntdq|ntdqa|ntps|ntpd)\b[^#]*%ymm' <<<"$listing" ||
    true)
  if [ "$ymm" -eq 0 ]; then
    echo "$file: no AVX2 code found"
    status=1
  elif [ -n "$aligned" ]; then
    echo "$file: aligned 32-byte moves:"
    head -n 20 <<<"$aligned"
    status=1
  else
    echo "$file: $ymm instructions on 32-byte registers, none an aligned move"
  fi
done
exit $status
