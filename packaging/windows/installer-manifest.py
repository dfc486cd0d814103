#!/usr/bin/env python3
# Gives the installer's manifest Kolvaron's name: makensis writes its own manifest into the
# installer's header (the uninstaller is made from the same header when it is installed), naming
# its own installer system, and writes it after every resource a script adds. It runs from the
# script's !packhdr, on the header before makensis appends the data and its checksum.
#
# Only the identity and the description are replaced, by a text of exactly the same length
# (blanks between two elements are allowed in XML): every offset and size in the file stays, and
# the rights the installer asks for, the Windows versions and the DPI awareness stay as NSIS wrote
# them. A header that does not hold NSIS's identity exactly once stops the build.
#
#   installer-manifest.py HEADER NAME VERSION DESCRIPTION
import re
import sys
from xml.sax.saxutils import quoteattr, escape

NSIS_IDENTITY = re.compile(
    rb'<assemblyIdentity version="1\.0\.0\.0" processorArchitecture="\*" '
    rb'name="Nullsoft\.NSIS\.exehead" type="win32"/>'
    rb'<description>Nullsoft Install System [^<]*</description>')


def main(header, name, version, description):
    with open(header, "rb") as f:
        data = f.read()
    found = list(NSIS_IDENTITY.finditer(data))
    if len(found) != 1:
        sys.exit(f"{header}: NSIS's assembly identity found {len(found)} times, not once: "
                 "makensis changed its manifest")
    old = found[0]
    new = (f'<assemblyIdentity version={quoteattr(version)} processorArchitecture="*" '
           f'name={quoteattr(name)} type="win32"/>'
           f'<description>{escape(description)}</description>').encode("utf-8")
    room = old.end() - old.start()
    if len(new) > room:
        sys.exit(f"{header}: Kolvaron's identity needs {len(new)} bytes, NSIS's has {room}")
    data = data[:old.start()] + new.ljust(room, b" ") + data[old.end():]
    with open(header, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: installer-manifest.py HEADER NAME VERSION DESCRIPTION")
    main(*sys.argv[1:])
