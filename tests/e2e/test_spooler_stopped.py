#!/usr/bin/python3
# End to end: the spooler fails after the program has printed through it. cupsd is frozen
# (SIGSTOP) while "Drucken" asks it, then resumed; frozen again and killed; then gone. Each time
# the program must answer within a few seconds once the spooler has resumed or died, print or
# say so in a message, and the calculation must still work afterwards. Last, a print server
# that accepts the connection and never answers (libcups would wait a minute per request): the
# no-printer message within a few seconds, and the window answering the desktop meanwhile.
import os
import signal
import socket
import threading
import time

import harness as h
from test_print import print_once

ANSWER_SECONDS = 5
# The program's own bound on the printer lookup is 4 s.
HUNG_SERVER_SECONDS = 8


def showing(s):
    return [w.name for w in s.windows() if w is not None and h.is_showing(w)]


def press_while_frozen(s, form, then):
    """Presses "Drucken" with cupsd frozen, waits, then applies `then` to cupsd; returns what
    the program shows within a few seconds: ("printed", path) or ("message", text)."""
    before = s.pdfs()
    os.kill(s.cupsd.pid, signal.SIGSTOP)
    form.click_button("&Drucken")  # real X input: returns while the program blocks
    time.sleep(2)
    os.kill(s.cupsd.pid, then)
    if then == signal.SIGKILL:
        os.kill(s.cupsd.pid, signal.SIGCONT)  # a stopped process dies only once it runs
        s.cupsd.wait(5)
    released = time.monotonic()

    def outcome():
        new = [p for p in s.pdfs() if p not in before]
        if new and not s.jobs_pending():
            return ("printed", new[0])
        if "Kolvaron" in showing(s):
            return ("message", form.message(timeout=1)[1])
        return None

    result = h.wait_until(outcome, 30, 0.1, "a print or a message after the spooler resumed")
    answered = time.monotonic() - released
    s._log(f"spooler {signal.Signals(then).name}: {result[0]} after {answered:.2f} s: "
           f"{os.path.basename(result[1]) if result[0] == 'printed' else result[1]!r}")
    h.expect(answered < ANSWER_SECONDS,
             f"the program answered {answered:.1f} s after the spooler {signal.Signals(then).name}")
    if result[0] == "message":
        h.expect("Drucker" in result[1], f"the message does not mention the printer: {result[1]!r}")
        form.close_message()
    return result


class SilentServer:
    """A Unix socket that accepts every connection and never sends a byte."""

    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.bind(path)
        self.sock.listen(16)
        self.held = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)

    def close(self):
        for conn in self.held:
            conn.close()
        self.sock.close()


def case_silent_server(s):
    path = os.path.join(s.tmp, "silent-cups.sock")
    server = SilentServer(path)
    try:
        s.stop_app()
        s.app_env = {"CUPS_SERVER": path}
        s.start_app()
        form = h.Form1(s)
        form.calculate()
        started = time.monotonic()
        form.click_button("&Drucken")
        time.sleep(1.0)
        # While the print system is silent, the window still answers the desktop at once.
        asked = time.monotonic()
        value = form.value("Menge")
        h.expect_equal(value, "200", "the result read while the printer lookup waits")
        h.expect(time.monotonic() - asked < 1.0,
                 f"the window took {time.monotonic() - asked:.1f} s to answer while printing")
        h.expect(server.held, "the program never asked the silent print server")
        _, text = form.message(timeout=HUNG_SERVER_SECONDS)
        answered = time.monotonic() - started
        s._log(f"silent print server: message after {answered:.2f} s: {text!r}")
        h.expect(text.startswith("Es ist kein Drucker eingerichtet"), f"message {text!r}")
        form.close_message()
        form.click_button("&Löschen")
        form.calculate()
        h.expect(s.app.poll() is None, "the program ended")
    finally:
        server.close()


def test(app):
    if os.geteuid() != 0:
        raise h.E2ESkip("a private cupsd with CUPS-PDF needs root (cups-pdf runs as root)")
    with h.Session(app, name="spooler-stopped", cups=True) as s:
        form = h.Form1(s)
        form.calculate()
        print_once(s, form, s.pdfs(), "before")

        # Frozen for two seconds while asked, then running again: the job goes through.
        kind, _ = press_while_frozen(s, form, signal.SIGCONT)
        h.expect_equal(kind, "printed", "outcome after the spooler resumed")

        # Frozen while asked, then killed: the program learns it from the closed socket.
        kind, text = press_while_frozen(s, form, signal.SIGKILL)
        h.expect_equal(kind, "message", "outcome after the spooler was killed")

        # The spooler is gone and its socket file is left behind: a message at once.
        h.expect(os.path.exists(s.cups_socket), "the killed cupsd removed its socket")
        started = time.monotonic()
        form.click_button("&Drucken")
        _, text = form.message(timeout=ANSWER_SECONDS)
        s._log(f"no spooler: message after {time.monotonic() - started:.2f} s: {text!r}")
        h.expect("Drucker" in text, f"the message does not mention the printer: {text!r}")
        form.close_message()

        form.click_button("&Löschen")
        form.calculate()
        h.expect(s.app.poll() is None, "the program ended")

        case_silent_server(s)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 90))
