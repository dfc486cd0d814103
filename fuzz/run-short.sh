#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one briefly on a copy of
# its seed corpus (fuzz/corpus/<target>/ stays untouched); fails on any crash, sanitizer report
# or property violation. The inputs that broke a target are kept in build-fuzz/findings/.
#
# Longer runs, e.g. an hour per target on 4 cores, keeping the grown corpus in build-fuzz:
#   FUZZ_SECONDS=3600 FUZZ_JOBS=4 fuzz/run-short.sh
# or by hand, for one target:
#   build-fuzz/fuzz/fuzz_number_text -max_total_time=3600 -jobs=4 -workers=4 \
#       build-fuzz/corpus/fuzz_number_text fuzz/corpus/fuzz_number_text
# Replay one input:  build-fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-1}
build=${FUZZ_BUILD_DIR:-build-fuzz}
targets=(fuzz_number_text fuzz_number_text_structured fuzz_check_inputs fuzz_calculate_refill
         fuzz_format_number fuzz_pflegebuch_reader)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER="${FUZZ_CXX:-clang++}" \
      -DKOLVARON_FUZZ=ON -DKOLVARON_WERROR=ON -DKOLVARON_BUILD_GUI=OFF -DKOLVARON_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target kolvaron_fuzz_all -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# A care record needs more than a number text: its smallest valid document is some 250 bytes.
declare -A target_max_len=([fuzz_pflegebuch_reader]=4096)

failed=()
for target in "${targets[@]}"; do
    max_len=${target_max_len[$target]:-${FUZZ_MAX_LEN:-256}}
    corpus="$work/$target"
    cp -r "fuzz/corpus/$target" "$corpus"
    log="$work/$target.log"
    status=0
    if ((jobs > 1)); then
        "$build/fuzz/$target" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
            -max_len="$max_len" -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus" >"$log" 2>&1 \
            || status=$?
        cat fuzz-*.log >>"$log" 2>/dev/null && rm -f fuzz-*.log
    else
        "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$max_len" -artifact_prefix="$findings/$target-" \
            -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
    fi
    runs=$(grep -ho 'stat::number_of_executed_units: *[0-9]*' "$log" | awk '{s += $2} END {print s + 0}')
    if ((status != 0)) || grep -q -e '^==[0-9]*==ERROR' -e 'runtime error:' -e 'property violated' "$log"; then
        echo "FAIL  $target after $runs executions (exit $status):"
        grep -A 12 -e 'property violated' -e '^==[0-9]*==ERROR' -e 'runtime error:' "$log" | head -40
        failed+=("$target")
    else
        printf 'ok    %-30s %10d executions in %ss, %s corpus inputs\n' "$target" "$runs" "$seconds" \
            "$(find "$corpus" -type f | wc -l)"
    fi
done

if ((${#failed[@]})); then
    echo "fuzzing failed: ${failed[*]} (inputs in $findings/)"
    exit 1
fi
