#!/usr/bin/env bash
# Which Debian archive and keyring the Windows Qt build fetches its source with, for each way a
# system writes its apt sources: the installer's one-line sources.list, signed-by options, the
# deb822 files of container images, disabled and security entries, and no file at all.
set -euo pipefail
script=$1/scripts/debian-archive.sh
fixtures=$1/tests/packaging/apt-sources
failed=0
check() {
    local expected=$1
    shift
    local got
    got=$(bash "$script" bookworm "$@")
    if [[ $got != "$expected" ]]; then
        printf 'FAIL %s\n  expected %q\n  got      %q\n' "$*" "$expected" "$got"
        failed=1
    fi
}
T=$'\t'
check "http://ftp.de.debian.org/debian/$T" "$fixtures/installer.list"
check "http://deb.example/debian$T/usr/share/keyrings/debian-archive-keyring.gpg" "$fixtures/signed.list"
check "http://deb.debian.org/debian$T/usr/share/keyrings/debian-archive-keyring.gpg" "$fixtures/container.sources"
check "http://ftp.at.debian.org/debian/$T" "$fixtures/security-first.sources"
# The first file with an entry wins; missing files are passed over; nothing gives Debian's own.
check "http://ftp.de.debian.org/debian/$T" /nonexistent "$fixtures/installer.list" "$fixtures/container.sources"
check "http://deb.debian.org/debian$T" /nonexistent
exit $failed
