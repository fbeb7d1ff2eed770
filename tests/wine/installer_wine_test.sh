#!/usr/bin/env bash
# The Windows installer (dist/Quorvane-<version>-setup.exe) under Wine, each case in a fresh
# Wine prefix and Xvfb server (see wine_session.sh). Usage:
#   installer_wine_test.sh CASE SETUP.exe ZIP
# ZIP is the Windows zip of the same build: the installed files must be the ones it holds.
#   user       silent per-user install: every file and registry value; the saver started as
#              SCRNSAVE.EXE names it and ended by a key; while it runs an install is refused and
#              changes nothing; installing again, over a folder with spaces, and a newer version
#              leave one entry and one copy; an older version over the newer one and an install
#              folder that cannot be written are refused and change nothing; after the user picked
#              another saver, the quiet uninstall keeps it and leaves nothing behind
#   everyone   silent install for every user (/ALLUSERS): Program Files, System32 and the
#              machine's entry; the quiet uninstall clears SCRNSAVE.EXE and leaves nothing behind
#   pages      the interactive installer page by page with its defaults (a screenshot of each
#              page in the session folder), "Try it now" starting the saver, then the
#              interactive uninstaller
# FRAME_WATCH in the environment names frame_watch, built for the build machine.
set -euo pipefail
case_name=$1
setup=$(realpath "$2")
zip=$(realpath "$3")
source "$(dirname "$0")/wine_session.sh"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

version=$(sed -n 's/^Quorvane-\(.*\)-setup\.exe$/\1/p' <<<"$(basename "$setup")")
[ -n "$version" ] || fail "no version in the installer's name: $setup"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane'
machine_uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane'
desktop_key='HKCU\Control Panel\Desktop'

# The values of a registry key into REG (name -> data); fails if the key does not exist.
declare -A REG
read_key() {
  local output name type data
  REG=()
  output=$("$WINE" reg query "$1" 2>/dev/null | tr -d '\r') || return 1
  while IFS= read -r line; do
    [[ $line =~ ^\ \ \ \ (.+)\ \ \ \ (REG_[A-Z_]+)\ \ \ \ (.*)$ ]] || continue
    name=${BASH_REMATCH[1]} type=${BASH_REMATCH[2]} data=${BASH_REMATCH[3]}
    REG[$name]=$data
    [ "$type" != REG_DWORD ] || REG[$name]=$((data))
  done <<<"$output"
}

key_exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }

