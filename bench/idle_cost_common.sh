# What bench/idle-cost and bench/idle-cost-wayland share: reading a process's processor time and
# printing figures. Sourced after tests/e2e/e2e_common.sh (running). What a script sets first:
#   cpu_seconds    the seconds a measurement lasts (percent)
#
#   cpu_time PID           run time in nanoseconds of the process so far; fails once it has ended
#   percent NANOSECONDS    that run time over cpu_seconds as % of one core
#   ratio A B              A / B
#   median FORMAT VALUE... the median of the values, printed with FORMAT

# Run time in nanoseconds of process $1, summed over its threads (the scheduler's own account;
# the user and system times in /proc/PID/stat come in 10 ms ticks, a twentieth of the target).
# Kernels without scheduler statistics only have the ticks. Printed with %.0f: mawk's %d stops at
# 2^31 - 1, 2.1 s, which a peer at 4K passes within seconds. Fails once the process has ended.
cpu_time() {
  running "$1" || return 1
  if [ -r "/proc/$1/schedstat" ]; then
    cat /proc/"$1"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f\n", ns }'
  else
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f\n", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat"
  fi
}

percent() { awk -v t="$1" -v s="$cpu_seconds" 'BEGIN { printf "%.2f", t / 1e7 / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

median() {
  local format=$1
  shift
  printf '%s\n' "$@" | sort -g | awk -v format="$format" '{ v[NR] = $1 }
    END { printf format, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
