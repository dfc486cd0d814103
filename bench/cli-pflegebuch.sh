#!/bin/bash
# kolvaron-cli --pflegebuch on a generated care record: the median wall time of RUNS calls on one
# processor, and the peak memory against the file's size; then a file of about 100 MB, which is
# refused before it is read.
# Usage: bench/cli-pflegebuch.sh CLI GENERATOR [MACHINES CHECKS RUNS]   (defaults 100 260 21)
set -euo pipefail
cli=$1 gen=$2 machines=${3:-100} checks=${4:-260} runs=${5:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/pflegebuch.json
"$gen" "$machines" "$checks" >"$file"
size=$(stat -c %s "$file")
cpu=$(($(nproc) - 1))
times=() peak=0
for ((i = 0; i < runs; i++)); do
    # Status 4 says there are findings to act on, as there are in this file.
    start=$EPOCHREALTIME
    taskset -c "$cpu" "$cli" --pflegebuch "$file" --stichtag 2027-01-04 >/dev/null || true
    end=$EPOCHREALTIME
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')")
    # GNU time's peak resident set in kB.
    /usr/bin/time -o "$work/time" -f "%M" "$cli" --pflegebuch "$file" --stichtag 2027-01-04 \
        >/dev/null || true
    kb=$(tail -1 "$work/time")
    if ((kb > peak)); then peak=$kb; fi
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "pflegebuch: $machines machines x $checks checks, $size bytes: median ${median}s of $runs runs on one processor (target 0.150 s)"
awk -v kb="$peak" -v size="$size" \
    'BEGIN { printf "pflegebuch: peak memory %.1f MB = %.2f x the file (target 4)\n", kb / 1000, kb * 1024 / size }'

# About 100 MB: 2200 checks per machine.
"$gen" "$machines" 2200 >"$file"
size=$(stat -c %s "$file")
status=0
/usr/bin/time -o "$work/time" -f "%e %M" "$cli" --pflegebuch "$file" >/dev/null 2>"$work/err" ||
    status=$?
out=$(tail -1 "$work/time")
echo "pflegebuch: $size bytes refused with status $status in ${out% *}s, peak ${out#* } kB: $(cat "$work/err")"
