#!/usr/bin/env bash
# Sets up, builds (Release, no tests) and packages Kolvaron: dist/kolvaron_<version>_<arch>.deb.
# Its own build folder, so a package built as root leaves scripts/start.sh's build alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVARON_BUILD_TESTS=OFF
cmake --build build-package
rm -rf build-package/cpack
cpack -G DEB --config build-package/CPackConfig.cmake -B build-package/cpack
mkdir -p dist
debs=(build-package/cpack/kolvaron_*.deb)
cp "${debs[@]}" dist/
deb="dist/$(basename "${debs[0]}")"
if [[ $(id -u) -eq 0 ]]; then install=(apt-get); else install=(sudo apt-get); fi
echo
echo "Built $deb. Install it with:"
echo "    ${install[*]} install ./$deb"
