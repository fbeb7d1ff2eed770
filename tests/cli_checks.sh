# The checks of the command-line tools' tests, sourced by them. A failed check is named on stdout
# and sets `fail`, which the script ends with.
#   check NAME COMMAND...       runs COMMAND as it is given; its failure fails NAME
#   check_refused TOOL ARGS     TOOL run with ARGS (one string, split at spaces) exits with status 2,
#                               one line on stderr and nothing on stdout; needs `tmp`, a folder of
#                               the script's own
#   lines                       the tool's output that the script keeps in `out`, one line a line
fail=0

check() {
  local name=$1
  shift
  if ! "$@"; then
    echo "FAIL: $name"
    fail=1
  fi
}

check_refused() {
  local tool=$1 args=$2 argv status=0
  read -r -a argv <<<"$args"
  "$tool" "${argv[@]}" >"$tmp/out" 2>"$tmp/err" || status=$?
  check "'$args' exits 2" [ "$status" -eq 2 ]
  check "'$args' one line on stderr" [ "$(wc -l <"$tmp/err")" -eq 1 ]
  check "'$args' nothing on stdout" [ ! -s "$tmp/out" ]
}

lines() { printf '%s\n' "$out"; }
