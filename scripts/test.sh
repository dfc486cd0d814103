#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, window (offscreen) and end-to-end (Xvfb, CUPS,
# accessibility bus) tests; then the Windows build and its packages, tested under Wine against
# this Linux build (the first run builds Qt for Windows, later runs take it from the cache).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --test
jobs=$(nproc)

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLVARON_WERROR=ON
cmake --build build-test -j "$jobs"
ctest --test-dir build-test --output-on-failure -j "$jobs" --timeout 600
scripts/web.sh --test

scripts/windows.sh --test

# The same tests once more under AddressSanitizer and UBSan, then a short run of every fuzzer.
scripts/sanitize.sh
fuzz/run-short.sh
