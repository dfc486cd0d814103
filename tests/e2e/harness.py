# End-to-end harness: runs the real kolvaron program on a private Xvfb display with its own D-Bus
# session and accessibility bus, an optional private CUPS with a CUPS-PDF queue and a capture
# script in place of the browser, and drives it through AT-SPI (reading) and xdotool (real input).
#
# Everything a session starts lives in one temporary folder and is stopped by its PID when the
# session ends, also after a failure or a timeout. This process makes itself a child subreaper,
# so daemons that detach (the accessibility bus launcher, cups filters) still end up as our
# children and are stopped by PID too. Nothing listens on TCP and no address reaches a browser:
# the app's BROWSER is a script that appends the address to a file, and no desktop handler is
# visible to xdg-open. Set KOLVARON_E2E_KEEP=1 to keep the temporary folder for inspection.
#
# Run the tests with /usr/bin/python3 (it has the gi module that pyatspi needs).

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

DEFAULT_BASE = "https://www.kolvaron.example"
MAIN_CAPTION = "Kolvaron  V 2009/3"
TWIPS_PER_PIXEL = 15

_PR_SET_CHILD_SUBREAPER = 36
_PR_SET_PDEATHSIG = 1


class E2EFailure(AssertionError):
    pass


class E2ESkip(Exception):
    """The machine cannot run this test (reported to CTest as skipped, status 77)."""


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls predicate until it returns something truthy; raises with `what` on timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # AT-SPI objects vanish while windows close
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise E2EFailure(f"timed out after {timeout:.1f} s waiting for {what}{detail}")
        time.sleep(interval)


def hard_timeout(seconds):
    """Turns a hang into an exception, so that the session still stops its processes."""

    def on_alarm(signum, frame):
        raise E2EFailure(f"hard timeout of {seconds} s reached")

    def on_term(signum, frame):
        raise E2EFailure("terminated from outside")

    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(seconds)
    # CTest ends a test that overruns with SIGTERM: clean up then as well.
    signal.signal(signal.SIGTERM, on_term)


def _die_with_parent():
    # If this harness is killed outright (SIGKILL from an impatient runner), the desktop it
    # started goes with it instead of lingering; the buses' own children follow their bus.
    ctypes.CDLL(None).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _children_of(pid):
    kids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read().decode("utf-8", "replace")
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        if ppid == pid:
            kids.append(int(entry))
    return kids


def _descendants_of(pid):
    found, todo = [], [pid]
    while todo:
        for kid in _children_of(todo.pop()):
            found.append(kid)
            todo.append(kid)
    return found


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read().decode("utf-8", "replace")
        return stat[stat.rindex(")") + 2] != "Z"
    except OSError:
        return False


def _reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def stop_pids(pids, grace=2.0):
    """SIGTERM, then SIGKILL whatever still runs after `grace` seconds; only the given PIDs."""
    pids = [p for p in pids if p and _alive(p)]
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and any(_alive(p) for p in pids):
        _reap()
        time.sleep(0.05)
    for pid in pids:
        if _alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    _reap()


