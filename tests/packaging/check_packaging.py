#!/usr/bin/python3
# Checks what the build installs and packages: `install` runs cmake --install into a fresh prefix,
# `deb` builds the Debian package with cpack, `lintian` builds it and holds it to Debian's rules.
# Exits 77 (skipped) when a needed tool is missing.
# Usage: check_packaging.py install|deb|lintian BUILD_DIR gui|nogui DEB_VERSION SOURCE_DIR
# (DEB_VERSION is the upstream version, a hyphen and the Debian revision: 2009.3.0-1)

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = (32, 48, 128, 256)


def expected_files(gui, deb):
    files = {"bin/kolvaron-cli", "share/man/man1/kolvaron-cli.1.gz", "share/doc/kolvaron/copyright",
             "share/doc/kolvaron/pflegebuch.md"}
    if deb:  # what concerns the package only
        files |= {"share/doc/kolvaron/changelog.Debian.gz", "share/lintian/overrides/kolvaron"}
    if gui:
        files |= {"bin/kolvaron", "share/man/man1/kolvaron.1.gz",
                  "share/applications/kolvaron.desktop",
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


def check_tree(prefix, gui, deb):
    """The files below prefix, their formats and the two validators."""
    found = set()
    for folder, _, names in os.walk(prefix):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), prefix))
    compare(found, expected_files(gui, deb), "installed files")

    for program in ("bin/kolvaron-cli",) + (("bin/kolvaron",) if gui else ()):
        assert os.access(os.path.join(prefix, program), os.X_OK), f"{program} is not executable"
    with gzip.open(os.path.join(prefix, "share/man/man1/kolvaron-cli.1.gz"), "rt") as page:
        text = page.read()
    assert ".TH KOLVARON-CLI 1" in text and "--batch" in text.replace("\\-", "-")
    check_docs(prefix, deb)
    if not gui:
        return
    with gzip.open(os.path.join(prefix, "share/man/man1/kolvaron.1.gz"), "rt") as page:
        text = page.read()
    assert ".TH KOLVARON 1" in text and "kolvaron\\-cli (1)" in text, "kolvaron(1) is not its page"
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


def check_docs(prefix, deb):
    """The machine-readable copyright file carries the terms of LICENSE under the licence that the
    AppStream data declares, and the changelog's newest entry is this package's version."""
    doc = os.path.join(prefix, "share/doc/kolvaron")
    with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
        paragraphs = f.read().rstrip("\n").split("\n\n")
    assert paragraphs[0].startswith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"), paragraphs[0]
    files = dict(re.findall(r"^(Files|Copyright|License): ?(.*)$", paragraphs[1], re.M))
    assert files["Files"] == "*" and re.match(r"\d{4} \S", files["Copyright"]), files
    metainfo = open(os.path.join(SOURCE, "packaging/example.kolvaron.Kolvaron.metainfo.xml.in"),
                    encoding="utf-8").read()
    declared = re.search(r"<project_license>(.*)</project_license>", metainfo).group(1)
    assert files["License"] == declared, f"copyright says {files['License']}, AppStream {declared}"
    body = paragraphs[1].split("\nLicense: " + declared + "\n", 1)[1].split("\n")
    assert all(line.startswith(" ") for line in body), "license text lines must be indented"
    text = "\n".join("" if line == " ." else line[1:] for line in body)
    with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
        assert text == f.read().rstrip("\n"), "the copyright file's licence text is not LICENSE"
    if not deb:
        return

    with gzip.open(os.path.join(doc, "changelog.Debian.gz"), "rt", encoding="utf-8") as f:
        top = f.readline()
    assert top.startswith(f"kolvaron ({VERSION}) "), f"changelog begins {top!r}, not {VERSION}"


def build_deb(build, out):
    run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out)
    arch = run("dpkg", "--print-architecture").strip()
    deb = os.path.join(out, f"kolvaron_{VERSION}_{arch}.deb")
    assert os.path.exists(deb), f"no {os.path.basename(deb)} in {sorted(os.listdir(out))}"
    return deb, arch


def check_install(build, gui, version):
    need("cmake", *(("desktop-file-validate", "appstreamcli") if gui else ()))
    with tempfile.TemporaryDirectory(prefix="kolvaron-install-") as prefix:
        run("cmake", "--install", build, "--prefix", prefix)
        check_tree(prefix, gui, deb=False)
        version_text = run(os.path.join(prefix, "bin/kolvaron-cli"), "--version")
        upstream = version.rsplit("-", 1)[0]
        assert upstream in version_text, f"kolvaron-cli --version says {version_text!r}"


def check_deb(build, gui, version):
    need("cpack", "dpkg", "dpkg-deb", "dpkg-shlibdeps", "file")
    with tempfile.TemporaryDirectory(prefix="kolvaron-deb-") as out:
        deb, arch = build_deb(build, out)
        listing = run("dpkg-deb", "-c", deb).splitlines()
        found = {line.split()[-1].removeprefix("./") for line in listing if not line.startswith("d")}
        compare(found, {"usr/" + f for f in expected_files(gui, deb=True)}, "package contents")
        for line in listing:
            assert " root/root " in line, f"not owned by root: {line}"

        field = lambda name: run("dpkg-deb", "-f", deb, name).strip()
        assert field("Package") == "kolvaron" and field("Version") == version
        assert field("Section") == "math" and field("Priority") == "optional"
        assert field("Architecture") == arch and "@" in field("Maintainer")
        # dpkg-shlibdeps gives every library with the lowest version the programs need.
        entries = field("Depends").split(", ")
        assert all(re.fullmatch(r"[a-z0-9.+-]+ \(>= [^)]+\)", e) for e in entries), entries
        depends = [d.split()[0] for d in entries]
        wanted = ["libqt6core6"] + (["libqt6gui6", "libqt6widgets6", "libqt6printsupport6"]
                                    if gui else [])
        for package in wanted:
            assert package in depends, f"Depends lacks {package}: {depends}"
        recommends = [r.strip() for r in field("Recommends").split(",")]
        assert {"fonts-wine", "qt6-translations-l10n"} <= set(recommends), recommends

        # What the package would install must pass the same checks as cmake --install.
        tree = os.path.join(out, "tree")
        run("dpkg-deb", "-x", deb, tree)
        check_tree(os.path.join(tree, "usr"), gui, deb=True)


def check_lintian(build, gui, version):
    need("cpack", "dpkg", "dpkg-shlibdeps", "file", "lintian")
    with tempfile.TemporaryDirectory(prefix="kolvaron-lintian-") as out:
        # A group-writable umask, as some packagers have: the modes must not come from it.
        os.umask(0o002)
        deb, _ = build_deb(build, out)
        result = subprocess.run(["lintian", "--fail-on", "error,warning", deb],
                                capture_output=True, text=True)
        assert result.returncode == 0, f"lintian ({result.returncode}):\n{result.stdout}"


def main():
    global SOURCE, VERSION
    mode, build, gui = sys.argv[1], sys.argv[2], sys.argv[3] == "gui"
    VERSION, SOURCE = sys.argv[4], sys.argv[5]
    {"install": check_install, "deb": check_deb, "lintian": check_lintian}[mode](build, gui, VERSION)
    print(f"{mode}: ok")


if __name__ == "__main__":
    main()
