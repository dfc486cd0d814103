#!/usr/bin/env bash
# Prints the address of the Debian archive this system installs its packages from, and the
# keyring its entry names (empty when it names none: then apt's trusted keyrings apply), as
#   URI<TAB>KEYRING
# Reads the system's apt sources in both formats: one-line `deb [signed-by=…] URI suite …`
# lines (sources.list, *.list, what the Debian installer and debootstrap write) and deb822
# stanzas (*.sources, what Debian's container images have). The security archive is skipped;
# the first other entry for the suite wins. With no such entry it prints Debian's own address.
#
# usage: debian-archive.sh [SUITE [SOURCES-FILE …]]   (default: bookworm, the system's files)
set -euo pipefail

suite=${1:-bookworm}
shift || true
if (($# == 0)); then
    set -- /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources
fi

found=""
for file in "$@"; do
    [[ -r $file ]] || continue
    case $file in
        *.sources) format=deb822 ;;
        *) format=oneline ;;
    esac
    # awk that finds nothing prints nothing; it never fails the script over a missing match.
    found=$(awk -v suite="$suite" -v format="$format" '
        function emit(uri, keyring) {
            if (uri !~ /security/) { print uri "\t" keyring; done = 1; exit }
        }
        function has(list, word,    n, parts, i) {
            n = split(list, parts, /[ \t]+/)
            for (i = 1; i <= n; i++) if (parts[i] == word) return 1
            return 0
        }
        function stanza_end() {
            if (enabled && has(types, "deb") && has(suites, suite)) {
                split(uris, u, /[ \t]+/)
                emit(u[1], signed)
            }
            types = uris = suites = signed = ""; enabled = 1
        }
        BEGIN { enabled = 1 }
        format == "oneline" {
            sub(/#.*/, "")
            if ($1 != "deb") next
            keyring = ""; i = 2
            if ($2 ~ /^\[/) {
                # Options run to the closing bracket, possibly over several words.
                opts = ""
                for (; i <= NF; i++) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } }
                gsub(/[\[\]]/, "", opts)
                n = split(opts, o, /[ \t]+/)
                for (j = 1; j <= n; j++) if (o[j] ~ /^signed-by=/) { keyring = substr(o[j], 11) }
            }
            if ($(i + 1) == suite) emit($i, keyring)
            next
        }
        format == "deb822" {
            if ($0 ~ /^[ \t]*#/) next
            if ($0 ~ /^[ \t]*$/) { stanza_end(); next }
            if ($0 ~ /^[ \t]/) next   # a continuation line (an inline key): not needed here
            key = tolower($1); sub(/:$/, "", key)
            value = $0; sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
            if (key == "types") types = value
            else if (key == "uris") uris = value
            else if (key == "suites") suites = value
            else if (key == "signed-by") signed = value
            else if (key == "enabled") enabled = (tolower(value) != "no")
        }
        END { if (format == "deb822" && !done) stanza_end() }
    ' "$file")
    if [[ -n $found ]]; then
        break
    fi
done

if [[ -z $found ]]; then
    found=$'http://deb.debian.org/debian\t'
fi
printf '%s\n' "$found"
