#!/bin/bash
# What the refill plan costs in `kolvaron-cli --batch`: generated German lines whose mix lies
# outside 0.5 to 15 % (half below, half above, tanks and amounts varied, none overflowing), run
# with and without --plan in turns on the same file so that a busy machine slows both alike.
# Prints the median time of each and the ratio (the aim: --plan within 2 times --batch).
# Usage: bench/cli-plan.sh [cli] [lines] [runs]
set -euo pipefail

cli=${1:-build-bench/app/kolvaron-cli}
lines=${2:-1000000}
runs=${3:-5}
[[ -x $cli ]] || { echo "cli-plan: $cli not found (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Deterministic input. Below the range: a target under the measured concentration; above: a
# target well over it with a small refill.
awk -v n="$lines" 'BEGIN {
    srand(42)
    for (i = 0; i < n; i++) {
        v = 1000 + int(rand() * 4000); r = 5 + int(rand() * 95)
        if (i % 2 == 0) {
            s = 3 + int(rand() * 5); printf "%d\t%d,%d\t%d\t%d,%d\n", v, r, i % 10, s, s + 1, i % 10
        } else {
            ist = 2 + int(rand() * 4); printf "%d\t%d\t%d,%d\t%d\n", v, r, ist + 3, i % 10, ist
        }
    }
}' > "$work/input.tsv"

# Check that the lines are what they claim: every answer out of range, none an overflow.
"$cli" --locale de_DE --batch < "$work/input.tsv" > "$work/out.jsonl"
in_range=$(grep -c '"InRange"' "$work/out.jsonl" || true)
overflow=$(grep -c '"Ueberlauf":true' "$work/out.jsonl" || true)
[[ $in_range -eq 0 && $overflow -eq 0 ]] ||
    { echo "cli-plan: $in_range lines in range, $overflow overflowing" >&2; exit 1; }
"$cli" --locale de_DE --batch --plan < "$work/input.tsv" > "$work/plan.jsonl"
[[ $(wc -l < "$work/plan.jsonl") -eq $lines ]] || { echo "cli-plan: lines lost" >&2; exit 1; }

seconds() {  # wall time of one run with the options given
    local start=$EPOCHREALTIME
    "$cli" --locale de_DE --batch "$@" < "$work/input.tsv" > /dev/null
    awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.6f", b - a}'
}
median() { sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

plain=() planned=()
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        plain+=("$(seconds)"); planned+=("$(seconds --plan)")
    else
        planned+=("$(seconds --plan)"); plain+=("$(seconds)")
    fi
done
p=$(printf '%s\n' "${plain[@]}" | median)
q=$(printf '%s\n' "${planned[@]}" | median)
rounds=$(grep -o '"Konzentration":' "$work/plan.jsonl" | wc -l)
drains=$(grep -c '"Ablassen":{' "$work/plan.jsonl" || true)
awk -v n="$lines" -v r="$runs" -v p="$p" -v q="$q" -v rounds="$rounds" -v drains="$drains" 'BEGIN {
    printf "--batch:        %d out-of-range lines, median of %d runs %.3f s\n", n, r, p
    printf "--batch --plan: %d out-of-range lines, median of %d runs %.3f s (%.1f rounds a line, %d drains)\n", n, r, q, rounds / n, drains
    printf "--plan takes %.2f times as long\n", q / p
}'
