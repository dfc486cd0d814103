#!/usr/bin/python3
# End to end: opening a page when the desktop's launcher is missing or fails. With no launcher
# at all, or a launcher that fails (xdg-open exits non-zero when, say, BROWSER names no
# program), the program must say that the page could not be opened; in each case the calculator
# keeps working. The program's PATH holds only a private folder here, or that and the system's
# folders for the real xdg-open.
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


def start(s, browser, xdg_open=None, system_path=False, env=None):
    """(Re)starts the program with PATH={tmp}/path-bin only (holding just xdg_open, if given),
    or that before the system's folders, and BROWSER as given (None: unset)."""
    s.stop_app()
    bin_dir = os.path.join(s.tmp, "path-bin")
    shutil.rmtree(bin_dir, ignore_errors=True)
    os.makedirs(bin_dir)
    if xdg_open:
        failing_script(os.path.join(bin_dir, "xdg-open"), xdg_open)
    path = bin_dir + (":/usr/bin:/bin" if system_path else "")
    s.app_env = dict({"PATH": path, "BROWSER": browser}, **(env or {}))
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


def expect_not_opened(s, form, label, started):
    _, text = form.message(timeout=5)
    s._log(f"{label}: message after {time.monotonic() - started:.2f} s: {text!r}")
    h.expect_equal(text, NOT_OPENED.format(s.base), f"message with a {label}")
    form.close_message()
    h.expect(only_main_window(s), f"a window stayed open after the {label}'s message")
    form.calculate()
    h.expect(s.app.poll() is None, "the program ended")


def case_failing_launcher(s, label, xdg_open, browser, record):
    form = start(s, browser, xdg_open)
    started = click_logo(s, form)
    h.wait_until(lambda: recorded(record), 5, 0.05, f"the call of the {label}")
    s._log(f"{label} called after {time.monotonic() - started:.2f} s: {recorded(record)}")
    h.expect_equal(recorded(record), [s.base], f"arguments of the {label}")
    expect_not_opened(s, form, label, started)


def case_missing_browser(s):
    # The real xdg-open, no desktop handler for web addresses (empty user folders, no system
    # entries) and BROWSER naming a program that does not exist: xdg-open ends with status 3
    # after the program has handed the address over.
    xdg_open = shutil.which("xdg-open", path="/usr/bin:/bin")
    if not xdg_open:
        raise h.E2EFailure("xdg-open is missing (package xdg-utils)")
    empty = {"XDG_CONFIG_HOME": s._dir("empty-config"), "XDG_DATA_HOME": s._dir("empty-data")}
    form = start(s, os.path.join(s.tmp, "no-such-browser"), system_path=True, env=empty)
    expect_not_opened(s, form, "missing BROWSER", click_logo(s, form))


def case_working_launcher_is_quiet(s):
    # The same real xdg-open with the session's capture handler: opened, and no message.
    form = start(s, None, system_path=True)
    click_logo(s, form)
    h.expect_equal(s.wait_opened(1), [s.base], "the address at the capture")
    time.sleep(1.0)  # a message, if any, would show by now
    h.expect(only_main_window(s), "a window opened after a page was opened")


def program_processes(app):
    """PIDs of this session's processes that run the program's binary (the program and its
    forks). This test is a child subreaper, so whatever the program left behind is ours;
    other tests running the same binary at the same time are not."""
    found = []
    for pid in h._descendants_of(os.getpid()):
        try:
            if os.readlink(f"/proc/{pid}/exe") == os.path.realpath(app):
                found.append(pid)
        except OSError:
            continue
    return found


def case_watch_ends_with_the_program(s):
    """A browser that runs on for long (as one started by xdg-open without a desktop does):
    once the program has ended, nothing of it is left waiting for that browser."""
    browser = os.path.join(s.tmp, "lasting-browser")
    started = os.path.join(s.tmp, "lasting-browser-started")
    with open(browser, "w") as f:
        f.write(f"#!/bin/sh\n# Stays, as a browser window would.\n/usr/bin/touch '{started}'\n"
                "exec /bin/sleep 120 >/dev/null 2>&1\n")
    os.chmod(browser, 0o755)
    form = start(s, browser)
    click_logo(s, form)
    h.wait_until(lambda: os.path.exists(started), 5, 0.05, "the lasting browser")
    before = set(program_processes(s.app_path)) - {s.app_pid}
    form.click_button("&Ende")
    s.window("Beenden ?", 5)
    s.key("Return", caption="Beenden ?")
    status = s.wait_app_exit(10)
    h.expect_equal(status, 0, "exit status after Ende")
    s.app = None
    h.wait_until(lambda: not program_processes(s.app_path), 2, 0.05,
                 "no process of the program left after it ended")
    s._log(f"lasting browser: the program's watch processes {sorted(before)} ended with it")


def test(app):
    with h.Session(app, name="launcher", start_app=False) as s:
        case_no_launcher(s)
        # An xdg-open that exits 1 at once, after the program has handed the address over.
        record = os.path.join(s.tmp, "xdg-open-calls.txt")
        case_failing_launcher(s, "failing xdg-open", record, None, record)
        # No xdg-open on PATH but BROWSER set: the program starts BROWSER itself.
        record = os.path.join(s.tmp, "browser-calls.txt")
        browser = os.path.join(s.tmp, "failing-browser")
        failing_script(browser, record)
        case_failing_launcher(s, "failing BROWSER", None, browser, record)
        h.expect_equal(s.opened_urls(), [], "addresses that reached the capture browser")
        case_missing_browser(s)
        h.expect_equal(s.opened_urls(), [], "addresses that reached the capture browser")
        case_working_launcher_is_quiet(s)
        case_watch_ends_with_the_program(s)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 90))
