#!/usr/bin/env python3
"""Packs the browser version's site folder into one zip for deploying on any static web server:
one folder, index.html at its root, in a sorted order with fixed rights.

    dist.py SITE ZIP TOP [--root PROJECT]

Every file carries the build's date, as reproducible builds do: SOURCE_DATE_EPOCH when set, else
the time of the project's last commit, or the time of packing when the work tree has changes
that no commit holds. So the same commit gives the same zip, and a newer build has newer dates,
which the servers that judge a file by its date and size (Python's http.server, nginx's and
Apache's ETag) need to see that it changed.
"""
import argparse
import os
import pathlib
import struct
import subprocess
import time
import zipfile


def build_date(root):
    if os.environ.get("SOURCE_DATE_EPOCH", "").isdigit():
        return int(os.environ["SOURCE_DATE_EPOCH"])
    git = ["git", "-C", str(root)]
    try:
        changed = subprocess.run([*git, "status", "--porcelain", "--untracked-files=no"],
                                 capture_output=True, text=True, check=True).stdout.strip()
        stamp = subprocess.run([*git, "log", "-1", "--format=%ct"],
                               capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return int(time.time())
    return int(time.time()) if changed or not stamp.isdigit() else int(stamp)


def write_zip(site, out, top, date):
    site = pathlib.Path(site)
    # The zip's own date field has no time zone and a 2-second step; unzip and most other tools
    # take the exact UTC time from the extended timestamp field ("UT") where it is there.
    stamp = time.gmtime(date)[:6]
    extra = struct.pack("<HHBl", 0x5455, 5, 1, date)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for path in sorted(p for p in site.rglob("*") if p.is_file()):
            info = zipfile.ZipInfo(f"{top}/{path.relative_to(site).as_posix()}", stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.extra = extra
            z.writestr(info, path.read_bytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("site", type=pathlib.Path)
    parser.add_argument("zip", type=pathlib.Path)
    parser.add_argument("top")
    parser.add_argument("--root", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[1])
    args = parser.parse_args()
    write_zip(args.site, args.zip, args.top, build_date(args.root))


if __name__ == "__main__":
    main()
