#!/usr/bin/python3
# Start-up time and memory of the real desktop program under Xvfb against a bare Qt window of the
# same size, measured from outside: process start to the window mapped and painted, and VmRSS
# then. Also how long "&Berechnen" and "&Auswertung der Berechung" take, key release to settled screen.
#
# Usage: bench/startup.py [--runs N] [--kolvaron PATH] [--bare PATH] [--also NAME=PATH ...]
# --also adds another build (say, one from before a change) to the same interleaved runs.
# Needs Xvfb and xdotool; talks to the X server through libX11/libXtst with ctypes (stdlib only).
# The two programs run interleaved on one private display with the same environment, so a
# warm page cache or a busy machine hits both alike; the figures are medians.

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Measured against the bare window with one label: any program that shows text pays for
# fontconfig and a font, so that is the floor the window's own work stands on.
STARTUP_TARGET = 1.05  # kolvaron's start-up median at most this times the labelled window's
RSS_TARGET = 1.1       # and its resident memory at most this times the labelled window's
SETTLE_SECONDS = 0.4  # how long after the first paint the memory is read a second time

# ---- A minimal Xlib client -------------------------------------------------------------------

MapNotify = 19
SubstructureNotifyMask = 1 << 19
ZPixmap = 2
AllPlanes = 0xFFFFFFFF


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class X:
    def __init__(self, display_name):
        self.lib = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        lib = self.lib
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        lib.XGetImage.restype = ctypes.POINTER(XImage)
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XFree.argtypes = [ctypes.c_void_p]
        lib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        lib.XStringToKeysym.restype = ctypes.c_ulong
        lib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        lib.XKeysymToKeycode.restype = ctypes.c_ubyte
        lib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        # A window that vanishes between two requests must not end this process.
        self._on_error = ErrorHandler(lambda d, e: 0)
        lib.XSetErrorHandler(self._on_error)
        self.dpy = lib.XOpenDisplay(display_name.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display_name}")
        self.root = lib.XDefaultRootWindow(self.dpy)
        lib.XSelectInput(self.dpy, self.root, SubstructureNotifyMask)
        lib.XSync(self.dpy, 0)
        self.fd = lib.XConnectionNumber(self.dpy)

    def drain(self):
        """Returns the top-level windows mapped since the last call."""
        mapped = []
        event = XEvent()
        while self.lib.XPending(self.dpy):
            self.lib.XNextEvent(self.dpy, ctypes.byref(event))
            if event.type == MapNotify and not event.xmap.override_redirect:
                mapped.append(event.xmap.window)
        return mapped

    def wait_map(self, deadline):
        while time.monotonic() < deadline:
            mapped = self.drain()
            if mapped:
                return mapped[0], time.monotonic()
            select.select([self.fd], [], [], 0.001)
        raise TimeoutError("no window was mapped")

    def size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        ok = self.lib.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x),
                                   ctypes.byref(y), ctypes.byref(w), ctypes.byref(h),
                                   ctypes.byref(b), ctypes.byref(d))
        return (w.value, h.value) if ok else None

    def pixels(self, window):
        """The window's contents as bytes (None while it cannot be read)."""
        size = self.size(window)
        if not size:
            return None
        image = self.lib.XGetImage(self.dpy, window, 0, 0, size[0], size[1], AllPlanes, ZPixmap)
        if not image:
            return None
        im = image.contents
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        # XDestroyImage is a macro: free the data, then the structure.
        self.lib.XFree(ctypes.c_void_p(im.data))
        self.lib.XFree(image)
        return size, data

    def key(self, name, press):
        code = self.lib.XKeysymToKeycode(self.dpy, self.lib.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.dpy, code, 1 if press else 0, 0)
        self.lib.XFlush(self.dpy)


def painted(shot):
    """Whether the window shows anything but the unpainted black of a fresh X window."""
    return shot is not None and shot[1].count(0) != len(shot[1])


