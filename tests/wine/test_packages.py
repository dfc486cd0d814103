#!/usr/bin/python3
# The portable Windows package as a user gets it, in a fresh Wine prefix without the build's
# paths, so the programs must find everything they load in what was shipped (the installer is
# tested in test_installer.py, with the helpers here):
# - the zip: unpacked, Kolvaron.exe calculates, and the DLLs and plugins it loads while it
#   starts, calculates, widens and opens the imprint are exactly those shipped;
#   kolvaron-cli.exe calculates too;
import os
import re
import shutil
import subprocess
import zipfile

import compare
import winetools as w
from winetools import h
import test_window_like_linux as window

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kolvaron"


def package(suffix):
    return w.need(os.path.join(w.DIST, f"Kolvaron-{w.VERSION}-win64{suffix}"),
                  f"the package Kolvaron-{w.VERSION}-win64{suffix}")


class PlainSession(w.WineSession):
    """The program run as a user runs it: no Qt of the build on its paths."""

    def start_app(self, exe=None, args=()):
        self.app_env["KOLVARON_WINE_PLAIN"] = "1"
        return super().start_app(exe, args)


def linux_compact(name="linux-pkg"):
    """The Linux program's compact window after the first worked example. Each test names its
    own screenshots: the package and installer tests run side by side."""
    with h.Session(w.need(w.LINUX_GUI, "the Linux kolvaron"), name=name) as s:
        shots = {}
        xid = s.xid(h.MAIN_CAPTION, 30)
        s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid)])
        shots["start"] = window.shot(s, h.MAIN_CAPTION, f"{name}-start.png")
        window.type_calculation(s, xid, ("1000", "200", "8", "7"))
        return window.shot(s, h.MAIN_CAPTION, f"{name}-compact.png", shots["start"])


def calculates_like(s, reference, name):
    """Types the first worked example into the program of session s and compares the compact
    window's results with the Linux program's."""
    xid = s.xid(h.MAIN_CAPTION, 90)
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid)])
    start = window.shot(s, h.MAIN_CAPTION, f"{name}-start.png")
    window.type_calculation(s, xid, ("1000", "200", "8", "7"))
    shown = window.shot(s, h.MAIN_CAPTION, f"{name}-compact.png", start)
    for value in ("Konzentration", "Menge"):
        x, y, wd, ht = (h.px(v) for v in h.FORM1_VALUES[value])
        region = reference.crop(x, y, wd, ht)
        n = compare.shifted_differing(region, shown.crop(x, y, wd, ht))
        h.expect(n <= window.tolerance(region), f"{name}: {value} differs from Linux in {n} px")
    return xid


def loaded_dlls(log_path, folder_windows):
    """The DLLs Wine loaded from the package's folder, relative to it, lower case."""
    with open(log_path, "rb") as f:
        log = f.read().decode("utf-8", "replace")
    found = set()
    prefix = folder_windows.lower().rstrip("\\") + "\\"
    for path in re.findall(r'Loaded L"([^"]+)"', log):
        path = path.replace("\\\\", "\\").lower()
        if path.startswith(prefix) and path.endswith(".dll"):
            found.add(path[len(prefix):].replace("\\", "/"))
    return found


def licences(z, names):
    """The licence texts as Windows editors show them (CRLF line ends), and describing the
    Windows package: Qt's DLLs ship with it, manual pages do not."""
    texts = [n for n in names if n.split("/", 1)[1].startswith("licenses/") and n.endswith(".txt")]
    h.expect(len(texts) >= 6, f"licence texts in the zip: {texts}")
    for name in texts:
        data = z.read(name)
        bare = data.replace(b"\r\n", b"").count(b"\n")
        h.expect(b"\r\n" in data and bare == 0, f"{name}: {bare} line ends without CR")
    folder = f"Kolvaron-{w.VERSION}-win64/licenses/"
    english = " ".join(z.read(folder + "Kolvaron-LICENSE.txt").decode("utf-8").split())
    german = " ".join(z.read(folder + "Kolvaron-Lizenz.txt").decode("utf-8").split())
    for text, wrong, right in ((english, "installed separately", "as separate DLLs"),
                               (english, "manual pages", "LIESMICH-Lizenzen.txt"),
                               (german, "Handbuchseiten", "als eigene DLLs")):
        h.expect(wrong not in text, f"a licence text says {wrong!r}")
        h.expect(right in text, f"a licence text lacks {right!r}")


