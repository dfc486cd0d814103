#!/usr/bin/python3
# The installer as a Windows user meets it, in a fresh Wine prefix without the build's paths:
# - /S installs silently: the program folder, an entry among the installed programs (name,
#   version, publisher, icon, size) and a Start-menu entry that starts the program, which
#   calculates as the Linux program does;
# - while Kolvaron runs, neither a new install nor the uninstaller changes a file: run silently
#   each waits a little, then stops with a German message (status 2 from the installer), and a
#   later run does the job; with its pages the installer asks in German to close Kolvaron; the
#   uninstaller waits for the program to end;
# - run with its pages: Kolvaron's pictures and name (no NSIS stock pictures or branding), the
#   question about the installed version in German, Kolvaron's licence; answering "Ja" and then
#   cancelling leaves the installed version whole;
# - the uninstaller removes every file, the Start-menu entry and the registry keys.
# The pages are read with windows_probe (Wine has no accessibility bridge); their buttons are
# pressed by their labels.
import os
import re
import subprocess
import time

import compare
import test_packages as packages
import winetools as w
from winetools import h

PROBE = os.environ.get("KOLVARON_WINDOWS_PROBE", "")
HERE = os.path.dirname(os.path.abspath(__file__))
PICTURES = os.path.join(os.path.dirname(os.path.dirname(HERE)), "packaging", "windows")
LICENCE_DE = os.path.join(PICTURES, "Lizenz.txt")
LICENCE_EN = os.path.join(os.path.dirname(os.path.dirname(HERE)), "LICENSE")
PLAIN = {"KOLVARON_WINE_PLAIN": "1"}
RUNNING_INSTALL = ("Kolvaron wurde nicht installiert: Kolvaron.exe läuft noch. Beenden Sie "
                   "Kolvaron und starten Sie die Installation erneut.")
RUNNING_UNINSTALL = ("Kolvaron wurde nicht entfernt: Kolvaron.exe läuft noch. Beenden Sie "
                     "Kolvaron und starten Sie die Deinstallation erneut.")


class Installed:
    """Where the installer puts things in the prefix, and what is there now."""

    def __init__(self, s):
        self.s = s
        drive_c = os.path.join(s.prefix, "drive_c")
        self.folder = os.path.join(drive_c, "Program Files", "Kolvaron")
        self.menu = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu",
                                 "Programs", "Kolvaron", "Kolvaron.lnk")

    def files(self):
        return packages.files_under(self.folder) if os.path.isdir(self.folder) else set()

    def value(self, name):
        return packages.registry_value(self.s.prefix, packages.UNINSTALL_KEY, name)

    def state(self):
        """Every installed file with its size and time, and the uninstall entry."""
        files = {}
        for name in self.files():
            path = os.path.join(self.folder, name)
            if os.path.isfile(path):
                st = os.stat(path)
                files[name] = (st.st_size, st.st_mtime_ns)
        return files, self.value("UninstallString")


def session_env(s):
    """The session's environment (its display) for a program of its prefix, as users run them."""
    return {k: v for k, v in s.env.items() if k != "WINEPREFIX"} | PLAIN


def run(s, argv, timeout=180):
    """A Windows program run to its end (for the uninstaller: until the copy of itself that it
    starts has ended too, since that copy holds the same standard error)."""
    return w.run_windows(argv, s.prefix, env=session_env(s), timeout=timeout)


def window_texts(s):
    path = os.path.join(s.tmp, "windows.txt")
    result = run(s, [PROBE, "windows", "Z:" + path.replace("/", "\\")], timeout=60)
    h.expect_equal(result.returncode, 0, "reading the windows")
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t", 4) for line in f]
    return [(cls, tuple(int(v) for v in rect.split(",")), visible == "1", text.replace("\\n", "\n"))
            for _, cls, rect, visible, text in (row for row in rows if len(row) == 5)]


def wait_for_text(s, needle, what, timeout=30):
    last = []

    def shown():
        last[:] = window_texts(s)
        return last if any(needle in text for _, _, visible, text in last if visible) else None
    try:
        return h.wait_until(shown, timeout, 0.5, what)
    except h.E2EFailure as e:
        raise h.E2EFailure(f"{e}; shown: {[t for _, _, v, t in last if v and t]}") from None


