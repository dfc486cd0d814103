#!/usr/bin/env bash
# Installs what Kolvaron needs on Debian 12: the build tools and Qt, and with --test also the
# tools the tests drive (virtual display, accessibility bus, print spooler, PDF tools, fuzzer).
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n fonts-wine
          googletest libgtest-dev libgmock-dev)
if [[ "${1:-}" == "--windows" ]]; then
    # The cross compilers, Wine to run and test the programs, NSIS for the installer; dpkg-dev
    # unpacks Qt's source package; the locales let Wine take the Windows user locale from LANG.
    packages=(cmake ninja-build qt6-base-dev qt6-translations-l10n fonts-wine googletest
              g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 nsis unzip dpkg-dev locales
              xvfb xdotool x11-utils imagemagick xdg-utils cups printer-driver-cups-pdf
              poppler-utils)
fi
if [[ "${1:-}" == "--test" ]]; then
    packages+=(libbenchmark-dev clang libclang-rt-14-dev
               xvfb xdotool x11-utils imagemagick xdg-utils strace openbox xfwm4
               dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
               cups printer-driver-cups-pdf poppler-utils
               appstream desktop-file-utils dpkg-dev file)
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi

# Wine takes the Windows user locale from LANG only where glibc has that locale.
generate_locales() {
    local wanted=(de_DE.UTF-8 de_CH.UTF-8 de_AT.UTF-8 en_US.UTF-8 fr_FR.UTF-8) missing_locales=()
    local have
    have=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf8/utf-8/')
    for l in "${wanted[@]}"; do
        grep -qx "$(tr '[:upper:]' '[:lower:]' <<<"$l")" <<<"$have" || missing_locales+=("$l")
    done
    ((${#missing_locales[@]} == 0)) && return 0
    echo "Generating locales: ${missing_locales[*]}"
    for l in "${missing_locales[@]}"; do
        "${sudo[@]}" sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
        grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo[@]}" locale-gen >/dev/null
}
if [[ "${1:-}" == "--windows" ]]; then
    trap generate_locales EXIT
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "${missing[@]}"
