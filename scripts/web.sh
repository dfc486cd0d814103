#!/usr/bin/env bash
# The browser version of Kolvaron: sets up what it needs, builds into build-web/ and
#   web.sh           serves it at http://127.0.0.1:8470/ (loopback only; Ctrl+C stops it)
#   web.sh --build   only builds (build-web/site is the folder a web server serves)
#   web.sh --dist    writes dist/kolvaron-web-<version>.zip: one folder, index.html at its root
#   web.sh --test    runs the tests in Debian's Chromium against build-test's kolvaron-cli
#                    (scripts/test.sh builds that first)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-serve}
case "$mode" in
    serve | --build | --dist) scripts/setup.sh --web ;;
    --test) scripts/setup.sh --web-test ;;
    *)
        echo "usage: $0 [--build | --dist | --test]" >&2
        exit 64
        ;;
esac

# emscripten's JavaScript optimiser needs acorn, which Debian keeps outside node's own path.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's Python, where the test packages are; a python3 of its own may come first on PATH.
python=/usr/bin/python3
werror=()
if [[ "$mode" == --test ]]; then werror=(-DKOLVARON_WERROR=ON); fi

emcmake cmake -S web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DPython3_EXECUTABLE="$python" "${werror[@]}" >/dev/null
cmake --build build-web
site=build-web/site
version=$(sed -n 's/^project(Kolvaron VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

case "$mode" in
    serve)
        # serve.py prints the address once it listens.
        exec "$python" web/serve.py "$site" --port 8470
        ;;
    --build) ;;
    --dist)
        mkdir -p dist
        zip=dist/kolvaron-web-$version.zip
        # Dated with the build (see dist.py), so that servers see a new version as changed.
        "$python" web/dist.py "$site" "$zip" "kolvaron-web-$version"
        echo "$zip"
        ;;
    --test)
        exec "$python" tests/web/run.py
        ;;
esac