def press(s, *labels):
    """Clicks the first of these button labels that is shown (Wine's own boxes say "&Ja" in a
    German prefix, "&Yes" where its language files are missing)."""
    for label in labels:
        result = run(s, [PROBE, "press", label,
                         "Z:" + os.path.join(s.tmp, "press.txt").replace("/", "\\")], timeout=60)
        if result.returncode == 0:
            return
    raise h.E2EFailure(f"no button {labels} shown")


def end_kolvaron(s):
    run(s, ["taskkill", "/IM", "Kolvaron.exe", "/F"], timeout=60)
    h.wait_until(lambda: w.find_x_window(s, h.MAIN_CAPTION) is None, 20, 0.2,
                 "Kolvaron to end")


def start_from_menu(s, installed, reference, name):
    """What a click on the Start-menu entry starts: Kolvaron, calculating as on Linux."""
    s.start_app("start", ["/unix", installed.menu])
    packages.calculates_like(s, reference, name)


def setup_resources(s):
    """What Explorer shows of setup.exe: Kolvaron's name, publisher and version, and a manifest
    that names Kolvaron's installer."""
    out = os.path.join(s.tmp, "resources.txt")
    result = run(s, [PROBE, "resources", packages.package("-setup.exe"),
                     "Z:" + out.replace("/", "\\")], timeout=60)
    h.expect_equal(result.returncode, 0, "reading setup.exe's resources")
    with open(out, encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    h.expect_equal(fields.get("ProductName"), "Kolvaron", "setup.exe's product name")
    h.expect_equal(fields.get("ProductVersion"), w.VERSION, "setup.exe's product version")
    h.expect(fields.get("CompanyName"), f"setup.exe names no publisher: {fields}")
    manifest = fields.get("manifest", "")
    h.expect("requireAdministrator" in manifest,
             "setup.exe no longer asks for administrator rights")
    h.expect(re.search(r'<assemblyIdentity [^>]*name="Kolvaron\.Setup"', manifest)
             and "Nullsoft" not in manifest,
             f"setup.exe's manifest does not name Kolvaron's installer: {manifest}")


def silent_install(s, installed):
    result = run(s, [packages.package("-setup.exe"), "/S"])
    h.expect_equal(result.returncode, 0, f"status of the silent install: {result.stderr!r}")
    h.expect(os.path.isfile(os.path.join(installed.folder, "Kolvaron.exe")),
             "Kolvaron.exe is not in C:\\Program Files\\Kolvaron")
    h.expect(os.path.isfile(installed.menu), "no Start-menu entry Kolvaron")


def entry(installed):
    h.expect_equal(installed.value("DisplayName"), "Kolvaron", "name among the installed programs")
    h.expect_equal(installed.value("DisplayVersion"), w.VERSION, "version among the programs")
    h.expect(installed.value("Publisher"), "no publisher among the installed programs")
    icon = installed.value("DisplayIcon") or ""
    h.expect(icon.lower().endswith("\\kolvaron\\kolvaron.exe"), f"the icon entry {icon!r}")
    # The size the list of installed programs shows, in KiB.
    size = int(installed.value("EstimatedSize") or "0", 16)
    actual = sum(os.path.getsize(os.path.join(installed.folder, f)) for f in installed.files()
                 if os.path.isfile(os.path.join(installed.folder, f))) // 1024
    h.expect(abs(size - actual) <= actual // 20, f"EstimatedSize {size} KiB, installed {actual} KiB")


def quiet_uninstall(s, installed):
    """Runs the entry's QuietUninstallString verbatim, as Windows' list of installed programs
    does, and waits for it."""
    quiet = installed.value("QuietUninstallString") or ""
    h.expect(re.fullmatch(r'"[^"]+\\Uninstall\.exe" /S _\?=[^"]+', quiet),
             f"QuietUninstallString {quiet!r}")
    return run(s, [PROBE, "run", quiet,
                   "Z:" + os.path.join(s.tmp, "run.txt").replace("/", "\\")], timeout=120)


def while_running(s, installed):
    """Neither the installer nor the uninstaller changes anything while Kolvaron runs."""
    before = installed.state()
    result = run(s, [packages.package("-setup.exe"), "/S"])
    h.expect_equal(result.returncode, 2, "status of an install over the running program")
    h.expect(RUNNING_INSTALL in result.stderr.decode("utf-8", "replace"),
             f"the installer's message: {result.stderr!r}")
    h.expect(installed.state() == before, "the install over the running program changed files")
    # As the list of installed programs runs it (QuietUninstallString): refused, with the
    # message and a status that says so.
    result = quiet_uninstall(s, installed)
    h.expect_equal(result.returncode, 2, "status of a quiet uninstall of the running program")
    h.expect(RUNNING_UNINSTALL in result.stderr.decode("utf-8", "replace"),
             f"the uninstaller's message: {result.stderr!r}")
    h.expect(installed.state() == before, "the uninstaller removed files of the running program")


def start_setup(s):
    return subprocess.Popen([w.WINE_RUN, packages.package("-setup.exe")],
                            env=dict(s.env, WINEPREFIX=s.prefix, LANG="de_DE.UTF-8", **PLAIN),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pages_while_running(s, installed):
    """With its pages, the installer asks to close the running Kolvaron; cancelled there, it
    leaves everything as it was."""
    before = installed.state()
    setup = start_setup(s)
    try:
        wait_for_text(s, "Kolvaron ist bereits installiert", "the question", 60)
        press(s, "&Nein", "&No")
        for page, button in (("Willkommen", "&Weiter >"), ("Lizenzabkommen", "&Annehmen"),
                             ("Zielverzeichnis", "&Installieren")):
            wait_for_text(s, page, f"the page {page}")
            press(s, button)
        texts = wait_for_text(s, "Kolvaron läuft noch", "the question to close Kolvaron")
        question = next(t for _, _, v, t in texts if v and "läuft noch" in t)
        h.expect("Bitte beenden Sie Kolvaron und klicken Sie dann auf „Wiederholen“" in question,
                 f"the question to close Kolvaron: {question!r}")
        press(s, "Abbrechen")
        # The installation page then says it was cancelled; "Abbrechen" closes the installer.
        wait_for_text(s, "Abbruch der Installation", "the cancelled installation")
        press(s, "Abbrechen")
        setup.wait(timeout=30)
    finally:
        if setup.poll() is None:
            setup.kill()
    h.expect(setup.returncode != 0, "the cancelled installation reported success")
    h.expect(installed.state() == before, "the cancelled installation changed files")


def pages(s, installed):
    """The installer with its pages over the installed version: "Ja" to removing it first, a
    look at the pages, then "Abbrechen": the installed version stays whole."""
    before = installed.state()
    setup = start_setup(s)
    try:
        texts = wait_for_text(s, "Kolvaron ist bereits installiert", "the question", 60)
        question = next(t for _, _, v, t in texts if v and "bereits installiert" in t)
        h.expect("Soll die vorhandene Version vor der Installation der neuen entfernt werden?"
                 in question, f"the question: {question!r}")
        press(s, "&Ja", "&Yes")

        texts = wait_for_text(s, "Willkommen", "the welcome page")
        shown = [t for _, _, v, t in texts if v]
        titles = [t for cls, _, v, t in texts if v and cls == "#32770" and "Kolvaron" in t]
        h.expect("Installation von Kolvaron" in titles, f"the installer's title: {titles}")
        h.expect(all(t == t.strip() for t in titles), f"a title with blanks at its ends: {titles}")
        h.expect(not any(re.search("nullsoft|nsis", t, re.I) for _, _, _, t in texts),
                 f"NSIS named on the welcome page: {shown}")
        h.expect(f"Kolvaron {w.VERSION}" in [t.strip() for _, _, _, t in texts],
                 f"no branding line 'Kolvaron {w.VERSION}': {shown}")
        # The picture on the left is Kolvaron's.
        rect = next(r for cls, r, v, t in texts if v and cls == "Static" and r[2:] == (164, 314))
        shot = os.path.join(s.tmp, "welcome.png")
        s.run(["/usr/bin/import", "-window", "root", "-crop",
               f"{rect[2]}x{rect[3]}+{rect[0]}+{rect[1]}", "+repage", shot])
        expected = compare.Grey.load(os.path.join(PICTURES, "installer-welcome.bmp"))
        n = compare.shifted_differing(expected, compare.Grey.load(shot))
        h.expect(n <= 50, f"the welcome page's picture differs from Kolvaron's in {n} px")

        press(s, "&Weiter >")
        texts = wait_for_text(s, "Lizenzabkommen", "the licence page")
        licence = next(t for cls, _, v, t in texts if v and cls.startswith("RichEdit"))
        with open(LICENCE_DE, encoding="utf-8") as f:
            german = f.read()
        with open(LICENCE_EN, encoding="utf-8") as f:
            english = f.read()
        flat = " ".join(licence.split())
        # The page describes the Windows package: Qt's DLLs ship with it.
        for wrong in ("installed separately", "manual pages", "Handbuchseiten"):
            h.expect(wrong not in flat, f"the licence page says {wrong!r}")
        h.expect("as separate DLLs" in flat, "the licence page's English text lacks the DLLs")
        for paragraph in (german.split("\n\n")[3], english.split("\n\n")[3]):
            h.expect(" ".join(paragraph.split()) in flat,
                     f"the licence page lacks {paragraph[:60]!r}...: {licence[:300]!r}")
        h.expect("CPack" not in licence, "CPack's placeholder licence")

        press(s, "Abbrechen")
        wait_for_text(s, "abbrechen möchten", "the question whether to cancel")
        press(s, "&Ja", "&Yes")
        setup.wait(timeout=30)
    finally:
        if setup.poll() is None:
            setup.kill()
    h.expect(installed.state() == before, "cancelling changed the installed version")
    h.expect(os.path.isfile(os.path.join(installed.folder, "Uninstall.exe")),
             "the uninstaller is gone")


def test():
    w.need(PROBE, "windows_probe.exe")
    reference = packages.linux_compact("linux-installer")
    with packages.PlainSession(w.need(w.WINDOWS_GUI, "Kolvaron.exe"), name="installer",
                               start_app=False) as s:
        installed = Installed(s)
        drive_c = os.path.join(s.prefix, "drive_c")
        before = packages.files_under(drive_c)
        t0 = time.monotonic()
        setup_resources(s)
        silent_install(s, installed)
        entry(installed)
        start_from_menu(s, installed, reference, "installed")
        while_running(s, installed)
        pages_while_running(s, installed)
        end_kolvaron(s)
        pages(s, installed)
        # A second silent run over the first replaces the old version ("Ja" is its answer).
        silent_install(s, installed)
        entry(installed)

        # The uninstaller waits while the program still runs and removes it once it has ended.
        start_from_menu(s, installed, reference, "reinstalled")
        quiet = installed.value("QuietUninstallString") or ""
        removal = subprocess.Popen([w.WINE_RUN, PROBE, "run", quiet,
                                    "Z:" + os.path.join(s.tmp, "run.txt").replace("/", "\\")],
                                   env=dict(s.env, WINEPREFIX=s.prefix, **PLAIN),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(3)
        end_kolvaron(s)
        _, err = removal.communicate(timeout=60)
        h.expect(not err, f"the uninstaller complained: {err!r}")
        h.expect_equal(removal.returncode, 0, "status of the quiet uninstall")
        h.wait_until(lambda: not os.path.exists(installed.folder), 30, 0.5,
                     what="the program folder to be removed")
        w.end_wine(s.prefix, s.env)
        h.expect(not os.path.exists(os.path.dirname(installed.menu)),
                 "the Start-menu folder is left")
        h.expect(installed.value("DisplayName") is None,
                 "the entry among the installed programs is left")
        for hive in ("system.reg", "user.reg"):
            with open(os.path.join(s.prefix, hive), encoding="utf-8", errors="replace") as f:
                left = [line for line in f if "kolvaron" in line.lower()]
            h.expect(not left, f"{hive} still mentions Kolvaron: {left[:3]}")
        left = sorted(packages.files_under(drive_c) - before)
        h.expect(not left, f"files left behind: {left[:10]}")
        print(f"installer: {time.monotonic() - t0:.0f} s under Wine")
    print("installer: installed, started from the Start menu, kept while running, pages in "
          "German with Kolvaron's pictures and licence, removed without a trace")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 280))
