#!/bin/bash
# The cost of one `kolvaron-cli` call (start, regional settings, one calculation, one answer)
# against a plain C++ program that prints one line (bench/one_line.cpp): each program is started
# many times in a row, in turns with the other, so that a busy machine slows both alike. Prints
# the median time per call of each and the ratio. The start of a shell loop is in both figures
# alike; with `perf stat -r` or `/usr/bin/time` on single calls the same ratio shows, more noisily.
# Usage: bench/cli-start.sh [cli] [floor] [calls per round] [rounds]
set -euo pipefail

cli=${1:-build-bench/app/kolvaron-cli}
floor=${2:-build-bench/bench/kolvaron_one_line}
calls=${3:-300}
rounds=${4:-9}
for program in "$cli" "$floor"; do
    [[ -x $program ]] || { echo "cli-start: $program not found (build with -DKOLVARON_BUILD_BENCH=ON first)" >&2; exit 2; }
done
# The script's own figures in C (bash writes EPOCHREALTIME with the locale's decimal separator);
# the programs get the regional settings of a German user, from the environment as usual.
export LC_ALL=C
unset LC_NUMERIC

per_call() {  # wall time of one call of "$@", from $calls calls in a row
    local start=$EPOCHREALTIME
    for ((k = 0; k < calls; k++)); do LC_ALL= LANG=de_DE.UTF-8 "$@" > /dev/null; done
    awk -v a="$start" -v b="$EPOCHREALTIME" -v n="$calls" 'BEGIN {printf "%.7f", (b - a) / n}'
}
median() { LC_ALL=C sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

[[ $(LC_ALL= LANG=de_DE.UTF-8 "$cli" 1000 200 8 7 | head -n 1) == "Mischung: 12 %" ]] || { echo "cli-start: $cli gave a wrong answer" >&2; exit 1; }
cli_times=() floor_times=()
for ((i = 0; i < rounds; i++)); do
    if ((i % 2 == 0)); then
        cli_times+=("$(per_call "$cli" 1000 200 8 7)"); floor_times+=("$(per_call "$floor")")
    else
        floor_times+=("$(per_call "$floor")"); cli_times+=("$(per_call "$cli" 1000 200 8 7)")
    fi
done
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
floor_median=$(printf '%s\n' "${floor_times[@]}" | median)
awk -v c="$cli_median" -v f="$floor_median" -v r="$rounds" -v n="$calls" 'BEGIN {
    printf "kolvaron-cli 1000 200 8 7: %.3f ms a call (median of %d rounds of %d)\n", c * 1000, r, n
    printf "one-line C++ program:      %.3f ms a call\n", f * 1000
    printf "one kolvaron-cli call takes %.2f times as long as the one-line program\n", c / f
}'