class Session:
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

    # ----- X server, buses ----------------------------------------------------------------------

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self._spawn("xvfb", ["/usr/bin/Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                             "1280x1024x24", "-nolisten", "tcp", "-noreset", "-dpi", "96"],
                    pass_fds=(write_fd,))
        os.close(write_fd)
        data = b""
        deadline = time.monotonic() + 15
        while not data.endswith(b"\n"):
            if time.monotonic() > deadline:
                raise E2EFailure("Xvfb did not report its display")
            chunk = os.read(read_fd, 64)
            if not chunk:
                raise E2EFailure("Xvfb ended before reporting its display")
            data += chunk
        os.close(read_fd)
        self.env["DISPLAY"] = ":" + data.decode().strip()
        self._log(f"Xvfb on {self.env['DISPLAY']}")

    def _start_dbus(self):
        address = f"unix:path={self.tmp}/session-bus"
        read_fd, write_fd = os.pipe()
        self._spawn("dbus", ["/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                             f"--address={address}", f"--print-address={write_fd}"],
                    pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            printed = f.readline().strip()
        if not printed:
            raise E2EFailure("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed

    def _start_a11y_bus(self):
        # Asking for the address starts at-spi-bus-launcher by D-Bus activation.
        out = self.run(["/usr/bin/dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], timeout=20).stdout
        match = re.search(r'string "([^"]+)"', out)
        if not match:
            raise E2EFailure(f"no accessibility bus address in {out!r}")
        self.a11y_address = match.group(1)
        # pyatspi connects on import, from this process's environment.
        for key in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR", "HOME",
                    "GSETTINGS_BACKEND"):
            os.environ[key] = self.env[key]
        os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_address

    # ----- printing ------------------------------------------------------------------------------

    def start_cups(self, queue="kolvaron-pdf"):
        if os.geteuid() != 0:
            raise E2ESkip("a private cupsd with CUPS-PDF needs root (cups-pdf runs as root)")
        root = self._dir("cups")
        for sub in ("cache", "state", "spool", "log", "pdf", "cups-pdf-spool"):
            self._dir(f"cups/{sub}")
        self._dir("cups/spool/tmp", 0o1777)
        os.chmod(os.path.join(root, "pdf"), 0o1777)
        self.cups_socket = os.path.join(root, "cups.sock")
        self.pdf_dir = os.path.join(root, "pdf")
        with open(os.path.join(root, "cupsd.conf"), "w") as f:
            f.write(f"""# Private scheduler of one end-to-end test: no network, no browsing.
Listen {self.cups_socket}
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultShared No
DefaultAuthType None
LogLevel info
MaxLogSize 0
# The print test reads the documents as the program sent them, before any filter.
PreserveJobFiles Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
""")
        with open(os.path.join(root, "cups-files.conf"), "w") as f:
            f.write(f"""ServerRoot {root}
CacheDir {root}/cache
StateDir {root}/state
RequestRoot {root}/spool
TempDir {root}/spool/tmp
AccessLog {root}/log/access_log
ErrorLog {root}/log/error_log
PageLog {root}/log/page_log
Printcap {root}/printcap
User lp
Group lp
SystemGroup root
""")
        # cups-pdf reads its settings only from /etc/cups (not from the scheduler's ServerRoot)
        # and would write into the job owner's real home, which parallel runs share. So cupsd
        # runs in a mount namespace of its own in which our folder is /etc/cups.
        with open(os.path.join(root, "cups-pdf.conf"), "w") as f:
            f.write(f"""Out {self.pdf_dir}
AnonDirName {self.pdf_dir}
Spool {root}/cups-pdf-spool
Log {root}/log
UserUMask 0022
LogType 3
""")
        self.env["CUPS_SERVER"] = self.cups_socket
        # unshare and sh exec, so this PID is cupsd's own.
        self.cupsd = self._spawn("cupsd", ["/usr/bin/unshare", "--mount", "--propagation", "private",
                              "/bin/sh", "-c", 'mount --bind "$0" /etc/cups && exec "$@"', root,
                              "/usr/sbin/cupsd", "-f", "-c", f"{root}/cupsd.conf",
                              "-s", f"{root}/cups-files.conf"])
        wait_until(lambda: os.path.exists(self.cups_socket), 15, what="cupsd's socket")
        wait_until(lambda: self.run(["/usr/bin/lpstat", "-r"], check=False).returncode == 0, 15,
                   what="cupsd to answer")
        self.run(["/usr/sbin/lpadmin", "-p", queue, "-E", "-v", "cups-pdf:/",
                  "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"], timeout=30)
        self.run(["/usr/sbin/lpadmin", "-d", queue])
        self.queue = queue
        self._log(f"cupsd on {self.cups_socket}, default queue {queue}")

    def pdfs(self):
        """The finished PDFs of the CUPS-PDF queue, oldest first."""
        found = []
        for entry in os.listdir(self.pdf_dir):
            if entry.endswith(".pdf"):
                path = os.path.join(self.pdf_dir, entry)
                found.append((os.stat(path).st_mtime_ns, path))
        return [path for _, path in sorted(found)]

    def jobs_pending(self):
        return self.run(["/usr/bin/lpstat", "-o"], check=False).stdout.strip()

    # ----- the program ---------------------------------------------------------------------------

    def start_app(self):
        env = dict(self.env)
        env.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb",
                    "LANG": "de_DE.UTF-8",
                    # No .desktop handler is visible to the program's xdg-open, so every address
                    # falls through to $BROWSER. (The bus launcher needs the real data dirs.)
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

    def atspi_app(self, timeout=20):
        import pyatspi

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == self.app_pid:
                        return child
                except Exception:
                    continue
            return None

        if self._atspi_app is None:
            self._atspi_app = wait_until(find, timeout, 0.1, "the program on the a11y bus")
        return self._atspi_app

    def windows(self):
        app = self.atspi_app()
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def window(self, caption, timeout=10):
        """The top-level window (frame, filler or alert) with this caption, once it shows."""

        def find():
            for w in self.windows():
                if w is not None and w.name == caption and is_showing(w):
                    return w
            return None

        return wait_until(find, timeout, 0.05, f"window {caption!r}")

    def main_window(self, timeout=20):
        return self.window(MAIN_CAPTION, timeout)

    def window_gone(self, caption, timeout=10):
        wait_until(lambda: not any(w is not None and w.name == caption and is_showing(w)
                                   for w in self.windows()),
                   timeout, 0.05, f"window {caption!r} to close")

    def xid(self, caption, timeout=10):
        """The X window of a top-level of the program, by its exact caption."""

        def find():
            # xdotool's pattern is case-insensitive and also meets WM_CLASS ("kolvaron"), so
            # compare each candidate's WM_NAME exactly.
            out = self.run(["/usr/bin/xdotool", "search", "--onlyvisible", "--pid",
                            str(self.app_pid), "--name", "^" + re.escape(caption)],
                           check=False).stdout.split()
            for candidate in out:
                if self.x_names(candidate)[0] == caption:
                    return candidate
            return None

        return wait_until(find, timeout, 0.1, f"X window {caption!r}")

    def x_names(self, xid):
        """WM_NAME and _NET_WM_NAME of an X window (what a window manager shows as caption)."""
        out = self.run(["/usr/bin/xprop", "-id", str(xid), "WM_NAME", "_NET_WM_NAME"],
                       check=False).stdout
        names = []
        for prop in ("WM_NAME", "_NET_WM_NAME"):
            match = re.search(rf"^{prop}\([A-Z0-9_]+\) = (.*)$", out, re.M)
            names.append(_xprop_string(match.group(1)) if match else None)
        return tuple(names)

    def x_geometry(self, xid):
        out = self.run(["/usr/bin/xwininfo", "-id", str(xid)]).stdout
        values = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):"
                                 r"\s*(-?\d+)", out, re.M))
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def screenshot(self, caption, filename):
        """Saves the window into the screenshots folder (when one is set) and returns the path."""
        folder = self.screenshots or self._dir("shots")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, filename)
        self.run(["/usr/bin/import", "-window", str(self.xid(caption)), path])
        return path

    # ----- input ---------------------------------------------------------------------------------

    def focus_window(self, caption):
        self.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(self.xid(caption))])

    def type_text(self, text, caption=MAIN_CAPTION):
        self.focus_window(caption)
        # xdotool decodes its argument by the C library's locale, and this machine's C library
        # has no German one: without a UTF-8 locale it rejects anything beyond ASCII.
        self.run(["/usr/bin/xdotool", "type", "--delay", "15", text], env={"LC_ALL": "C.UTF-8"})

    def map_keysym(self, keysym):
        """Gives a keysym (e.g. 0x0ad1, U+2019) a keycode of its own for the rest of the session.
        xdotool types a character missing from the keymap by remapping a keycode for the one
        key press and back; a program that reads the press after the change back loses it.
        Map before starting the program, so that it reads the mapping once at start."""
        x11 = ctypes.CDLL("libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_int)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = x11.XOpenDisplay(self.env["DISPLAY"].encode())
        if not display:
            raise E2EFailure("cannot open the X display to change the keymap")
        try:
            low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
            x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
            count = high.value - low.value + 1
            table = x11.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
            free = [low.value + i for i in range(count)
                    if all(table[i * per.value + j] == 0 for j in range(per.value))]
            x11.XFree(table)
            if not free:
                raise E2EFailure("no free keycode in the keymap")
            syms = (ctypes.c_ulong * 1)(keysym)
            x11.XChangeKeyboardMapping(display, free[-1], 1, syms, 1)
            x11.XSync(display, 0)
        finally:
            x11.XCloseDisplay(display)

    def key(self, *keys, caption=None):
        if caption:
            self.focus_window(caption)
        self.run(["/usr/bin/xdotool", "key", "--delay", "30", *keys])

    def click(self, acc, button=1):
        """A real mouse click at the centre of the control: respects modality, works on labels."""
        x, y, w, h = extents(acc)
        if w <= 0 or h <= 0:
            raise E2EFailure(f"{describe(acc)} has no area on screen")
        target = (x + w // 2, y + h // 2)
        # "mousemove --sync" waits for a motion event, and there is none when the pointer is
        # already there (a second click on the same button): it would stall for seconds.
        where = self.run(["/usr/bin/xdotool", "getmouselocation", "--shell"]).stdout
        here = tuple(int(v) for v in re.findall(r"^[XY]=(-?\d+)$", where, re.M))
        sync = [] if here == target else ["--sync"]
        self.run(["/usr/bin/xdotool", "mousemove", *sync, str(target[0]), str(target[1]),
                  "click", str(button)])

    def press(self, acc):
        """The AT-SPI "Press" action: ignores modality, so use it only where none is open."""
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                action.doAction(i)
                return
        raise E2EFailure(f"{describe(acc)} offers no press action")

    # ----- opened addresses ----------------------------------------------------------------------

    def opened_urls(self):
        with open(self.url_log, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f if line.strip()]

    def wait_opened(self, count, timeout=10):
        return wait_until(lambda: len(self.opened_urls()) >= count and self.opened_urls(),
                          timeout, 0.05, f"{count} opened address(es)")


def _xprop_string(quoted):
    """Decodes xprop's quoted string value (octal escapes of UTF-8 bytes, \\" and \\\\)."""
    raw = quoted.strip()
    if raw.startswith('"') and raw.endswith('"'):
        raw = raw[1:-1]
    out, i = bytearray(), 0
    while i < len(raw):
        if raw[i] == "\\" and i + 3 < len(raw) + 1 and re.match(r"[0-7]{3}", raw[i + 1:i + 4]):
            out.append(int(raw[i + 1:i + 4], 8))
            i += 4
        elif raw[i] == "\\" and i + 1 < len(raw):
            out += raw[i + 1].encode()
            i += 2
        else:
            out += raw[i].encode()
            i += 1
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError:  # a STRING property is Latin-1
        return out.decode("latin-1")


# ----- AT-SPI helpers (free functions: they work on any accessible) -------------------------------

def role_name(acc):
    return acc.getRoleName()


def is_showing(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def is_enabled(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def is_focused(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_FOCUSED)


def extents(acc):
    import pyatspi
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def describe(acc):
    try:
        return f"<{role_name(acc)} {acc.name!r} at {extents(acc)}>"
    except Exception:
        return "<vanished accessible>"


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_all(root, role=None, name=None, description=None, predicate=None):
    found = []
    for acc in walk(root):
        try:
            if role is not None and role_name(acc) != role:
                continue
            if name is not None and acc.name != name:
                continue
            if description is not None and acc.description != description:
                continue
            if predicate is not None and not predicate(acc):
                continue
        except Exception:
            continue
        found.append(acc)
    return found


def find(root, role=None, name=None, description=None, predicate=None, timeout=5):
    """Exactly one match, waited for; fails loudly on none or several."""
    what = f"role={role!r} name={name!r} description={description!r}"

    def once():
        hits = find_all(root, role, name, description, predicate)
        if len(hits) > 1:
            raise E2EFailure(f"{len(hits)} controls match {what}: "
                             + ", ".join(describe(h) for h in hits))
        return hits[0] if hits else None

    return wait_until(once, timeout, 0.05, what)


def button(window, caption):
    """A push button by its caption; Qt exposes it without the access-key ampersand."""
    return find(window, role="push button", name=caption.replace("&", ""))


def text_of(acc):
    """The shown text of a label or box: its text interface when it has one, else its name."""
    try:
        text = acc.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return acc.name
    except Exception:
        return acc.name


def set_text_boxes(session, texts):
    """Types the inputs with Enter after each, starting where the focus is (tfBehälter)."""
    for text in texts:
        if text:
            session.type_text(text)
        session.key("Return")


def message_text(alert):
    """The text of a message box: the labels inside the alert, joined."""
    parts = [text_of(a) for a in find_all(alert, role="label")]
    return "\n".join(p for p in parts if p)


def expect(condition, message):
    if not condition:
        raise E2EFailure(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise E2EFailure(f"{what}: expected {expected!r}, got {actual!r}")


# ----- the program's windows, located by their designed positions (twips) ---------------------
# Qt 6.4 exposes neither object names nor accessible ids over AT-SPI, so controls are found by
# role and by where the layout puts them inside their window.

FORM1_BOXES = {  # name: (left, top, width, height)
    "tfBehälter": (240, 1680, 3855, 285),
    "tfNachfüllmenge": (240, 2280, 3855, 285),
    "tfSollkonzentration": (240, 2880, 3855, 285),
    "tfIstkonzentration": (240, 3480, 3855, 285),
}
FORM1_VALUES = {
    "Konzentration": (2400, 4680, 1695, 255),
    "Menge": (2400, 5040, 1695, 255),
    "Wasser": (6360, 1920, 975, 255),
    "Konzentrat": (6360, 2520, 975, 255),
    "Dauer": (6360, 3120, 975, 255),
}
FORM1_VALUE_SPOKEN = {  # name: (the caption it is read with, its unit)
    "Konzentration": ("Mischung", "%"),
    "Menge": ("Menge", "L"),
    "Wasser": ("Benötigte Wassermenge", "L"),
    "Konzentrat": ("Benötigte Konzentratmenge", "L"),
    "Dauer": ("Durchschnittliche Anmischdauer", "min"),
}
FORM1_PICTURES = {
    "Image1 compact": (3369, 120, 1125, 1125),
    "Image1 wide": (6501, 120, 1125, 1125),
    "Image5": (240, 4680, 1200, 1200),
    "Image6": (4920, 4680, 1080, 1260),
    "Image7": (4920, 5880, 1095, 1215),
    "Image8": (4920, 7080, 1095, 1215),
}
FORM2_CAPTION = "Impressum"
FORM2_LINKS = {
    "Image4": (120, 480, 4410, 750),
    "Image1": (4680, 120, 1125, 1125),
    "Label7": (1200, 2760, 2535, 255),
}
FORM3_CAPTION = "Info - Mischgerät Tavelo"
FORM3_LINKS = {
    "Image3": (240, 0, 3000, 3480),
    "Label1": (360, 2760, 1575, 495),
    "Image1": (4680, 120, 1125, 1125),
}
COMPACT_WIDTH, WIDE_WIDTH, WINDOW_HEIGHT = px(4695), px(7800), px(8835)
CONTROL_ROLES = ("label", "image", "icon", "panel", "static", "filler", "text", "push button")


def control_at(window, box, roles=CONTROL_ROLES, tolerance=2, timeout=5):
    """The one control of these roles whose box is the designed one (left, top, width, height)."""
    left, top, width, height = box
    wx, wy, _, _ = extents(window)

    def matches(acc):
        if acc is window or role_name(acc) not in roles:
            return False
        x, y, w, h = extents(acc)
        return (abs(x - wx - px(left)) <= tolerance and abs(y - wy - px(top)) <= tolerance
                and abs(w - px(width)) <= tolerance and abs(h - px(height)) <= tolerance)

    return find(window, predicate=matches, timeout=timeout)


class Form1:
    """The calculator window as a user sees it: boxes, buttons, value labels, messages."""

    def __init__(self, session):
        self.s = session
        self.win = session.main_window()

    def box(self, name):
        return control_at(self.win, FORM1_BOXES[name], roles=("text", "entry", "password text"))

    def box_texts(self):
        return [text_of(self.box(name)) for name in FORM1_BOXES]

    def value(self, name):
        """The shown value of a result label. The program names these labels for screen readers
        as "<caption> <value> <unit>" (Qt 6.4 then hides the label's own text), so the value
        is taken from that name; a label without such a name gives its text."""
        spoken = text_of(control_at(self.win, FORM1_VALUES[name], roles=("label", "static")))
        caption, unit = FORM1_VALUE_SPOKEN[name]
        if spoken == caption:
            return ""
        if spoken.startswith(caption + " ") and spoken.endswith(" " + unit):
            return spoken[len(caption) + 1:-len(unit) - 1]
        return spoken

    def values(self):
        return {name: self.value(name) for name in FORM1_VALUES}

    def picture(self, name):
        return control_at(self.win, FORM1_PICTURES[name])

    def button(self, caption):
        return button(self.win, caption)

    def click_button(self, caption):
        target = self.button(caption)
        expect(is_enabled(target), f"button {caption!r} is disabled")
        self.s.click(target)

    def width(self):
        return self.s.x_geometry(self.s.xid(MAIN_CAPTION))[2]

    def wait_width(self, width, timeout=5):
        return wait_until(lambda: self.width() == width, timeout, 0.05, f"window width {width}")

    def enter_inputs(self, texts):
        """Types the four inputs with Enter after each, from tfBehälter on, as a user would."""
        self.s.focus_window(MAIN_CAPTION)
        self.s.click(self.box("tfBehälter"))
        set_text_boxes(self.s, texts)

    def calculate(self, texts=("1000", "200", "8", "7"), expected=(("Konzentration", "12"),
                                                                      ("Menge", "200"))):
        """Types a calculation, presses "Berechnen" and waits for the shown results."""
        self.enter_inputs(list(texts))
        self.click_button("&Berechnen")
        expected = dict(expected)
        wait_until(lambda: {name: self.value(name) for name in expected} == expected, 5, 0.05,
                   f"the results {expected}")

    def focused_box(self):
        for name in FORM1_BOXES:
            if is_focused(self.box(name)):
                return name
        return None

    def message(self, caption="Kolvaron", timeout=10):
        """Waits for the program's message box and returns (alert, its text)."""
        alert = self.s.window(caption, timeout)
        return alert, message_text(alert)

    def close_message(self, caption="Kolvaron", timeout=5):
        """Return on the box: it has the keyboard focus and OK is its default button."""
        self.s.key("Return", caption=caption)
        self.s.window_gone(caption, timeout)
        # No window manager gives the focus back after a modal box: do what one would do.
        self.s.focus_window(MAIN_CAPTION)


def main_guard(test, seconds=90):
    """Runs test(app_path) with a hard timeout; exit status 0 on success, 1 on failure."""
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} PATH/TO/kolvaron [screenshots-folder]", file=sys.stderr)
        return 2
    if len(sys.argv) > 2:
        os.environ["KOLVARON_E2E_SCREENSHOTS"] = sys.argv[2]
    hard_timeout(seconds)
    started = time.monotonic()
    try:
        test(sys.argv[1])
    except E2ESkip as reason:
        print(f"SKIP: {reason}", flush=True)
        return 77
    except E2EFailure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    finally:
        signal.alarm(0)
    print(f"PASS in {time.monotonic() - started:.1f} s", flush=True)
    return 0