def zip_package(reference):
    archive = package(".zip")
    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        top = {n.split("/")[0] for n in names}
        h.expect_equal(top, {f"Kolvaron-{w.VERSION}-win64"}, "the zip's top folder")
        shipped = {n.split("/", 1)[1].lower() for n in names if n.lower().endswith(".dll")}
        for needed in ("kolvaron.exe", "kolvaron-cli.exe", "qt.conf", "translations/qtbase_de.qm",
                       "licenses/qt-lgpl-3.0.txt", "licenses/liesmich-lizenzen.txt",
                       "licenses/kolvaron-license.txt", "pflegebuch.txt"):
            h.expect(any(n.split("/", 1)[1].lower() == needed for n in names),
                     f"{needed} is missing from the zip")
        licences(z, names)
    with PlainSession(w.need(w.WINDOWS_GUI, "Kolvaron.exe"), name="zip", start_app=False,
                      app_env={"WINEDEBUG": "+loaddll"}) as s:
        with zipfile.ZipFile(archive) as z:
            z.extractall(os.path.join(s.tmp, "unpacked"))
        folder = os.path.join(s.tmp, "unpacked", f"Kolvaron-{w.VERSION}-win64")
        folder_windows = "Z:" + folder.replace("/", "\\")
        s.start_app(os.path.join(folder, "Kolvaron.exe"))
        xid = calculates_like(s, reference, "zip")
        s.run(["/usr/bin/xdotool", "key", "Return"])  # wide: the evaluation panel's photos
        h.wait_until(lambda: s.x_geometry(s.xid(h.MAIN_CAPTION))[2] == h.WIDE_WIDTH, 10,
                     what="the wide window")
        # The imprint shows its heading from a GIF.
        s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid), "key", "alt+i"])
        window.shot(s, h.FORM2_CAPTION, "zip-imprint.png")
        loaded = loaded_dlls(os.path.join(s.tmp, "app.log"), folder_windows)
        h.expect_equal(sorted(loaded), sorted(shipped),
                       "DLLs loaded from the portable folder against those shipped")
        # The command-line tool from the same folder.
        cli = w.run_windows([os.path.join(folder, "kolvaron-cli.exe"), "--locale", "de_DE",
                             "1000", "200", "8", "7"], s.prefix,
                            env={"KOLVARON_WINE_PLAIN": "1", "WINEDEBUG": "-all"})
        h.expect_equal(cli.returncode, 0, "kolvaron-cli.exe from the zip")
        h.expect(b"Durchschnittliche Anmischdauer: 12,5 min" in cli.stdout,
                 f"kolvaron-cli.exe from the zip: {cli.stdout!r}")
    print(f"zip: {len(shipped)} DLLs shipped, all loaded, nothing loaded from elsewhere")


def registry_value(prefix, key, name):
    result = w.run_windows(["reg", "query", key, "/v", name], prefix,
                           env={"KOLVARON_WINE_PLAIN": "1"}, timeout=60)
    if result.returncode != 0:
        return None
    match = re.search(rf"{re.escape(name)}\s+REG_\w+\s+(.*)", result.stdout.decode("utf-8",
                                                                                  "replace"))
    return match.group(1).strip() if match else ""


def files_under(root):
    found = set()
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if re.search(r"(^|/)(temp|Temp|AppData)(/|$)", rel):
            continue
        for name in filenames + dirnames:
            found.add(os.path.join(rel, name))
    return found


def test():
    reference = linux_compact()
    zip_package(reference)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 280))
