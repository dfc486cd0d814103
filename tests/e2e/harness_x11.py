# End-to-end harness, the X side of a session: the private Xvfb display, window ids, names and
# geometry from the X server, screenshots, and real keyboard and mouse input through xdotool.

import ctypes
import os
import re
import time

from harness_atspi import describe, extents
from harness_processes import MAIN_CAPTION, E2EFailure, E2ESkip, wait_until


class X11Desktop:
    """The session's X display and real input; mixed into Session."""

    # Every other test runs without a window manager. This starts a real one from Debian on the
    # session's display, before the program; it reads its stock configuration (HOME is private)
    # and is stopped with the session.
    WINDOW_MANAGERS = {"openbox": ["/usr/bin/openbox", "--sm-disable"],
                       "xfwm4": ["/usr/bin/xfwm4", "--compositor=off", "--sm-client-disable"]}

    def start_window_manager(self, name="openbox", timeout=20):
        argv = self.WINDOW_MANAGERS[name]
        if not os.path.exists(argv[0]):
            raise E2ESkip(f"{name} is not installed")
        self._spawn(name, argv)
        # A window manager announces itself through _NET_SUPPORTING_WM_CHECK on the root window.
        wait_until(lambda: "window id" in self.run(["/usr/bin/xprop", "-root",
                                                    "_NET_SUPPORTING_WM_CHECK"], check=False).stdout,
                   timeout, 0.05, f"{name} to manage the display")
        self._log(f"{name} manages {self.env['DISPLAY']}")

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
