#!/usr/bin/python3
# End to end: "Drucken" with no spooler at all. The program must say so in a message that
# mentions the printer, close it with Return, and stay usable; nothing may hang.
import time

import harness as h


def test(app):
    with h.Session(app, name="no-printer", cups=False) as s:
        form = h.Form1(s)
        started = time.monotonic()
        form.click_button("&Drucken")
        alert, text = form.message(timeout=10)
        s._log(f"message after {time.monotonic() - started:.2f} s: {text!r}")
        h.expect("Drucker" in text, f"the message does not mention the printer: {text!r}")
        form.close_message()
        # Still answering: an empty calculation gives its own message at once.
        form.click_button("&Berechnen")
        _, text = form.message(timeout=5)
        h.expect(text.startswith("Bitte noch das Volumen"), f"unexpected message {text!r}")
        form.close_message()
        h.expect(s.app.poll() is None, "the program ended")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 60))