# ---- Processes -------------------------------------------------------------------------------


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_xvfb(folder):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-br"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(folder, "xvfb.log"), "w"))
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def launch(x, program, env, timeout=20.0):
    """Starts program (a path, or a list with arguments); returns (process, window, seconds to
    painted, RSS in KiB then)."""
    command = [program] if isinstance(program, str) else list(program)
    x.drain()
    t0 = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = t0 + timeout
    try:
        window, _ = x.wait_map(deadline)
        while not painted(x.pixels(window)):
            if time.monotonic() > deadline:
                raise TimeoutError(f"{program} never painted its window")
            time.sleep(0.0005)
        seconds = time.monotonic() - t0
        return process, window, seconds, rss_kib(process.pid)
    except BaseException:
        stop(process)
        raise


def settle_time(x, window, action, quiet=0.4, timeout=5.0):
    """Runs action (which returns the moment of the click) and returns seconds from that moment
    until the window first showed what it finally settles on."""
    before = x.pixels(window)
    clicked = action()
    frames = [(clicked, before)]
    deadline = clicked + timeout
    while time.monotonic() < deadline:
        shot = x.pixels(window)
        now = time.monotonic()
        if shot != frames[-1][1]:
            frames.append((now, shot))
        elif now - frames[-1][0] > quiet:
            break
        time.sleep(0.0002)
    if len(frames) == 1:
        raise RuntimeError("the window did not change")
    return frames[-1][0] - clicked


def press_space(x):
    x.key("space", True)
    time.sleep(0.02)
    x.key("space", False)  # a button clicks on release
    return time.monotonic()


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, check=True)


