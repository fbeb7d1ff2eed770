#!/usr/bin/env bash
# Quorvane.scr as Windows will load it: a GUI program that imports nothing but Windows' own
# DLLs, with its application manifest (resource type RT_MANIFEST, id 1) declaring per-monitor DPI
# awareness, the older dpiAware entry included, and no compatibility section (with one naming
# Windows 8 or later, Windows would stop emulating the 16-bit display mode for it).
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

# The resource tree as objdump prints it: types three spaces in, their names five.
manifest_ids=$(awk '
  /^[0-9a-f]+   Entry: ID: / { type = $4 }
  /^[0-9a-f]+     Entry: ID: / && type == "0x000018," { sub(",", "", $4); print $4 }' \
  <<<"$headers")
echo "manifest resources: ${manifest_ids:-none}"
[ "$manifest_ids" = 0x000001 ] || { echo "FAIL: not one manifest, with id 1"; status=1; }

# Resources are stored as they are: the manifest's text is in the file.
manifest=$(LC_ALL=C sed -n '/<assembly /,/<\/assembly>/p' "$scr" | tr -d '\0')
[ -n "$manifest" ] || { echo "FAIL: no manifest text"; status=1; }
grep -Eq '<dpiAwareness [^>]*>PerMonitorV2[,<]' <<<"$manifest" ||
  { echo "FAIL: no per-monitor v2 DPI awareness"; status=1; }
grep -Eq '<dpiAware [^>]*>true(/pm)?<' <<<"$manifest" ||
  { echo "FAIL: no dpiAware fallback"; status=1; }
if grep -Eqi 'compatibility|supportedOS' <<<"$manifest"; then
  echo "FAIL: the manifest has a compatibility section"
  status=1
fi
exit "$status"
