#!/usr/bin/python3
# End to end: printing through a slow print server, and one that stops answering halfway, as
# plant network printers do. Between the program and the private cupsd sits a proxy that holds
# each request for a while, or passes only the first few and then never answers. Throughout a
# print the window must go on answering: what is typed lands at once where the user typed it,
# a press is one job, a close request closes the window at once (the job pressed before still
# reaches the spooler), a hung server ends in a German message after the program's bound, and
# a display lost meanwhile ends the program at once. Last, a spool folder on a full disk: the
# spooler refuses the cut-short document, and the program says so.
import ctypes
import os
import signal
import socket
import threading
import time

import harness as h

ANSWER_SECONDS = 1.0
# The program gives up a print after 30 s; the message comes within a few seconds of that.
JOB_BOUND_SECONDS = 30


class RequestProxy:
    """A Unix socket in front of cupsd that holds each HTTP request `delay` seconds before
    passing it on, and after `stop_after` requests passes nothing more (the server seems to
    hang). Requests are counted by the chunks that begin with an HTTP method."""

    METHODS = (b"POST ", b"GET ", b"PUT ", b"HEAD ", b"OPTIONS ", b"DELETE ")

    def __init__(self, path, target, delay=0.0, stop_after=None):
        self.target, self.delay, self.stop_after = target, delay, stop_after
        self.requests = 0
        self.lock = threading.Lock()
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        self.sock.listen(16)
        self.conns = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.sock.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.target)
            self.conns += [client, server]
            threading.Thread(target=self._pump, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, False), daemon=True).start()

    def _pump(self, src, dst, upstream):
        held = False
        while True:
            try:
                data = src.recv(65536)
            except OSError:
                return
            if not data:
                try:
                    dst.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            if upstream and data.startswith(self.METHODS):
                with self.lock:
                    self.requests += 1
                    held = self.stop_after is not None and self.requests > self.stop_after
                if not held:
                    time.sleep(self.delay)
            if held:
                continue  # swallowed: the server never hears of it, the client never hears back
            try:
                dst.sendall(data)
            except OSError:
                return

    def close(self):
        for conn in self.conns:
            conn.close()
        self.sock.close()


