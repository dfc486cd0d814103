#!/usr/bin/env bash
# Installs what a command needs on Debian 12, nothing more:
#   setup.sh            building and running the program (scripts/start.sh)
#   setup.sh --test     and the tests (scripts/test.sh): test libraries, virtual display,
#                       accessibility bus, print spooler, PDF tools, fuzzer, package checks
#   setup.sh --package  and the Debian package (scripts/package.sh)
# Runs apt-get as root, through sudo when started as an ordinary user.
set -euo pipefail

# Building: compiler, CMake, Qt; libxkbcommon-dev only so that Qt's CMake files find the XKB
# they look for. Running: Tahoma and Qt's German dialog texts.
build=(cmake ninja-build g++ pkg-config qt6-base-dev libxkbcommon-dev
       fonts-wine qt6-translations-l10n)
test=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
      xvfb xdotool x11-utils imagemagick xdg-utils strace
      dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
      cups printer-driver-cups-pdf poppler-utils
      appstream desktop-file-utils dpkg-dev file lintian)
# CPack takes the package's Depends from dpkg-shlibdeps, which needs file to find the programs.
package=(dpkg-dev file)

case "${1:-}" in
    "") packages=("${build[@]}") ;;
    --test) packages=("${build[@]}" "${test[@]}") ;;
    --package) packages=("${build[@]}" "${package[@]}") ;;
    *)
        echo "usage: $0 [--test | --package]" >&2
        exit 64
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "These packages are missing: ${missing[*]}" >&2
        echo "Installing them needs root and there is no sudo here. Run once as root:" >&2
        echo "    su -c 'bash scripts/setup.sh${1:+ $1}'" >&2
        echo "then this command again as yourself." >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
