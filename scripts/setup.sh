#!/usr/bin/env bash
# Installs what Kolvaron needs on Debian 12: the build tools and Qt, and with --test also the
# tools the tests drive (virtual display, accessibility bus, print spooler, PDF tools, fuzzer).
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n fonts-wine
          googletest libgtest-dev libgmock-dev)
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool x11-utils imagemagick xdg-utils strace openbox xfwm4
               dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
               cups printer-driver-cups-pdf poppler-utils
               appstream desktop-file-utils dpkg-dev file)
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