def responsiveness(x, display, program, env):
    """Typed inputs, then "&Berechnen" and "&Auswertung der Berechung" pressed by real keys."""
    process, window, _, _ = launch(x, program, env)
    try:
        time.sleep(0.3)
        xdotool(display, "windowfocus", "--sync", str(window))
        # Enter moves from box to box and from the last one to "&Berechnen".
        for text in ["1.250", "120", "5,5", "5"]:
            xdotool(display, "type", "--delay", "5", text)
            xdotool(display, "key", "Return")
        time.sleep(0.3)
        compact = x.size(window)
        berechnen = settle_time(x, window, lambda: press_space(x))
        # The calculation leaves the focus on "&Auswertung der Berechung".
        auswertung = settle_time(x, window, lambda: press_space(x))
        wide = x.size(window)
        if not (compact and wide and wide[0] > compact[0]):
            raise RuntimeError(f"the window did not widen ({compact} -> {wide})")
        return berechnen, auswertung
    finally:
        stop(process)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.join(os.path.dirname(here), "build-bench")
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--kolvaron", default=os.path.join(build, "app", "kolvaron"))
    parser.add_argument("--bare", default=os.path.join(build, "bench", "kolvaron_bare_window"))
    parser.add_argument("--also", action="append", default=[], metavar="NAME=PATH",
                        help="another build of the program to run interleaved with the others")
    args = parser.parse_args()
    for program in (args.kolvaron, args.bare):
        if not os.access(program, os.X_OK):
            sys.exit(f"startup: {program} not found; build with -DKOLVARON_BUILD_BENCH=ON")
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"startup: {tool} is missing (apt-get install xvfb xdotool)")

    with tempfile.TemporaryDirectory(prefix="kolvaron-startup-") as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        xvfb, display = start_xvfb(folder)
        try:
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
                   "DISPLAY": display, "XDG_RUNTIME_DIR": runtime, "LANG": "de_DE.UTF-8",
                   "QT_QPA_PLATFORM": "xcb", "GSETTINGS_BACKEND": "memory",
                   # A web page must never reach a real browser, not even by accident.
                   "BROWSER": "/bin/true"}
            x = X(display)
            # The bare window with one label: what drawing any text costs (fontconfig, fonts).
            programs = [("kolvaron", args.kolvaron), ("bare", args.bare),
                        ("text", [args.bare, "--text"])]
            for extra in args.also:
                name, _, path = extra.partition("=")
                if not path or not os.access(path, os.X_OK):
                    sys.exit(f"startup: --also wants NAME=PATH of a program, not {extra!r}")
                programs.append((name, path))
            times = {name: [] for name, _ in programs}
            rss = {name: [] for name, _ in programs}
            # Work deferred until just after the first paint (the window icon) is not in the
            # figure above; this one, a moment later, has it.
            settled = {name: [] for name, _ in programs}
            # One unmeasured start of each first: the page cache then holds both the same way.
            for _, program in programs:
                stop(launch(x, program, env)[0])
            for _ in range(args.runs):
                for name, program in programs:
                    process, _, seconds, kib = launch(x, program, env)
                    time.sleep(SETTLE_SECONDS)
                    settled[name].append(rss_kib(process.pid))
                    stop(process)
                    times[name].append(seconds)
                    rss[name].append(kib)

            t_k, t_b = statistics.median(times["kolvaron"]), statistics.median(times["bare"])
            r_k, r_b = statistics.median(rss["kolvaron"]), statistics.median(rss["bare"])
            print(f"nproc {os.cpu_count()}, {args.runs} interleaved runs each, display {display}")
            print(f"start-up to painted window: kolvaron {t_k * 1000:.1f} ms, "
                  f"bare window {t_b * 1000:.1f} ms (min {min(times['kolvaron']) * 1000:.1f} / "
                  f"{min(times['bare']) * 1000:.1f} ms)")
            print(f"resident memory then:       kolvaron {r_k / 1024:.1f} MiB, "
                  f"bare window {r_b / 1024:.1f} MiB")
            s_k, s_b = statistics.median(settled["kolvaron"]), statistics.median(settled["bare"])
            later = f"and {SETTLE_SECONDS:.1f} s later:"
            print(f"{later:28s}kolvaron {s_k / 1024:.1f} MiB, "
                  f"bare window {s_b / 1024:.1f} MiB (ratio {s_k / s_b:.2f})")
            t_t, r_t = statistics.median(times["text"]), statistics.median(rss["text"])
            ratio_t, ratio_r = t_k / t_t, r_k / r_t
            print(f"bare window with one label: {t_t * 1000:.1f} ms (ratio {t_t / t_b:.2f}), "
                  f"{r_t / 1024:.1f} MiB (ratio {r_t / r_b:.2f}); kolvaron against it: "
                  f"{t_k / t_t:.2f} and {r_k / r_t:.2f}")
            for name, _ in programs[3:]:
                print(f"{name}: {statistics.median(times[name]) * 1000:.1f} ms "
                      f"(ratio {statistics.median(times[name]) / t_b:.2f}), "
                      f"{statistics.median(rss[name]) / 1024:.1f} MiB "
                      f"(ratio {statistics.median(rss[name]) / r_b:.2f}), "
                      f"{statistics.median(settled[name]) / 1024:.1f} MiB {SETTLE_SECONDS:.1f} s later")
            verdict = lambda ok: "ok" if ok else "OVER TARGET"
            print("against the window with one label:")
            print(f"start-up ratio {ratio_t:.2f} (target <= {STARTUP_TARGET}) "
                  f"{verdict(ratio_t <= STARTUP_TARGET)}")
            print(f"RSS ratio      {ratio_r:.2f} (target <= {RSS_TARGET}) "
                  f"{verdict(ratio_r <= RSS_TARGET)}")

            clicks = [responsiveness(x, display, args.kolvaron, env) for _ in range(5)]
            print("real window, key release to settled screen (median of 5, polling ~1 ms):")
            print(f"  &Berechnen                 {statistics.median(c[0] for c in clicks) * 1000:.1f} ms")
            print(f"  &Auswertung der Berechung  {statistics.median(c[1] for c in clicks) * 1000:.1f} ms")
        finally:
            stop(xvfb)


if __name__ == "__main__":
    main()
