#!/bin/bash
# Builds the benchmarks in build-bench (Release, -DKOLVARON_BUILD_BENCH=ON) and runs them all:
# core calculation, window commands offscreen, cli batch throughput, start-up against a bare window.
# Usage: bench/run-all.sh   (from anywhere; needs libbenchmark-dev, xvfb, xdotool)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-bench
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVARON_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

echo "== machine: $(nproc) processors, $(uname -r)"
echo "== core: one calculation (read four texts, six steps, format all results) and the input check"
"$build/bench/kolvaron_core_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 \
    | grep -E '^(Benchmark|OneCalculation|InputCheck).*(median|Time)'
if [[ -x $build/bench/kolvaron_form1_bench ]]; then
    echo "== calculator window offscreen: click to painted result"
    "$build/bench/kolvaron_form1_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>&1 \
        | grep -E '^(Benchmark|Berechnen|Auswertung|HandlerOnly).*(median|Time)'
fi
echo "== command-line tool"
"$root/bench/cli-start.sh" "$build/app/kolvaron-cli" "$build/bench/kolvaron_one_line"
"$root/bench/cli-batch.sh" "$build/app/kolvaron-cli" "$build/bench/kolvaron_cli_floor" 1000000 5
echo "== command-line tool: a care record of 100 machines with 260 checks each"
"$root/bench/cli-pflegebuch.sh" "$build/app/kolvaron-cli" "$build/bench/kolvaron_pflegebuch_gen"
echo "== command-line tool: the refill plan on out-of-range lines"
for kind in near mixed far; do
    "$root/bench/cli-plan.sh" "$build/app/kolvaron-cli" 1000000 5 "$kind"
done
if [[ -x $build/app/kolvaron ]]; then
    echo "== desktop program under Xvfb"
    /usr/bin/python3 "$root/bench/startup.py" --runs 9 --kolvaron "$build/app/kolvaron" \
        --bare "$build/bench/kolvaron_bare_window"
fi
if [[ -f $root/build-web/site/index.html ]]; then
    echo "== browser version in headless Chromium (after scripts/web.sh --build)"
    /usr/bin/python3 "$root/bench/web.py" --runs 21
    echo "== the care record in the browser: 100 machines × 260 checks on a phone's emulation"
    /usr/bin/python3 "$root/bench/web-pflegebuch.py" --runs 9
fi
