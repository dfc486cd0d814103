#!/bin/sh
# Redraws the program's pictures into resources/pictures and resources/icons.
# The normal build uses the committed files; run this only after changing draw/main.cpp.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${KOLVARON_DRAW_BUILD:-${TMPDIR:-/tmp}/kolvaron-draw-pictures}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

cmake -S "$here/draw" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$here/pictures" "$here/icons"
"$build/draw-pictures" "$here/pictures" "$here/icons" "$scratch"

# Qt writes no GIF. A fixed grey palette keeps the file identical from run to run; white is
# the transparent colour, so the window's background shows through the letters' insides.
/usr/bin/convert "$scratch/P8.png" -colorspace Gray -depth 8 -colors 32 -type Palette \
    -transparent-color white -transparent white +set date:create +set date:modify -strip "$here/pictures/P8.gif"
