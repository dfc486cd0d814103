#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (mingw-w64) from Debian's qt6-base source package, once, into a
# cache folder outside the clone, and prints that folder. The folder is named by a hash of this
# recipe (its build commands and the toolchain file), so a changed recipe builds anew and an unchanged
# one is reused. Only what Kolvaron and its tests use is built: Core, Gui, Widgets, PrintSupport,
# Test, the Windows platform plugin and the image formats.
#
# The source comes through apt alone, with apt's signature and hash checks, from the same archive
# and keyring the system's own packages come from; the system's apt configuration is not touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
toolchain=$root/cmake/windows/mingw-w64-x86_64.cmake

qt_version=6.4.2
# The build's recipe is what lies between the two recipe marks below, and the toolchain file;
# how the source is fetched does not change what is built.
recipe=$( (sed -n '/^# recipe:begin/,/^# recipe:end/p' "$0"; cat "$toolchain") | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kolvaron
prefix=$cache/qt-$qt_version-mingw64-$recipe

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

work=$cache/qt-build-$recipe
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources"

# A deb-src entry with the address and keyring of the system's Debian archive, whichever
# format its sources are written in; without a keyring of its own apt's trusted keyrings apply.
IFS=$'\t' read -r uri keyring < <(bash "$here/debian-archive.sh" bookworm)
{
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: bookworm"
    echo "Components: main"
    if [[ -n $keyring ]]; then echo "Signed-By: $keyring"; fi
} > "$work/apt/sources/debian-src.sources"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources"
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
             -o APT::Sandbox::User=root)
echo "Qt für Windows: Quellpaket qt6-base holen" >&2
apt-get "${apt_options[@]}" -q update >&2
(cd "$work" && apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$qt_version+dfsg-*" >&2 ||
    apt-get "${apt_options[@]}" -q source --download-only qt6-base >&2)
# dpkg-source checks the .dsc's hashes against the files and applies Debian's patches.
(cd "$work" && dpkg-source --no-check -x qt6-base_"$qt_version"+dfsg-*.dsc src >&2)

echo "Qt für Windows: bauen (auf zwei Kernen etwa 40 Minuten, danach aus dem Zwischenspeicher)" >&2
# recipe:begin
features=(
    # Modules nothing here uses.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
    # Debian's source lacks wintab.h, which the tablet support of the Windows plugin needs.
    -DFEATURE_tabletevent=OFF
    # Widgets and formats the windows never show or read.
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_printpreviewdialog=OFF -DFEATURE_printpreviewwidget=OFF
    -DFEATURE_sessionmanager=OFF
)
cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_GENERATE_SBOM=OFF \
    "${features[@]}" >&2
cmake --build "$work/build" -j "${KOLVARON_JOBS:-$(nproc)}" >&2
cmake --install "$work/build" >&2
# recipe:end
# Where the shipped Qt's source comes from, for the licence texts of the Windows packages.
cp "$work"/qt6-base_*.dsc "$prefix/"
cp "$work/src/LICENSES/LGPL-3.0-only.txt" "$work/src/LICENSES/GPL-3.0-only.txt" "$prefix/"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
