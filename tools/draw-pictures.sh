#!/bin/sh
# Redraws the program's pictures into resources/pictures and resources/icons.
# The normal build uses the committed files; run this only after changing draw-pictures/main.cpp.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
resources=$(dirname "$here")/resources
build=${KOLVARON_DRAW_BUILD:-${TMPDIR:-/tmp}/kolvaron-draw-pictures}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM

cmake -S "$here/draw-pictures" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
mkdir -p "$resources/pictures" "$resources/icons"
"$build/draw-pictures" "$resources/pictures" "$resources/icons" "$scratch"

# The logo's thin orange lines need every pixel's colour (4:4:4, no chroma subsampling), which
# Qt's JPEG writer does not offer; quality as the other photos.
/usr/bin/convert "$scratch/P2.png" -quality 92 -sampling-factor 1x1 \
    +set date:create +set date:modify -strip "$resources/pictures/P2.jpg"

# Qt writes no GIF. A fixed grey palette keeps the file identical from run to run; white is
# the transparent colour, so the window's background shows through the letters' insides.
/usr/bin/convert "$scratch/P8.png" -colorspace Gray -depth 8 -colors 32 -type Palette \
    -transparent-color white -transparent white +set date:create +set date:modify -strip "$resources/pictures/P8.gif"
