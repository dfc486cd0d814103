# End-to-end harness, the session: one private desktop with the program running in it, its
# temporary folder, environment and processes, the browser capture, and the program's start and
# stop. The X display, the buses and the print spooler come from their own modules.

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import time

from harness_atspi import AccessibilityBus
from harness_cups import PrivateCups
from harness_processes import (
    _PR_SET_CHILD_SUBREAPER,
    DEFAULT_BASE,
    E2EFailure,
    _alive,
    _descendants_of,
    _die_with_parent,
    stop_pids,
    wait_until,
)
from harness_x11 import X11Desktop

# The desktop entry that stands in for a browser, and what it is the handler of.
CAPTURE_ENTRY = "kolvaron-capture-browser.desktop"
CAPTURE_SCHEMES = ("x-scheme-handler/http", "x-scheme-handler/https")


class Session(X11Desktop, AccessibilityBus, PrivateCups):
    """One private desktop with the program running in it.

    with Session(app_path, cups=True) as s:
        win = s.main_window()
        ...
    """

    def __init__(self, app_path, *, cups=False, base=None, name="e2e", start_app=True,
                 screenshots=None, app_env=None, app_wrapper=None):
        self.app_path = os.path.abspath(app_path)
        # Changes to the program's environment (a value of None removes the variable) and a
        # command that runs the program (strace, unshare); "{tmp}" in either is the session folder.
        self.app_env = dict(app_env or {})
        self.app_wrapper = list(app_wrapper or [])
        self.app_pid = None
        self.want_cups = cups
        self.base = base or os.environ.get("KOLVARON_E2E_BASE", DEFAULT_BASE)
        self.name = name
        self.start_app_on_enter = start_app
        self.screenshots = screenshots or os.environ.get("KOLVARON_E2E_SCREENSHOTS")
        self.tmp = None
        self.procs = []  # (label, Popen) in start order
        self.env = {}
        self.app = None
        self.cupsd = None
        self.cups_socket = None
        self._atspi_app = None
        self.t0 = time.monotonic()

    # ----- life cycle -------------------------------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop(failed=True)
            raise
        return self

    def __exit__(self, exc_type, exc, tb):
        self.stop(failed=exc_type is not None)
        return False

    def start(self):
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self.tmp = tempfile.mkdtemp(prefix=f"kolvaron-{self.name}-")
        os.chmod(self.tmp, 0o755)  # cupsd's filters run as lp and must reach the spool below
        home = self._dir("home")
        runtime = self._dir("runtime", 0o700)
        self._dir("xdg-data-dirs")
        self._dir("xdg-config-dirs")
        self.url_log = os.path.join(self.tmp, "opened-urls.txt")
        open(self.url_log, "w").close()
        browser = os.path.join(self._dir("bin"), "capture-browser")
        with open(browser, "w") as f:
            f.write("#!/bin/sh\n# Records the address instead of opening it.\n"
                    f"printf '%s\\n' \"$1\" >> '{self.url_log}'\n")
        os.chmod(browser, 0o755)
        self._register_capture_browser(browser)

        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "DBUS_", "AT_SPI", "QT_", "LC_", "CUPS_", "KDE_",
                                    "GNOME_", "WAYLAND_"))
               and k not in ("DE", "DESKTOP_SESSION", "DISPLAY", "BROWSER", "LANGUAGE",
                             "XAUTHORITY", "SESSION_MANAGER")}
        env.update({
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": self._dir("home/.config"),
            "XDG_DATA_HOME": self._dir("home/.local/share"),
            "XDG_CACHE_HOME": self._dir("home/.cache"),
            "GSETTINGS_BACKEND": "memory",
            "BROWSER": browser,
            "LANG": "de_DE.UTF-8",
        })
        self.env = env
        self._start_xvfb()
        self._start_dbus()
        self._start_a11y_bus()
        # Without our cupsd the app must still never see the machine's spooler.
        self.cups_socket = os.path.join(self.tmp, "cups", "cups.sock")
        self.env["CUPS_SERVER"] = self.cups_socket
        if self.want_cups:
            self.start_cups()
        if self.start_app_on_enter:
            self.start_app()

    def _register_capture_browser(self, browser):
        """Makes the capture script the desktop's handler for web addresses. xdg-open (the
        program's, and the one Wine hands links to) asks the desktop's handler before it looks
        at BROWSER, so a browser installed on the machine (chromium's desktop entry) would
        otherwise get the address. The user's own list comes first in every lookup, whatever
        the system's lists and caches name."""
        entry = os.path.join(self._dir("home/.local/share/applications"), CAPTURE_ENTRY)
        with open(entry, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Kolvaron test capture\n"
                    f"Exec={browser} %u\nNoDisplay=true\n"
                    f"MimeType={';'.join(CAPTURE_SCHEMES)};\n")
        with open(os.path.join(self._dir("home/.config"), "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n"
                    + "".join(f"{scheme}={CAPTURE_ENTRY}\n" for scheme in CAPTURE_SCHEMES))

    def stop(self, failed=False):
        signal.alarm(0)
        if self.app is not None and self.app.poll() is None and failed:
            self._log("app still running at the end; stopping it")
        # Reverse start order: app first, daemons last.
        for label, proc in reversed(self.procs):
            stop_pids([proc.pid])
        # Whatever detached from the ones above was reparented to us (subreaper).
        stop_pids(_descendants_of(os.getpid()))
        for label, proc in self.procs:
            try:
                proc.wait(timeout=1)
            except subprocess.TimeoutExpired:
                pass
        if failed and self.tmp:
            self._dump_logs()
        if self.tmp and not os.environ.get("KOLVARON_E2E_KEEP"):
            shutil.rmtree(self.tmp, ignore_errors=True)
        elif self.tmp:
            self._log(f"kept {self.tmp}")

    def _dir(self, rel, mode=0o755):
        path = os.path.join(self.tmp, rel)
        os.makedirs(path, exist_ok=True)
        os.chmod(path, mode)
        return path

    def _log(self, text):
        print(f"[{time.monotonic() - self.t0:7.2f}s] {text}", flush=True)

    def _spawn(self, label, argv, env=None, **kw):
        logpath = os.path.join(self.tmp, f"{label}.log")
        log = open(logpath, "ab")
        proc = subprocess.Popen(argv, env=env or self.env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, cwd=self.tmp,
                                preexec_fn=_die_with_parent, **kw)
        log.close()
        self.procs.append((label, proc))
        return proc

    def _dump_logs(self):
        logs = [os.path.join(self.tmp, e) for e in sorted(os.listdir(self.tmp)) if e.endswith(".log")]
        cups_logs = os.path.join(self.tmp, "cups", "log")
        if os.path.isdir(cups_logs):
            logs += [os.path.join(cups_logs, e) for e in sorted(os.listdir(cups_logs))]
        for entry in logs:
            if os.path.isfile(entry):
                with open(entry, "rb") as f:
                    tail = f.read()[-3000:].decode("utf-8", "replace")
                if tail.strip():
                    print(f"----- {entry} (tail) -----\n{tail}", flush=True)

    def run(self, argv, timeout=20, check=True, env=None):
        """Runs a helper command (xdotool, lpadmin, ...) in the session's environment."""
        result = subprocess.run(argv, env=dict(self.env, **(env or {})), capture_output=True,
                                text=True, timeout=timeout, cwd=self.tmp)
        if check and result.returncode != 0:
            raise E2EFailure(f"{argv[0]} failed ({result.returncode}): "
                             f"{result.stderr.strip() or result.stdout.strip()}")
        return result

    # ----- the program ---------------------------------------------------------------------------

    def start_app(self):
        env = dict(self.env)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb",
                    "LANG": "de_DE.UTF-8",
                    # Only the capture entry is visible to the program's xdg-open (with the
                    # system's entries hidden too, a lookup that missed the user's list would
                    # still end at $BROWSER). The bus launcher needs the real data dirs.
                    "XDG_DATA_DIRS": os.path.join(self.tmp, "xdg-data-dirs"),
                    "XDG_CONFIG_DIRS": os.path.join(self.tmp, "xdg-config-dirs")})
        for key, value in self.app_env.items():
            if value is None:
                env.pop(key, None)
            else:
                env[key] = value.replace("{tmp}", self.tmp)
        wrapper = [part.replace("{tmp}", self.tmp) for part in self.app_wrapper]
        self.app = self._spawn("app", wrapper + [self.app_path], env=env)
        self.app_pid = self.app.pid
        if wrapper:
            # A wrapper that forks (strace) runs the program as its child: find it by its binary.
            self.app_pid = wait_until(self._find_program_pid, 20, 0.02, "the program's process")
        self._log(f"started {self.app_path} as PID {self.app_pid}")
        return self.app

    def stop_app(self):
        """Ends the program (and whatever it started) so that start_app can run it again, with
        other app_env or app_wrapper, on the same desktop: pyatspi stays tied to the first
        accessibility bus of a process, so one test process keeps one session."""
        if self.app is not None:
            stop_pids(_descendants_of(self.app.pid) + [self.app.pid])
        self.app = None
        self.app_pid = None
        self._atspi_app = None

    def _find_program_pid(self):
        for pid in [self.app.pid] + _descendants_of(self.app.pid):
            try:
                if (os.readlink(f"/proc/{pid}/exe") == os.path.realpath(self.app_path)
                        and _alive(pid)):
                    return pid
            except OSError:
                continue
        return None

    def wait_app_exit(self, timeout=10):
        try:
            return self.app.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f"the program did not end within {timeout} s")

    # ----- opened addresses ----------------------------------------------------------------------

    def opened_urls(self):
        with open(self.url_log, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def wait_opened(self, count, timeout=10):
        return wait_until(lambda: len(self.opened_urls()) >= count and self.opened_urls(),
                          timeout, 0.05, f"{count} opened address(es)")
