# The Windows programs under Wine, for the tests in this folder: where the programs of both
# builds are, a private copy of the build's Wine prefix for each test, and a desktop session
# (the end-to-end harness's private Xvfb, CUPS and address capture) with Kolvaron.exe in it.
#
# Wine has no bridge to the accessibility bus, so what the Windows program shows is read from
# the screen: compare.py holds the picture comparisons.

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "e2e"))
import harness as h  # noqa: E402

WINE_RUN = os.environ.get("KOLVARON_WINE_RUN", "")
TEMPLATE_PREFIX = os.environ.get("KOLVARON_WINE_TEMPLATE_PREFIX", "")
WINDOWS_CLI = os.environ.get("KOLVARON_WINDOWS_CLI", "")
WINDOWS_GUI = os.environ.get("KOLVARON_WINDOWS_GUI", "")
LINUX_CLI = os.environ.get("KOLVARON_LINUX_CLI", "")
LINUX_GUI = os.environ.get("KOLVARON_LINUX_GUI", "")
DIST = os.environ.get("KOLVARON_DIST", "")
VERSION = os.environ.get("KOLVARON_VERSION", "")
SCREENSHOTS = os.environ.get("KOLVARON_E2E_SCREENSHOTS", "")
WINESERVER = "/usr/lib/wine/wineserver"


def need(path, what):
    if not path or not os.path.exists(path):
        raise h.E2EFailure(f"{what} not found at {path!r} (scripts/test.sh builds the Linux "
                           "programs first, scripts/windows.sh the packages)")
    return path


def ensure_template_prefix():
    """The build's Wine prefix, made on first use by wine-run.sh. It is made with a home folder
    of its own beside it: Wine links the prefix's Desktop, Documents and the like into the home
    it is made in, and a test session's private home (which the first test to get here has) is
    gone when that test ends; every later copy then opens no shortcut ("Es ist kein Programm mit
    diesem Dateityp verknüpft")."""
    if not os.path.exists(os.path.join(TEMPLATE_PREFIX, ".kolvaron-ready")):
        home = TEMPLATE_PREFIX + "-home"
        os.makedirs(home, exist_ok=True)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env.update(HOME=home, WINEPREFIX=TEMPLATE_PREFIX)
        subprocess.run([need(WINE_RUN, "wine-run.sh"), "cmd", "/c", "exit"], check=True, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=180)
    return TEMPLATE_PREFIX


def copy_prefix(folder):
    """A private copy of the build's prefix in folder/prefix: each desktop gets its own Wine
    (one prefix serves one X display), and settings a test changes stay with it."""
    template = ensure_template_prefix()
    subprocess.run([WINESERVER, "-w"], env=dict(os.environ, WINEPREFIX=template), check=False)
    target = os.path.join(folder, "prefix")
    # Hard links: the prefix holds 600 MB of Wine's DLLs, which no test changes. The registry
    # files are copied for real, since each test's Wine writes its own.
    shutil.copytree(template, target, symlinks=True, copy_function=os.link)
    for name in os.listdir(target):
        if name.endswith(".reg"):
            path = os.path.join(target, name)
            os.unlink(path)
            shutil.copy2(os.path.join(template, name), path)
    return target


def end_wine(prefix, env=None):
    """Ends every Wine process of that prefix (its wineserver ends them), and waits for it."""
    env = dict(env or os.environ, WINEPREFIX=prefix)
    subprocess.run([WINESERVER, "-k"], env=env, check=False, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)
    subprocess.run([WINESERVER, "-w"], env=env, check=False, timeout=30)


def run_windows(argv, prefix, input_bytes=None, env=None, timeout=300):
    """Runs a Windows program to its end in the given prefix; returns CompletedProcess (bytes)."""
    full_env = dict(os.environ, WINEPREFIX=prefix, **(env or {}))
    return subprocess.run([WINE_RUN] + list(argv), input=input_bytes, env=full_env,
                          capture_output=True, timeout=timeout)


def set_registry(prefix, key, name, value, env=None):
    result = run_windows(["reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"],
                         prefix, env=env, timeout=120)
    if result.returncode != 0:
        raise h.E2EFailure(f"reg add {key} {name} failed: {result.stderr!r}")


def find_x_window(s, caption):
    """The visible X window with this exact title on the session's (private) display, or None.
    Wine writes a non-ASCII title to _NET_WM_NAME only, so the search takes the title's first
    word and the whole title is compared in either property."""
    out = s.run(["/usr/bin/xdotool", "search", "--onlyvisible", "--name",
                 "^" + re.escape(caption.split(" ")[0])], check=False).stdout.split()
    return next((xid for xid in out if caption in s.x_names(xid)), None)


class WineSession(h.Session):
    """A harness session whose program is a Windows one, run by Wine in a private prefix that is
    made after the session's CUPS (so Wine lists its queue as a Windows printer)."""

    def __init__(self, exe, start_app=True, **kw):
        kw.setdefault("screenshots", SCREENSHOTS or None)
        super().__init__(exe, start_app=False, **kw)
        self.start_wine_app = start_app
        self.prefix = None

    def start(self):
        super().start()
        self.prefix = copy_prefix(self.tmp)
        self.env["WINEPREFIX"] = self.prefix
        if self.start_wine_app:
            self.start_app()

    def start_app(self, exe=None, args=()):
        env = dict(self.env)
        env["LANG"] = "de_DE.UTF-8"
        for key, value in self.app_env.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value.replace("{tmp}", self.tmp)
        self.app = self._spawn("app", [WINE_RUN, exe or self.app_path, *args], env=env)
        self.app_pid = self.app.pid
        self._log(f"started {exe or self.app_path} under Wine (wine PID {self.app_pid})")
        return self.app

    def xid(self, caption, timeout=10):
        # The X windows belong to Wine's processes, not to the one started: found by title.
        return h.wait_until(lambda: find_x_window(self, caption), timeout, 0.1,
                            f"X window {caption!r}")

    def stop_app(self):
        if self.prefix:
            end_wine(self.prefix, self.env)
        self.app = None
        self.app_pid = None

    def stop(self, failed=False):
        if self.prefix:
            try:
                end_wine(self.prefix, self.env)
            except Exception as e:  # the harness still stops everything by PID
                self._log(f"wineserver -k: {e}")
        super().stop(failed)

    def wait_app_exit(self, timeout=10):
        h.wait_until(lambda: self.app.poll() is not None, timeout, what="the program to end")
        return self.app.returncode


def temp_folder(name):
    return tempfile.mkdtemp(prefix=f"kolvaron-{name}-")
