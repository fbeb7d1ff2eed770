#!/usr/bin/env bash
# Quorvane.scr as Windows will load it: a GUI program that imports nothing but Windows' own
# DLLs and carries no application manifest (with a Windows 8 compatibility manifest, Windows
# would stop emulating the 16-bit display mode for it).
# Usage: check_scr.sh OBJDUMP Quorvane.scr
set -euo pipefail
objdump=$1
scr=$2
headers=$("$objdump" -p "$scr")

windows_dlls="advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll winmm.dll"
status=0
dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
echo "imports: $(tr '\n' ' ' <<<"$dlls")"
for dll in $dlls; do
  [[ " $windows_dlls " == *" $dll "* ]] || { echo "FAIL: imports $dll"; status=1; }
done
grep -q "Subsystem.*Windows GUI" <<<"$headers" || { echo "FAIL: not a GUI program"; status=1; }
grep -Eq "Resource Directory \[\.rsrc\]" <<<"$headers" || { echo "FAIL: no resources"; status=1; }
if grep -aq "urn:schemas-microsoft-com:asm.v1" "$scr"; then
  echo "FAIL: carries an application manifest"
  status=1
fi
exit "$status"
