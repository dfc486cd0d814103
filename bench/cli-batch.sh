#!/bin/bash
# Throughput of `kolvaron-cli --batch`: 100 000 generated German input lines (a mix of normal,
# out-of-range, overflow and bad lines) piped through the tool; prints lines/second and seconds.
# Usage: bench/cli-batch.sh [path/to/kolvaron-cli] [lines] [runs]
set -euo pipefail

cli=${1:-build-bench/app/kolvaron-cli}
lines=${2:-100000}
runs=${3:-5}
[[ -x $cli ]] || { echo "cli-batch: $cli not found (build with -DKOLVARON_BUILD_BENCH=ON first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Deterministic input: the same file on every machine, so figures compare.
awk -v n="$lines" 'BEGIN {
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
}' > "$work/input.tsv"

# One warm-up run, also to check the output has one line per input line.
"$cli" --locale de_DE --batch < "$work/input.tsv" > "$work/out.jsonl"
got=$(wc -l < "$work/out.jsonl")
[[ $got -eq $lines ]] || { echo "cli-batch: $got output lines for $lines input lines" >&2; exit 1; }

times=()
for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    "$cli" --locale de_DE --batch < "$work/input.tsv" > /dev/null
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.6f", b - a}')")
done
median=$(printf '%s\n' "${times[@]}" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}')
awk -v n="$lines" -v r="$runs" -v t="$median" \
    'BEGIN {printf "kolvaron-cli --batch: %d lines, median of %d runs %.3f s, %.0f lines/s\n", n, r, t, n / t}'
