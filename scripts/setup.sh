#!/usr/bin/env bash
# Installs what a command needs on Debian 12, nothing more:
#   setup.sh            building and running the program (scripts/start.sh)
#   setup.sh --test     and the tests (scripts/test.sh): test libraries, virtual display,
#                       window managers, accessibility bus, print spooler, PDF tools, fuzzer,
#                       clang-format for the house style, package checks, and all that the
#                       Windows build and its tests need
#   setup.sh --package  and the Debian package (scripts/package.sh)
#   setup.sh --windows  and the Windows programs and packages (scripts/windows.sh)
#   setup.sh --web      the browser version (scripts/web.sh): emscripten, no Qt
#   setup.sh --web-test and its tests in a real browser (scripts/web.sh --test)
# Runs apt-get as root, through sudo when started as an ordinary user.
set -euo pipefail

# Building: compiler, CMake, Qt, fast_float (which reads number texts), nlohmann/json (which
# reads the care record's file), Python for the text catalogue's compiler (texts/catalogue.py),
# CUPS's headers (a refused print is read from CUPS itself); libxkbcommon-dev only so that Qt's
# CMake files find the XKB they look for. Running: Tahoma and Qt's German dialog texts.
build=(cmake ninja-build g++ pkg-config qt6-base-dev libxkbcommon-dev libfast-float-dev
       nlohmann-json3-dev python3 libcups2-dev fonts-wine qt6-translations-l10n)
test=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
      xvfb xdotool x11-utils imagemagick xdg-utils strace openbox xfwm4
      dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
      cups printer-driver-cups-pdf poppler-utils
      appstream desktop-file-utils dpkg-dev file lintian)
# CPack takes the package's Depends from dpkg-shlibdeps, which needs file to find the programs.
package=(dpkg-dev file)
# The cross compilers, Wine to run and test the programs, NSIS for the installer, dpkg-dev to
# unpack Qt's source package, GoogleTest's sources for the Windows tests, and the locales from
# which Wine takes the Windows user's regional format.
windows=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine64 nsis unzip dpkg-dev googletest
         locales)

# The browser version: emscripten with Debian's acorn for its JavaScript optimiser, the
# correctly rounded number reader and the JSON library for the WebAssembly build, Python to put
# the site together and serve it. Its tests drive Debian's Chromium through chromedriver and
# Selenium, unpack the zip as a user would and read the print views it saves as PDF (poppler);
# git makes the repository in which the test of the zip's date commits (a source tree taken as a
# tarball has none).
web=(cmake ninja-build emscripten libfast-float-dev nlohmann-json3-dev node-acorn python3)
webtest=(chromium chromium-driver python3-selenium unzip poppler-utils git)

case "${1:-}" in
    "") packages=("${build[@]}") ;;
    --test) packages=("${build[@]}" "${test[@]}" "${windows[@]}" "${web[@]}" "${webtest[@]}") ;;
    --package) packages=("${build[@]}" "${package[@]}") ;;
    --windows) packages=("${build[@]}" "${windows[@]}") ;;
    --web) packages=("${web[@]}") ;;
    --web-test) packages=("${web[@]}" "${webtest[@]}") ;;
    *)
        echo "usage: $0 [--test | --package | --windows | --web | --web-test]" >&2
        exit 64
        ;;
esac

# Wine follows LANG only where glibc has that locale; the Windows tests use these.
wanted_locales=()
if [[ "${1:-}" == "--test" || "${1:-}" == "--windows" ]]; then
    wanted_locales=(de_DE.UTF-8 de_CH.UTF-8 de_AT.UTF-8 en_US.UTF-8 fr_FR.UTF-8)
fi
have_locales=$(locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf8$/utf-8/')
missing_locales=()
for l in "${wanted_locales[@]}"; do
    grep -qx "${l,,}" <<<"$have_locales" || missing_locales+=("$l")
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0 && ${#missing_locales[@]} == 0)); then
    exit 0
fi

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "These packages or locales are missing: ${missing[*]} ${missing_locales[*]}" >&2
        echo "Installing them needs root and there is no sudo here. Run once as root:" >&2
        echo "    su -c 'bash scripts/setup.sh${1:+ $1}'" >&2
        echo "then this command again as yourself." >&2
        exit 1
    fi
    sudo=(sudo)
fi
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ((${#missing_locales[@]} > 0)); then
    echo "Generating locales: ${missing_locales[*]}"
    for l in "${missing_locales[@]}"; do
        "${sudo[@]}" sed -i "s/^# *\\($l UTF-8\\)/\\1/" /etc/locale.gen
        grep -q "^$l UTF-8" /etc/locale.gen ||
            echo "$l UTF-8" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    done
    "${sudo[@]}" locale-gen >/dev/null
fi
