#!/usr/bin/env bash
# Checks that built executables carry the hardening the build asks for.
#   ELF (Linux): position-independent, full RELRO with immediate binding, no executable stack,
#                stack protector and _FORTIFY_SOURCE checks linked in.
#   PE (Windows): ASLR (dynamic base, high-entropy VA) and DEP (NX compatible).
# Prints one line per file and exits non-zero if anything is missing.
set -u
status=0
for file in "$@"; do
  missing=()
  if head -c 4 "$file" | grep -q $'\x7fELF'; then
    readelf -hW "$file" | grep -q 'Type:.*DYN' || missing+=("PIE")
    readelf -dW "$file" | grep -q 'FLAGS_1.*PIE' || missing+=("PIE flag")
    readelf -lW "$file" | grep -q 'GNU_RELRO' || missing+=("RELRO")
    readelf -dW "$file" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || missing+=("immediate binding")
    readelf -lW "$file" | grep -q 'GNU_STACK.*RW ' || missing+=("non-executable stack")
    symbols=$(readelf --dyn-syms -W "$file")
    grep -q '__stack_chk_fail' <<<"$symbols" || missing+=("stack protector")
    grep -Eq '__[a-z]+_chk' <<<"$symbols" || missing+=("_FORTIFY_SOURCE")
  elif head -c 2 "$file" | grep -q 'MZ'; then
    objdump=$(command -v x86_64-w64-mingw32-objdump || echo objdump)
    characteristics=$("$objdump" -p "$file" | sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p')
    grep -q 'HIGH_ENTROPY_VA' <<<"$characteristics" || missing+=("high-entropy ASLR")
    grep -q 'DYNAMIC_BASE' <<<"$characteristics" || missing+=("ASLR (dynamic base)")
    grep -q 'NX_COMPAT' <<<"$characteristics" || missing+=("DEP (NX compatible)")
  else
    missing+=("not an executable")
  fi
  if [ ${#missing[@]} -eq 0 ]; then
    echo "hardened: $file"
  else
    echo "NOT hardened: $file: missing ${missing[*]}"
    status=1
  fi
done
exit $status