def send_close_request(display, xid):
    """What a window manager sends for the frame's close button: WM_DELETE_WINDOW."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(display.encode())
    h.expect(dpy, f"cannot open display {display}")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(xid, 0) if isinstance(xid, str) else xid
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, event.xclient.window, 0, 0, ctypes.byref(event))
    x11.XFlush(ctypes.c_void_p(dpy))
    x11.XCloseDisplay(ctypes.c_void_p(dpy))


def showing(s):
    return [w.name for w in s.windows() if w is not None and h.is_showing(w)]


def answered_at_once(s, form, what):
    """Reads a result while a print is under way: it must come within a second."""
    asked = time.monotonic()
    h.expect_equal(form.value("Menge"), "200", f"the result read {what}")
    took = time.monotonic() - asked
    h.expect(took < ANSWER_SECONDS, f"the window took {took:.1f} s to answer {what}")


def start_behind_proxy(s, **proxy):
    path = os.path.join(s.tmp, f"proxy-{time.monotonic_ns()}.sock")
    server = RequestProxy(path, s.cups_socket, **proxy)
    s.stop_app()
    s.app_env = {"CUPS_SERVER": path}
    s.start_app()
    form = h.Form1(s)
    form.calculate()
    return server, form


def new_pdfs(s, before):
    return [p for p in s.pdfs() if p not in before]


def case_slow_server(s):
    """Each request answered after 1.2 s: the print takes many seconds and goes through; the
    window answers throughout, and keys typed meanwhile land in the box that has the focus."""
    server, form = start_behind_proxy(s, delay=1.2)
    try:
        before = s.pdfs()
        started = time.monotonic()
        form.click_button("&Drucken")
        time.sleep(0.5)
        answered_at_once(s, form, "while the slow print is under way")
        form.click_button("&Löschen")
        h.wait_until(lambda: form.box_texts() == ["", "", "", ""], ANSWER_SECONDS, 0.05,
                     "the boxes emptied by Löschen during the print")
        s.type_text("55")
        h.wait_until(lambda: form.box_texts()[0] == "55", ANSWER_SECONDS, 0.05,
                     "55 typed during the print in the first box")
        h.expect(not new_pdfs(s, before), "the print came before the test could type: too fast "
                 "to show anything")
        h.wait_until(lambda: len(new_pdfs(s, before)) == 1 and not s.jobs_pending(), 60, 0.1,
                     "the slow print's PDF")
        s._log(f"slow server (1.2 s a request, {server.requests} requests): printed after "
               f"{time.monotonic() - started:.1f} s")
        time.sleep(1.0)
        h.expect_equal(len(new_pdfs(s, before)), 1, "jobs of one press")
        h.expect("Kolvaron" not in showing(s), "a message came after a print that went through")
        h.expect_equal(form.box_texts(), ["55", "", "", ""], "the boxes after the print")

        # Two presses, two jobs.
        form.click_button("&Löschen")
        form.calculate()
        before = s.pdfs()
        form.click_button("&Drucken")
        time.sleep(0.3)
        form.click_button("&Drucken")
        h.wait_until(lambda: len(new_pdfs(s, before)) >= 2 and not s.jobs_pending(), 90, 0.1,
                     "the two presses' PDFs")
        time.sleep(1.0)
        h.expect_equal(len(new_pdfs(s, before)), 2, "jobs of two presses")
    finally:
        server.close()


def case_close_during_print(s):
    """A close request during a slow print closes the window at once; the program ends once
    the job is with the spooler, and the job is not lost."""
    server, form = start_behind_proxy(s, delay=0.5)
    try:
        before = s.pdfs()
        form.click_button("&Drucken")
        time.sleep(0.5)
        send_close_request(s.env["DISPLAY"], s.xid(h.MAIN_CAPTION))
        closed = time.monotonic()
        s.window_gone(h.MAIN_CAPTION, ANSWER_SECONDS)
        s._log(f"closed during the print after {time.monotonic() - closed:.2f} s")
        status = s.wait_app_exit(JOB_BOUND_SECONDS + 5)
        h.expect_equal(status, 0, "the program's exit status after a close during a print")
        h.wait_until(lambda: len(new_pdfs(s, before)) == 1 and not s.jobs_pending(), 20, 0.1,
                     "the job pressed before the close")
        s.app = None
    finally:
        server.close()


def case_server_stops(s):
    """The server stops after two requests: a German message after the bound, the window
    answering meanwhile and afterwards, and no job printed late. Then the display is lost
    while a second print hangs: the program ends at once, without a crash."""
    server, form = start_behind_proxy(s, stop_after=2)
    try:
        before = s.pdfs()
        started = time.monotonic()
        form.click_button("&Drucken")
        time.sleep(1.0)
        answered_at_once(s, form, "while the print server hangs")
        form.click_button("&Löschen")
        form.calculate()
        answered_at_once(s, form, "after a calculation while the print server hangs")
        _, text = form.message(timeout=JOB_BOUND_SECONDS + 10)
        waited = time.monotonic() - started
        s._log(f"server stopped after {server.requests} requests: message after {waited:.1f} s: "
               f"{text!r}")
        h.expect(waited < JOB_BOUND_SECONDS + 5, f"the message came after {waited:.1f} s")
        h.expect("Drucker" in text, f"the message does not mention the printer: {text!r}")
        form.close_message()
        form.click_button("&Löschen")
        form.calculate()
        h.expect(not new_pdfs(s, before), "a print given up came after all")

        form.click_button("&Drucken")
        time.sleep(1.0)
        xvfb = next(proc for label, proc in s.procs if label == "xvfb")
        lost = time.monotonic()
        xvfb.kill()
        status = s.wait_app_exit(10)
        s._log(f"display lost during a hung print: ended after {time.monotonic() - lost:.2f} s "
               f"with status {status}")
        h.expect(status >= 0, f"the program died of signal {-status} when its display was lost")
        s.app = None
    finally:
        server.close()


def case_full_spool_disk(s):
    """The folder Qt writes the document to (TMPDIR) is on a full file system: the spooler
    refuses what arrives, and the program must say so rather than nothing."""
    full = os.path.join(s.tmp, "full")
    os.makedirs(full, exist_ok=True)
    s.stop_app()
    # The program alone sees a small file system on TMPDIR, filled before it starts.
    s.app_wrapper = ["/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
                     'mount -t tmpfs -o size=256k tmpfs "$0" && '
                     'dd if=/dev/zero of="$0/fill" bs=4k 2>/dev/null; exec "$@"', full]
    s.app_env = {"TMPDIR": full}
    s.start_app()
    try:
        form = h.Form1(s)
        form.calculate()
        before = s.pdfs()
        form.click_button("&Drucken")
        _, text = form.message(timeout=15)
        s._log(f"spool folder full: {text!r}")
        h.expect(text.startswith("Beim Drucken auf dem Drucker"), f"message {text!r}")
        form.close_message()
        time.sleep(1.0)
        h.expect(not new_pdfs(s, before), "a PDF came from a document cut short")
    finally:
        s.stop_app()
        s.app_wrapper = []
        s.app_env = {}


def test(app):
    if os.geteuid() != 0:
        raise h.E2ESkip("a private cupsd with CUPS-PDF needs root (cups-pdf runs as root)")
    with h.Session(app, name="print-slow", cups=True) as s:
        case_full_spool_disk(s)
        case_slow_server(s)
        case_close_during_print(s)
        case_server_stops(s)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 230))
