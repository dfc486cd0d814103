#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer (GCC) in
# build-asan and runs every test there, the end-to-end ones included. Fails on a failing test
# and on any sanitizer report of any process, also of a program that a test started itself.
# Qt itself is not instrumented; scripts/lsan.supp lists the leaks inside its platform libraries.
# Arguments go to ctest, e.g. scripts/sanitize.sh -LE e2e to leave out the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${SANITIZE_BUILD_DIR:-build-asan}
jobs=$(nproc)

# Reports go to files as well as failing the process, so a report of the program under an
# end-to-end test (whose output the harness keeps to itself) still fails this run.
logs="$root/$build/sanitizer-logs"
rm -rf "$logs"
mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:log_path=$logs/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"

start=$SECONDS
compiler=()
if [[ -n "${SANITIZE_CXX:-}" ]]; then
    compiler=(-DCMAKE_CXX_COMPILER="$SANITIZE_CXX")  # only on a fresh folder: it resets the cache
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOLVARON_SANITIZE=ON -DKOLVARON_WERROR=ON "${compiler[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
built=$SECONDS

status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 "$@" || status=$?

# LeakSanitizer's own tracer now and then crashes while it stops a process's threads at exit
# ("Tracer caught signal 11 ... LeakSanitizer has encountered a fatal error"): a fault of the
# sanitizer runtime, not a finding, which fails whichever program it hits. Where that is all the
# logs hold, the failed tests run once more; any real report, then or before, still fails.
tool_failure_only() {
    compgen -G "$logs/*" >/dev/null || return 1
    for report in "$logs"/*; do
        grep -q "LeakSanitizer has encountered a fatal error" "$report" || return 1
        if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer: detected)|runtime error" "$report"; then
            return 1
        fi
    done
}
if ((status != 0)) && tool_failure_only; then
    echo "LeakSanitizer's tracer failed (not a finding); running the failed tests again:"
    for report in "$logs"/*; do
        echo "--- $report"
        cat "$report"
    done
    rm -f "$logs"/*
    status=0
    ctest --test-dir "$build" --output-on-failure --timeout 600 --rerun-failed || status=$?
fi
echo "sanitizer run: build $((built - start)) s, tests $((SECONDS - built)) s"

if compgen -G "$logs/*" >/dev/null; then
    echo "sanitizer reports:"
    for report in "$logs"/*; do
        echo "--- $report"
        head -n 60 "$report"
    done
    status=1
fi
exit "$status"
