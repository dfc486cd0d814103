#!/usr/bin/python3
# End to end: opening a page when the desktop's launcher is missing or fails. With no launcher
# at all the program must say that the page could not be opened; a launcher that starts and then
# fails cannot be seen by the program (it runs detached), so nothing may hang or change. In each
# case the calculator keeps working. The program's PATH holds only a private folder here.
import os
import shutil
import time

import harness as h

NOT_OPENED = ("Die Internetseite {} konnte nicht geöffnet werden. Bitte prüfen Sie, ob ein "
              "Internet-Browser eingerichtet ist.")


def failing_script(path, record):
    """A launcher that records its arguments and fails, as a broken browser set-up would."""
    with open(path, "w") as f:
        f.write("#!/bin/sh\n# Records the address and fails.\n"
                f"printf '%s\\n' \"$*\" >> '{record}'\nexit 1\n")
    os.chmod(path, 0o755)


def recorded(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


def only_main_window(s):
    return [w.name for w in s.windows() if w is not None and h.is_showing(w)] == [h.MAIN_CAPTION]


def start(s, browser, xdg_open=None):
    """(Re)starts the program with PATH={tmp}/path-bin only (holding just xdg_open, if given)
    and BROWSER as given (None: unset)."""
    s.stop_app()
    bin_dir = os.path.join(s.tmp, "path-bin")
    shutil.rmtree(bin_dir, ignore_errors=True)
    os.makedirs(bin_dir)
    if xdg_open:
        failing_script(os.path.join(bin_dir, "xdg-open"), xdg_open)
    s.app_env = {"PATH": bin_dir, "BROWSER": browser}
    s.start_app()
    return h.Form1(s)


def click_logo(s, form):
    started = time.monotonic()
    s.click(form.picture("Image1 compact"))
    return started


def case_no_launcher(s):
    # Neither xdg-open nor BROWSER nor any browser Qt knows by name: openUrl has nothing to
    # start and returns false.
    form = start(s, None)
    started = click_logo(s, form)
    _, text = form.message(timeout=5)
    s._log(f"no launcher: message after {time.monotonic() - started:.2f} s: {text!r}")
    h.expect_equal(text, NOT_OPENED.format(s.base), "message without a launcher")
    form.close_message()
    form.calculate()
    h.expect_equal(s.opened_urls(), [], "addresses that reached the capture browser")


def case_failing_launcher(s, label, xdg_open, browser, record):
    form = start(s, browser, xdg_open)
    started = click_logo(s, form)
    h.wait_until(lambda: recorded(record), 5, 0.05, f"the call of the {label}")
    s._log(f"{label} called after {time.monotonic() - started:.2f} s: {recorded(record)}")
    h.expect_equal(recorded(record), [s.base], f"arguments of the {label}")
    time.sleep(1.0)  # a message, if any, would show by now
    h.expect(only_main_window(s), f"a window opened after the failed {label}")
    form.calculate()
    h.expect(s.app.poll() is None, "the program ended")


def test(app):
    with h.Session(app, name="launcher", start_app=False) as s:
        case_no_launcher(s)
        # An xdg-open that exits 1 at once: Qt hands the address over and learns only that the
        # launcher started, so the user sees nothing at all.
        record = os.path.join(s.tmp, "xdg-open-calls.txt")
        case_failing_launcher(s, "failing xdg-open", record, None, record)
        # No xdg-open on PATH but BROWSER set: Qt starts BROWSER itself, and its failure is
        # just as invisible.
        record = os.path.join(s.tmp, "browser-calls.txt")
        browser = os.path.join(s.tmp, "failing-browser")
        failing_script(browser, record)
        case_failing_launcher(s, "failing BROWSER", None, browser, record)
        h.expect_equal(s.opened_urls(), [], "addresses that reached the capture browser")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 60))
