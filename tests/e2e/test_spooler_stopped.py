#!/usr/bin/python3
# End to end: the spooler fails after the program has printed through it. cupsd is frozen
# (SIGSTOP) while "Drucken" asks it, then resumed; frozen again and killed; then gone. Each time
# the program must answer within a few seconds once the spooler has resumed or died, print or
# say so in a message, and the calculation must still work afterwards.
#
# While cupsd stays frozen the program itself stays frozen: Qt's printer lookup waits on the
# spooler's socket in libcups with its own 60 s time-out per request, on the one UI thread.
import os
import signal
import time

import harness as h
from test_print import print_once

ANSWER_SECONDS = 5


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


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 60))
