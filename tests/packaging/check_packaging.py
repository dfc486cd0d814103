#!/usr/bin/python3
# Checks what the build installs and packages: `install` runs cmake --install into a fresh prefix,
# `deb` builds the Debian package with cpack. Exits 77 (skipped) when a needed tool is missing.
# Usage: check_packaging.py install|deb BUILD_DIR gui|nogui VERSION

import gzip
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = (32, 48, 128, 256)


def expected_files(gui):
    files = {"bin/kolvaron-cli", "share/man/man1/kolvaron-cli.1.gz"}
    if gui:
        files |= {"bin/kolvaron", "share/applications/kolvaron.desktop",
                  "share/metainfo/example.kolvaron.Kolvaron.metainfo.xml",
                  "share/icons/hicolor/scalable/apps/kolvaron.svg"}
        files |= {f"share/icons/hicolor/{n}x{n}/apps/kolvaron.png" for n in ICON_SIZES}
    return files


def need(*tools):
    missing = [t for t in tools if not shutil.which(t)]
    if missing:
        print(f"SKIP: {', '.join(missing)} not installed")
        sys.exit(77)


def run(*command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({result.returncode}):\n"
                             f"{result.stdout}{result.stderr}")
    return result.stdout


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", header[16:24])


def compare(found, wanted, where):
    missing, extra = sorted(wanted - found), sorted(found - wanted)
    assert not missing and not extra, f"{where}: missing {missing}, unexpected {extra}"


def check_tree(prefix, gui):
    """The files below prefix, their formats and the two validators."""
    found = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    compare(found, expected_files(gui), "installed files")

    for program in ("bin/kolvaron-cli",) + (("bin/kolvaron",) if gui else ()):
        assert os.access(os.path.join(prefix, program), os.X_OK), f"{program} is not executable"
    with gzip.open(os.path.join(prefix, "share/man/man1/kolvaron-cli.1.gz"), "rt") as page:
        text = page.read()
    assert ".TH KOLVARON-CLI 1" in text and "--batch" in text.replace("\\-", "-")
    if not gui:
        return
    for n in ICON_SIZES:
        size = png_size(os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/kolvaron.png"))
        assert size == (n, n), f"icon in {n}x{n} is {size[0]}x{size[1]}"
    desktop = os.path.join(prefix, "share/applications/kolvaron.desktop")
    run("desktop-file-validate", desktop)
    entry = open(desktop, encoding="utf-8").read().splitlines()
    for line in ("Name=Kolvaron", "Exec=kolvaron", "Icon=kolvaron"):
        assert line in entry, f"desktop entry lacks {line}"
    run("appstreamcli", "validate", "--no-net",
        os.path.join(prefix, "share/metainfo/example.kolvaron.Kolvaron.metainfo.xml"))


def check_install(build, gui, version):
    need("cmake", *(("desktop-file-validate", "appstreamcli") if gui else ()))
    with tempfile.TemporaryDirectory(prefix="kolvaron-install-") as prefix:
        run("cmake", "--install", build, "--prefix", prefix)
        check_tree(prefix, gui)
        version_text = run(os.path.join(prefix, "bin/kolvaron-cli"), "--version")
        assert version in version_text, f"kolvaron-cli --version says {version_text!r}"


def check_deb(build, gui, version):
    need("cpack", "dpkg", "dpkg-deb")
    with tempfile.TemporaryDirectory(prefix="kolvaron-deb-") as out:
        run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out)
        arch = run("dpkg", "--print-architecture").strip()
        deb = os.path.join(out, f"kolvaron_{version}_{arch}.deb")
        assert os.path.exists(deb), f"no {os.path.basename(deb)} in {sorted(os.listdir(out))}"

        listing = run("dpkg-deb", "-c", deb).splitlines()
        found = {line.split()[-1].removeprefix("./") for line in listing if not line.startswith("d")}
        compare(found, {"usr/" + f for f in expected_files(gui)}, "package contents")
        for line in listing:
            assert " root/root " in line, f"not owned by root: {line}"

        field = lambda name: run("dpkg-deb", "-f", deb, name).strip()
        assert field("Package") == "kolvaron" and field("Version") == version
        assert field("Section") == "utils" and field("Architecture") == arch
        assert "@" in field("Maintainer")
        depends = [d.split()[0] for d in field("Depends").split(", ")]
        wanted = ["libqt6core6"] + (["libqt6gui6", "libqt6widgets6", "libqt6printsupport6"]
                                    if gui else [])
        for package in wanted:
            assert package in depends, f"Depends lacks {package}: {depends}"
        recommends = [r.strip() for r in field("Recommends").split(",")]
        assert {"fonts-wine", "qt6-translations-l10n"} <= set(recommends), recommends

        # What the package would install must pass the same checks as cmake --install.
        tree = os.path.join(out, "tree")
        run("dpkg-deb", "-x", deb, tree)
        check_tree(os.path.join(tree, "usr"), gui)


def main():
    mode, build, gui, version = sys.argv[1], sys.argv[2], sys.argv[3] == "gui", sys.argv[4]
    {"install": check_install, "deb": check_deb}[mode](build, gui, version)
    print(f"{mode}: ok")


if __name__ == "__main__":
    main()
