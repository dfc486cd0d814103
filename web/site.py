#!/usr/bin/env python3
"""Puts the browser version's site together: the page's files, the compiled core, the program's
icons and pictures, and a service worker that lists every file of this version.

The service worker's cache is named after the version and a hash over every file's content, so a
changed file makes a new cache that replaces the old one, and an unchanged build leaves the users'
caches alone. The worker lists each file with its SHA-256 and keeps only bytes that match.
version.txt names the cache too: the page asks for it past every cache to learn that a new version
is there, whatever dates and sizes the server's files have.
"""
import argparse
import hashlib
import pathlib
import shutil

# From the program's resources: (source below the project's root, name on the site).
RESOURCES = [
    ("resources/icons/kolvaron.svg", "icons/kolvaron.svg"),
    ("resources/icons/kolvaron-32.png", "icons/kolvaron-32.png"),
    ("resources/icons/kolvaron-48.png", "icons/kolvaron-48.png"),
    ("resources/icons/kolvaron-128.png", "icons/kolvaron-128.png"),
    ("resources/icons/kolvaron-256.png", "icons/kolvaron-256.png"),
    ("resources/pictures/P2.jpg", "pictures/logo.jpg"),
    ("resources/pictures/P4.jpg", "pictures/tavelo.jpg"),
    ("resources/pictures/P5.jpg", "pictures/skalaro.jpg"),
    ("resources/pictures/P6.jpg", "pictures/mikro.jpg"),
    ("resources/pictures/P7.jpg", "pictures/purovant.jpg"),
]
MODULE = ["kolvaron.js", "kolvaron.wasm", "pflegebuchkern.js", "pflegebuchkern.wasm"]
WORKER_TEMPLATE = "sw.template.js"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, type=pathlib.Path)
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--module", required=True, type=pathlib.Path)
    parser.add_argument("--texts", required=True, type=pathlib.Path,
                        help="the catalogue's texts for the page (texts.js, built from texts/)")
    parser.add_argument("--version", required=True)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    # A fresh folder each time, so a file dropped from the page does not linger in the site.
    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)

    copies = [(p, p.name) for p in sorted(args.page.iterdir())
              if p.is_file() and p.name != WORKER_TEMPLATE]
    copies += [(args.root / src, name) for src, name in RESOURCES]
    copies += [(args.module / name, name) for name in MODULE]
    copies.append((args.texts, "texts.js"))
    digest = hashlib.sha256()
    hashes = {}
    for src, name in copies:
        dest = args.out / name
        dest.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(src, dest)
        data = dest.read_bytes()
        digest.update(name.encode() + b"\0" + data + b"\0")
        hashes[name] = hashlib.sha256(data).hexdigest()

    template = (args.page / WORKER_TEMPLATE).read_text(encoding="utf-8")
    # "./" is the page itself as the address bar shows it; index.html is the same file.
    files = [("./", hashes["index.html"])] + list(hashes.items())
    listing = ",\n".join(f'  ["{n}", "{h}"]' for n, h in files)
    cache = f"kolvaron-{args.version}-{digest.hexdigest()[:16]}"
    worker = template.replace("@CACHE@", cache).replace("@FILES@", listing)
    (args.out / "sw.js").write_text(worker, encoding="utf-8")
    (args.out / "version.txt").write_text(cache + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
