#!/bin/bash
# What the refill plan costs in `kolvaron-cli --batch`: generated German lines whose mix lies
# outside 0.5 to 15 % (half below, half above, tanks and amounts varied, none overflowing), run
# with and without --plan in turns on the same file so that a busy machine slows both alike.
# Prints the median time of each and the ratio (the aim: --plan within 3 times --batch on the
# "mixed" lines).
# Usage: bench/cli-plan.sh [cli] [lines] [runs] [near|mixed|far]
set -euo pipefail

cli=${1:-build-bench/app/kolvaron-cli}
lines=${2:-1000000}
runs=${3:-5}
kind=${4:-near}
[[ -x $cli ]] || { echo "cli-plan: $cli not found (build it first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Deterministic candidate lines, kept only where the tool itself answers out of range without an
# overflow. "far": small refills into large tanks, far from the target, so that most plans run
# their full 20 rounds; "near": refills of 5 to 30 % of the tank a few points off the target, as
# a shop floor meets them, reached in a few rounds; "mixed": tanks of 100 to 10 000 L, refills up
# to half the tank, target and measured concentration anywhere from 0.5 to 15 %, each drawn
# evenly, whatever the rounds.
awk -v n="$((lines * 2))" -v kind="$kind" 'BEGIN {
    srand(42)
    for (i = 0; i < n; i++) {
        if (kind == "mixed") {
            v = 100 + int(rand() * 9900); r = 1 + int(rand() * v / 2)
            s = 5 + int(rand() * 146); ist = 5 + int(rand() * 146)
            printf "%d\t%d\t%d,%d\t%d,%d\n", v, r, s / 10, s % 10, ist / 10, ist % 10
            continue
        }
        if (kind == "far") {
            v = 1000 + int(rand() * 4000); r = 5 + int(rand() * 95)
        } else {
            v = 500 + int(rand() * 4500); r = int(v * (0.05 + rand() * 0.25))
        }
        ist = 2 + int(rand() * 6)
        if (i % 2 == 0) {
            s = ist - 1 - int(rand() * (kind == "far" ? 1 : 2)); if (s < 1) s = 1
            printf "%d\t%d,%d\t%d,%d\t%d,%d\n", v, r, i % 10, s, (i * 3) % 10, ist, i % 10
        } else {
            printf "%d\t%d\t%d,%d\t%d\n", v, r, ist + 1 + int(rand() * (kind == "far" ? 4 : 2)), i % 10, ist
        }
    }
}' > "$work/candidates.tsv"
"$cli" --locale de_DE --batch < "$work/candidates.tsv" |
    paste "$work/candidates.tsv" - |
    awk -F '\t' -v n="$lines" '$5 !~ /"InRange"|"Ueberlauf":true|fehler/ && kept < n { print $1 "\t" $2 "\t" $3 "\t" $4; kept++ }' \
        > "$work/input.tsv"
[[ $(wc -l < "$work/input.tsv") -eq $lines ]] ||
    { echo "cli-plan: too few out-of-range candidates" >&2; exit 1; }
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
# Each pair ran back to back: the median of their ratios is steadier on a machine whose speed
# drifts than the ratio of the medians.
pairs=$(for ((i = 0; i < runs; i++)); do
    awk -v a="${plain[i]}" -v b="${planned[i]}" 'BEGIN {printf "%.6f\n", b / a}'
done | median)
rounds=$(grep -o '"Konzentration":' "$work/plan.jsonl" | wc -l)
drains=$(grep -c '"Ablassen":{' "$work/plan.jsonl" || true)
awk -v n="$lines" -v r="$runs" -v p="$p" -v q="$q" -v pairs="$pairs" -v rounds="$rounds" \
    -v drains="$drains" 'BEGIN {
    printf "--batch:        %d out-of-range lines, median of %d runs %.3f s\n", n, r, p
    printf "--batch --plan: %d out-of-range lines, median of %d runs %.3f s (%.1f rounds a line, %d drains)\n", n, r, q, rounds / n, drains
    printf "--plan takes %.2f times as long (median of the %d pairs: %.2f)\n", q / p, r, pairs
}'
