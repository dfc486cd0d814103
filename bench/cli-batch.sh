#!/bin/bash
# Throughput and memory of `kolvaron-cli --batch` against a floor program that does the same
# input and output job without calculating (bench/cli_floor.cpp): generated German input lines
# (a mix of normal, out-of-range, overflow and bad lines), the two programs run in turns on the
# same file so that a busy machine slows both alike. Prints lines/s of each (median of the runs),
# the ratio, and the peak memory of both for a large input and for one line of 40 MB.
# Usage: bench/cli-batch.sh [cli] [floor] [lines] [runs] [lines for the memory run, 0: none]
set -euo pipefail
# The figures in C: under a German LANG bash writes EPOCHREALTIME with a decimal comma, which awk
# would cut at the comma. (The programs are told their region by --locale.)
export LC_ALL=C

cli=${1:-build-bench/app/kolvaron-cli}
floor=${2:-build-bench/bench/kolvaron_cli_floor}
lines=${3:-1000000}
runs=${4:-5}
big=${5:-10000000}
for program in "$cli" "$floor"; do
    [[ -x $program ]] || { echo "cli-batch: $program not found (build with -DKOLVARON_BUILD_BENCH=ON first)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Deterministic input: the same file on every machine, so figures compare.
generate() {
    awk -v n="$1" 'BEGIN {
        srand(42)
        for (i = 0; i < n; i++) {
            k = i % 20
            if (k == 19)      printf "%d\t12x\t5\t4\n", 100 + i % 900          # no number
            else if (k == 18) printf "100\t250,5\t5\t4\n"                      # overflow
            else if (k == 17) printf "800\t40\t4\t6,5\n"                       # below minimum
            else {
                v = 200 + int(rand() * 4800); r = 5 + int(rand() * 150)
                printf "%d.%03d\t%d,%d\t%d,%d\t%d,%d\n", v / 1000, v % 1000, r, i % 10,
                       3 + int(rand() * 6), i % 10, 2 + int(rand() * 4), (i * 7) % 10
            }
        }
    }'
}
generate "$lines" > "$work/input.tsv"

# One warm-up run each, also to check the output has one line per input line.
for program in "$cli" "$floor"; do
    "$program" --locale de_DE --batch < "$work/input.tsv" > "$work/out.jsonl"
    got=$(wc -l < "$work/out.jsonl")
    [[ $got -eq $lines ]] || { echo "cli-batch: $program wrote $got lines for $lines" >&2; exit 1; }
done

seconds() {  # wall time of one run of "$@" on the input
    local start=$EPOCHREALTIME
    "$@" --locale de_DE --batch < "$work/input.tsv" > /dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.6f", b - a}'
}
median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

cli_times=() floor_times=()
for ((i = 0; i < runs; i++)); do
    # Alternate which goes first, so neither always meets a warmer cache.
    if ((i % 2 == 0)); then
        cli_times+=("$(seconds "$cli")"); floor_times+=("$(seconds "$floor")")
    else
        floor_times+=("$(seconds "$floor")"); cli_times+=("$(seconds "$cli")")
    fi
done
cli_median=$(printf '%s\n' "${cli_times[@]}" | median)
floor_median=$(printf '%s\n' "${floor_times[@]}" | median)
awk -v n="$lines" -v r="$runs" -v c="$cli_median" -v f="$floor_median" 'BEGIN {
    printf "kolvaron-cli --batch: %d lines, median of %d runs %.3f s, %.0f lines/s\n", n, r, c, n / c
    printf "floor program:        %d lines, median of %d runs %.3f s, %.0f lines/s\n", n, r, f, n / f
    printf "kolvaron-cli takes %.2f times as long as the floor\n", c / f
}'

peak() {  # peak resident memory in KiB of "$@" reading $1
    local input=$1; shift
    /usr/bin/time -f %M -o "$work/peak" "$@" --locale de_DE --batch < "$input" > /dev/null
    cat "$work/peak"
}

# One line of 40 MB of tabs between two ordinary lines: the line gets its Zeilenfehler and the
# memory stays what it is for short lines.
{
    printf '1000\t200\t8\t7\n'
    head -c 40000000 /dev/zero | tr '\0' '\t'
    printf '\n1000\t200\t8\t7\n'
} > "$work/long.tsv"
echo "peak memory, one 40 MB line: kolvaron-cli $(peak "$work/long.tsv" "$cli") KiB," \
     "floor $(peak "$work/long.tsv" "$floor") KiB"
if ((big > 0)); then
    generate "$big" > "$work/big.tsv"
    echo "peak memory, $big lines: kolvaron-cli $(peak "$work/big.tsv" "$cli") KiB," \
         "floor $(peak "$work/big.tsv" "$floor") KiB"
fi