# Fails unless value NAME of the key last read is DATA (or, with no DATA given, is absent).
expect_value() {
  local name=$1
  if [ $# -eq 1 ]; then
    [ -z "${REG[$name]+set}" ] || fail "$name is set: ${REG[$name]}"
  else
    [ "${REG[$name]-<absent>}" = "$2" ] || fail "$name is '${REG[$name]-<absent>}', not '$2'"
  fi
}

unix_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# Runs the installer (or any program) and fails unless it ends with STATUS.
expect_status() {
  local expected=$1 status=0
  shift
  timeout 120 "$WINE" "$@" >>"$work/setup.log" 2>&1 || status=$?
  echo "$(basename "$1") ${*:2}: status $status"
  [ "$status" = "$expected" ] || fail "'$*' ended with status $status, not $expected"
}

# Runs a Windows command line as it is written, through a batch file: Wine would quote an
# argument with spaces, and an installer takes /D= only unquoted. Prints the status.
run_command_line() {
  local batch="$work/command.bat" status=0
  printf '@%s\r\n@exit %%ERRORLEVEL%%\r\n' "$1" >"$batch"
  timeout 120 "$WINE" cmd /c "$(winepath_w "$batch")" >>"$work/setup.log" 2>&1 || status=$?
  echo "$1: status $status"
  echo "$status" >"$work/status"
}

winepath_w() { "$WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# A fresh session, and the files an installed copy holds, as the zip has them (in $expected).
begin() {
  start_session 800x600x24
  expected=$work/expected
  mkdir "$expected"
  (cd "$expected" && cmake -E tar xf "$zip")
}

# Checks a complete install in the Windows folder DIR (entry KEY), its saver named by
# SCRNSAVE.EXE as SAVER (a Windows path, long form); prints what it found.
expect_installed() {
  local key=$1 dir=$2 saver=$3 unix_dir size files
  unix_dir=$(unix_path "$dir")
  [ "$(ls "$unix_dir" | tr '\n' ' ')" = "LICENSE.txt Quorvane.scr Uninstall.exe " ] ||
    fail "the install folder holds: $(ls "$unix_dir" | tr '\n' ' ')"
  cmp -s "$unix_dir/Quorvane.scr" "$expected/Quorvane.scr" || fail "Quorvane.scr is not the zip's"
  cmp -s "$unix_dir/LICENSE.txt" "$expected/LICENSE.txt" || fail "LICENSE.txt is not the zip's"
  cmp -s "$(unix_path "$saver")" "$expected/Quorvane.scr" || fail "$saver is not the zip's saver"

  read_key "$key" || fail "no $key"
  printf '  %s = %s\n' DisplayName "${REG[DisplayName]-}" DisplayVersion "${REG[DisplayVersion]-}" \
    UninstallString "${REG[UninstallString]-}" EstimatedSize "${REG[EstimatedSize]-}"
  expect_value DisplayName "Quorvane Screensaver"
  expect_value DisplayVersion "$version"
  expect_value Publisher "Quorvane"
  expect_value DisplayIcon "$dir\\Quorvane.scr,0"
  expect_value InstallLocation "$dir"
  expect_value UninstallString "\"$dir\\Uninstall.exe\""
  expect_value QuietUninstallString "\"$dir\\Uninstall.exe\" /S"
  expect_value NoModify 1
  expect_value NoRepair 1
  # The files' size in KiB, give or take one for each file (however the installer rounds them).
  read -r size files < <(stat -c '%s %n' "$unix_dir"/* "$(unix_path "$saver")" | sort -u -k2 |
    awk '{ bytes += $1; n++ } END { printf "%d %d\n", bytes / 1024, n }')
  [ "${REG[EstimatedSize]}" -ge $((size - files)) ] &&
    [ "${REG[EstimatedSize]}" -le $((size + files)) ] ||
    fail "EstimatedSize ${REG[EstimatedSize]} KiB for $size KiB in $files files"
  [ "${REG[ScreenSaveActiveBefore]+set}" = set ] || fail "what ScreenSaveActive was is not kept"

  read_key "$desktop_key"
  echo "  SCRNSAVE.EXE = ${REG[SCRNSAVE.EXE]-}, ScreenSaveActive = ${REG[ScreenSaveActive]-}"
  expect_value ScreenSaveActive 1
  [[ ${REG[SCRNSAVE.EXE]-} != *" "* ]] || fail "SCRNSAVE.EXE is not a short path"
  [ "$(unix_path "${REG[SCRNSAVE.EXE]}")" = "$(unix_path "$saver")" ] ||
    fail "SCRNSAVE.EXE names ${REG[SCRNSAVE.EXE]}, not $saver"
}

# What a fresh prefix holds, to compare with after the uninstall. The uninstaller's own copy
# runs from the temporary folder, which Windows empties (on the next start).
snapshot() {
  {
    find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/users/*/Temp" -prune -o -print
    "$WINE" reg export HKCU "$work/hkcu.reg" /y >/dev/null 2>&1
    "$WINE" reg export 'HKLM\Software' "$work/hklm.reg" /y >/dev/null 2>&1
    iconv -f UTF-16 -t UTF-8 "$work/hkcu.reg" "$work/hklm.reg" | tr -d '\r' |
      grep -i 'quorvane\|ScreenSave\|SCRNSAVE' || true
  } | sort >"$1"
}

# Runs the entry's quiet uninstall as Add/Remove Programs does, and waits for its copy in the
# temporary folder (which does the work) to end.
quiet_uninstall() {
  local command program arguments
  read_key "$1" || fail "no $1"
  command=${REG[QuietUninstallString]}
  program=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$command")
  arguments=${command#\""$program"\"}
  # shellcheck disable=SC2086  # the arguments are words
  expect_status 0 "$program" $arguments
  wait_for_uninstaller
}

# The processes of this session's prefix whose command line matches PATTERN (pgrep -f): other
# Wine sessions may run on the same machine.
session_processes() {
  local pid
  for pid in $(pgrep -f "$1"); do
    grep -qzx "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
  return 0
}

wait_for_uninstaller() {
  for _ in $(seq 300); do
    [ -n "$(session_processes '\\~nsu[^\\]*\.tmp\\')" ] || return 0
    sleep 0.1
  done
  fail "the uninstaller still runs after 30 s"
}

# The saver as the system starts it: the command in SCRNSAVE.EXE, with /s.
start_chosen_saver() {
  read_key "$desktop_key"
  saver=${REG[SCRNSAVE.EXE]}
  start_saver /s
  warm_up
}

# The same installer at another version, from the same sources and the zip's files.
build_installer() {
  local out="$work/Quorvane-$1-setup.exe"
  makensis -V2 -WX -DVERSION="$1" -DSCR="$expected/Quorvane.scr" -DLICENSE="$expected/LICENSE.txt" \
    -DICON="$source_dir/platform/win32/quorvane.ico" -DOUTFILE="$out" \
    "$source_dir/packaging/windows/quorvane.nsi" >/dev/null || fail "makensis $1 failed"
  echo "$out"
}

# Fails if anything of the install (files, entry, SCRNSAVE.EXE) differs from the snapshot FILE.
expect_unchanged_since() {
  snapshot "$work/now.txt"
  diff "$1" "$work/now.txt" || fail "changed: $2"
}

# Waits for a visible window whose title matches TITLE (a regular expression): its id in
# PAGE_WINDOW.
wait_for_dialog() {
  PAGE_WINDOW=
  for _ in $(seq 300); do
    PAGE_WINDOW=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$PAGE_WINDOW" ] && return 0
    sleep 0.1
  done
  fail "no window '$1' within 30 s"
}

# A screenshot of the page now shown, as page-N-NAME.png in the session folder; fails if it is
# the same picture as the page before (the key did not turn the page).
page=0
shoot_page() {
  local shot
  page=$((page + 1))
  sleep 1  # the page's controls drawn
  shot="$work/page-$page-$1.png"
  screenshot "$shot"
  echo "page $page: $1 ($shot)"
  if [ -n "${last_shot:-}" ]; then
    [ "$(compare -metric AE "$last_shot" "$shot" null: 2>&1 || true)" != 0 ] ||
      fail "page $page ($1) looks as the page before"
  fi
  last_shot=$shot
}

saver_started() { [ -n "$(session_processes 'Quorvane\.scr"? /s')" ]; }
saver_gone() { ! running "$saver_pid"; }
entry_gone() { ! key_exists "$uninstall_key"; }

case "$case_name" in
  user)
    begin
    snapshot "$work/fresh.txt"
    expect_status 0 "$setup" /S
    read_key "$uninstall_key" || fail "no entry"
    dir=${REG[InstallLocation]}
    [[ $dir == 'C:\users\'*'\AppData\Local\Programs\Quorvane' ]] || fail "installed into $dir"
    expect_installed "$uninstall_key" "$dir" "$dir\\Quorvane.scr"
    ! key_exists "$machine_uninstall_key" || fail "an entry for every user"
    snapshot "$work/installed.txt"

    # While the saver runs: refused, nothing changed; then a key ends it.
    start_chosen_saver
    expect_status 3 "$setup" /S
    expect_unchanged_since "$work/installed.txt" "an install while the saver ran"
    end_with_key

    # Again, the same version; then into a folder with spaces (the 8.3 path in SCRNSAVE.EXE).
    expect_status 0 "$setup" /S
    expect_unchanged_since "$work/installed.txt" "installing the same version again"
    spaced='C:\Quorvane Screen Saver'
    run_command_line "\"$(winepath_w "$setup")\" /S /D=$spaced"
    [ "$(cat "$work/status")" = 0 ] || fail "the install into a folder with spaces failed"
    expect_installed "$uninstall_key" "$spaced" "$spaced\\Quorvane.scr"
    [ ! -e "$(unix_path "$dir")" ] || fail "the former copy in $dir is left"
    start_chosen_saver
    end_with_key
    expect_status 0 "$setup" /S "/D=$dir"

    # A newer version over it: one entry, one copy.
    newer=$(build_installer 99.0.1)
    expect_status 0 "$newer" /S
    read_key "$uninstall_key"
    expect_value DisplayVersion 99.0.1
    copies=$(find "$WINEPREFIX/drive_c" -iname 'quorvane.scr' | wc -l)
    [ "$copies" = 1 ] || fail "$copies copies of Quorvane.scr"
    # Then this older one over the newer: refused, nothing changed.
    snapshot "$work/newer.txt"
    expect_status 4 "$setup" /S
    expect_unchanged_since "$work/newer.txt" "an older version over a newer one"
    # A folder that cannot be written (even by root): refused, the newer install untouched.
    expect_status 5 "$newer" /S '/D=Z:\proc\Quorvane'
    expect_unchanged_since "$work/newer.txt" "an install into a folder that cannot be written"

    # The user picks another saver; the uninstall keeps it and takes everything else.
    expect_status 0 reg add "$desktop_key" /v SCRNSAVE.EXE /d 'C:\windows\system32\other.scr' /f
    quiet_uninstall "$uninstall_key"
    read_key "$desktop_key"
    expect_value SCRNSAVE.EXE 'C:\windows\system32\other.scr'
    expect_value ScreenSaveActive 1
    # The user's choice of saver is theirs to remove.
    expect_status 0 reg delete "$desktop_key" /v SCRNSAVE.EXE /f
    expect_status 0 reg delete "$desktop_key" /v ScreenSaveActive /f
    expect_unchanged_since "$work/fresh.txt" "left after the uninstall"
    ;;
  everyone)
    begin
    snapshot "$work/fresh.txt"
    expect_status 0 "$setup" /S /ALLUSERS
    expect_installed "$machine_uninstall_key" 'C:\Program Files\Quorvane' \
      'C:\windows\system32\Quorvane.scr'
    ! key_exists "$uninstall_key" || fail "an entry for the user alone"
    ! key_exists 'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane' ||
      fail "an entry in the 32-bit view"
    start_chosen_saver
    end_with_key
    quiet_uninstall "$machine_uninstall_key"
    expect_unchanged_since "$work/fresh.txt" "left after the uninstall"
    ;;
  pages)
    begin
    snapshot "$work/fresh.txt"
    "$WINE" "$setup" >"$work/setup.log" 2>&1 &
    setup_pid=$!
    wait_for_dialog "Quorvane Screensaver Setup"
    shoot_page welcome
    xdotool key Return
    shoot_page options  # just for me, and as the screen saver: the defaults
    xdotool key Return
    wait_until "$(now_ms)" 30000 key_exists "$uninstall_key" || fail "no entry within 30 s"
    shoot_page installed
    xdotool key Return
    shoot_page finish
    xdotool key alt+t  # "Try it now"
    shoot_page finish-try-it
    xdotool key Return
    wait_until "$(now_ms)" 30000 saver_started || fail "\"Try it now\" started no saver within 30 s"
    # Not a child of this shell's: no status to wait for.
    saver_pid=$(session_processes 'Quorvane\.scr"? /s' | head -n 1)
    wait_saver_window
    warm_up
    xdotool type q
    wait_until "$(now_ms)" 30000 saver_gone || fail "the saver still runs 30 s after a typed character"
    saver_pid=""
    status=0
    wait "$setup_pid" || status=$?
    [ "$status" = 0 ] || fail "the interactive install ended with status $status"
    read_key "$uninstall_key"
    dir=${REG[InstallLocation]}
    expect_installed "$uninstall_key" "$dir" "$dir\\Quorvane.scr"

    read_key "$uninstall_key"
    uninstaller=${REG[UninstallString]#\"}
    "$WINE" "${uninstaller%\"}" >>"$work/setup.log" 2>&1 || fail "the uninstaller did not start"
    wait_for_dialog "Quorvane Screensaver Uninstall ?"  # NSIS ends the title with a space
    shoot_page uninstall-confirm
    xdotool key Return
    wait_until "$(now_ms)" 30000 entry_gone || fail "the entry is still there after 30 s"
    shoot_page uninstalled
    xdotool key Return
    wait_for_uninstaller
    expect_unchanged_since "$work/fresh.txt" "left after the uninstall"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
