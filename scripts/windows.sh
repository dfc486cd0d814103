#!/usr/bin/env bash
# Builds Kolvaron for 64-bit Windows on this Debian machine (mingw-w64, with a Qt for Windows
# built once from Debian's qt6-base source and cached outside the clone) and writes the two files
# users take away:
#   dist/Kolvaron-<version>-win64.zip         the portable folder
#   dist/Kolvaron-<version>-win64-setup.exe   the installer
# With --test it builds the tests as well and runs them under Wine (ctest in build-windows). The
# end-to-end tests compare the screen with the Linux program's: build that first (test.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
tests=OFF
if [[ "${1:-}" == "--test" ]]; then
    tests=ON
fi

scripts/setup.sh --windows
qt=$(scripts/windows-qt.sh)

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DKOLVARON_BUILD_TESTS=$tests
cmake --build build-windows
mkdir -p dist
(cd build-windows && cpack -D CPACK_OUTPUT_FILE_PREFIX="$PWD/../dist")
ls -l dist/Kolvaron-*-win64*

if [[ $tests == ON ]]; then
    ctest --test-dir build-windows --output-on-failure -j "$(nproc)" --timeout 900
fi
