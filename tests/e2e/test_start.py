#!/usr/bin/python3
# End to end: how the program starts at the edges. Without any display, or with one that
# nothing serves, it says so in German and ends with status 1 (no abort, no core dump); with
# QT_QPA_PLATFORM=offscreen it still starts; a DISPLAY holding terminal escapes is shown
# escaped; a display of 8 bits per pixel gets a German message and status 1, not a crash.
# --help and --version answer and end with status 0, with and without a display, and with 74
# when their output cannot be written. A scale factor, per-screen factors or a font resolution
# that are no usable number are set aside with one warning each, and the calculator window
# opens at its designed size on the private Xvfb.
import os
import re
import subprocess
import time

import harness as h

HEADLINE = "kolvaron: Keine grafische Oberfläche gefunden; das Fenster kann nicht geöffnet werden."
SCALE_WARNING = re.compile(r'^kolvaron: QT_SCALE_FACTOR="(.*)" wird nicht beachtet \(erwartet: '
                           r"eine Zahl von 0\.5 bis 4, mit Punkt geschrieben, etwa 1\.5\)\.$", re.M)


def bare_env(tmp, **extra):
    """An environment with no way to any window system: no DISPLAY, no Wayland, no platform."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DBUS_"))
           and k not in ("DISPLAY", "XAUTHORITY")}
    runtime = os.path.join(tmp, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update({"LANG": "de_DE.UTF-8", "HOME": tmp, "XDG_RUNTIME_DIR": runtime})
    env.update(extra)
    return env


def unserved_display():
    """A display number that no X server holds: no lock file and no socket."""
    for number in range(1000, 1100):
        if not (os.path.exists(f"/tmp/.X{number}-lock")
                or os.path.exists(f"/tmp/.X11-unix/X{number}")):
            return f":{number}"
    raise h.E2ESkip("no free display number between 1000 and 1099")


def run(app, args, env, cwd, timeout=30):
    try:
        done = subprocess.run([app, *args], env=env, cwd=cwd, capture_output=True, text=True,
                              timeout=timeout, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        raise h.E2EFailure(f"kolvaron {' '.join(args)} still ran after {timeout} s")
    return done.returncode, done.stdout, done.stderr


def expect_no_display_message(case, status, out, err):
    h.expect_equal(status, 1, f"exit status {case} (negative: ended by a signal)")
    h.expect(err.startswith(HEADLINE + "\n"), f"German headline {case}: {err!r}")
    h.expect("DISPLAY=:0 kolvaron" in err, f"how to start {case}: {err!r}")
    h.expect("failed to start" not in err and "Reinstalling" not in err,
             f"Qt's English hint {case}: {err!r}")
    h.expect_equal(out, "", f"standard output {case}")


def case_no_display(app, tmp):
    status, out, err = run(app, [], bare_env(tmp), tmp)
    expect_no_display_message("without DISPLAY", status, out, err)
    h.expect("Weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt." in err,
             f"the cause without DISPLAY: {err!r}")

    display = unserved_display()
    status, out, err = run(app, [], bare_env(tmp, DISPLAY=display), tmp)
    expect_no_display_message(f"with DISPLAY={display}", status, out, err)
    h.expect(f'Versucht wurde die Anzeige "{display}" aus DISPLAY.' in err,
             f"the display tried: {err!r}")
    # Qt's own reason stays readable below the German text.
    h.expect(f"could not connect to display {display}" in err, f"Qt's reason: {err!r}")
    h.expect(not [e for e in os.listdir(tmp) if e.startswith("core")], "a core file was written")


def case_display_with_escapes(app, tmp):
    """A DISPLAY holding terminal escape sequences is shown escaped, never sent raw."""
    display = unserved_display() + "\x1b]2;title\x07\x1b[2J\x9b"
    status, out, err = run(app, [], bare_env(tmp, DISPLAY=display), tmp)
    expect_no_display_message("with escapes in DISPLAY", status, out, err)
    h.expect(not re.search(r"[\x00-\x08\x0b-\x1f\x7f-\x9f]", err),
             f"control characters reached the terminal: {err!r}")
    shown = display.replace("\x1b", "\\u001B").replace("\x07", "\\u0007").replace(
        "\x9b", "\\u009B")
    h.expect(f'Versucht wurde die Anzeige "{shown}" aus DISPLAY.' in err,
             f"the display tried, escaped: {err!r}")


def drawn_colours(path):
    """The number of distinct colours in a screenshot."""
    out = subprocess.run(["/usr/bin/convert", path, "-format", "%k", "info:"],
                         capture_output=True, text=True, timeout=30, check=True).stdout
    return int(out.strip())


def case_display_depths(s, app, tmp):
    """A display of 8 bits per pixel, on which Qt cannot draw: a German message and status 1.
    At 15 and 16 bits Qt draws: the program opens its window and paints it."""
    for depth in (8, 15, 16):
        read_fd, write_fd = os.pipe()
        xvfb = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                                 f"1280x1024x{depth}", "-nolisten", "tcp"], pass_fds=(write_fd,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        try:
            with os.fdopen(read_fd) as f:
                display = ":" + f.readline().strip()
            env = bare_env(tmp, DISPLAY=display)
            if depth == 8:
                status, out, err = run(app, [], env, tmp)
                s._log(f"8-bit display {display}: status {status}, {err!r}")
                h.expect_equal(status, 1, "exit status on an 8-bit display (negative: a signal)")
                h.expect(err.startswith(f'kolvaron: Die Anzeige "{display}" hat nur 8 Bit '
                                        "Farbtiefe"),
                         f"the German message on an 8-bit display: {err!r}")
                h.expect("mindestens 15 Bit" in err, f"what the program needs: {err!r}")
                h.expect_equal(out, "", "standard output on an 8-bit display")
                continue
            proc = subprocess.Popen([app], env=env, cwd=tmp, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            try:
                def window():
                    tree = subprocess.run(["/usr/bin/xwininfo", "-root", "-tree"],
                                          env=dict(env), capture_output=True, text=True,
                                          timeout=10).stdout
                    for line in tree.splitlines():
                        if f'"{h.MAIN_CAPTION}"' in line:
                            return line.split()[0]
                    return None
                xid = h.wait_until(lambda: proc.poll() is None and window(), 20, 0.1,
                                   f"the window on a {depth}-bit display")
                shot = os.path.join(tmp, f"depth-{depth}.png")
                # Painted once the photos are in: many colours, not one blank fill.
                h.wait_until(lambda: subprocess.run(
                    ["/usr/bin/import", "-display", display, "-window", xid, shot],
                    capture_output=True, timeout=20).returncode == 0
                    and drawn_colours(shot) > 100, 10, 0.2,
                    f"the painted window on a {depth}-bit display")
                s._log(f"{depth}-bit display: window painted, {drawn_colours(shot)} colours")
            finally:
                h.stop_pids([proc.pid])
                err = proc.stderr.read()
            h.expect("Farbtiefe" not in err, f"refused a {depth}-bit display: {err!r}")
        finally:
            h.stop_pids([xvfb.pid])


def case_information_output_fails(app, tmp):
    """--help and --version whose output cannot be written end with status 74, saying why."""
    env = bare_env(tmp)
    cases = [("--help", "/dev/full", "kein Platz mehr auf dem Datenträger"),
             ("--version", "/dev/full", "kein Platz mehr auf dem Datenträger"),
             ("--help", None, "der Datenstrom ist geschlossen"),
             ("--version", None, "der Datenstrom ist geschlossen"),
             ("--help", "pipe", "das lesende Programm hat die Verbindung beendet")]
    for option, target, cause in cases:
        where = {None: "a closed standard output", "pipe": "a pipe whose reader has gone"}.get(
            target, target)
        out = open(target, "w") if target not in (None, "pipe") else None
        if target == "pipe":
            read_end, write_end = os.pipe()
            os.close(read_end)
            out = os.fdopen(write_end, "w")
        try:
            done = subprocess.run([app, option], env=env, cwd=tmp, stdin=subprocess.DEVNULL,
                                  stdout=out if out else None, stderr=subprocess.PIPE,
                                  text=True, timeout=30,
                                  **({} if out else {"preexec_fn": lambda: os.close(1)}))
        finally:
            if out:
                out.close()
        h.expect_equal(done.returncode, 74, f"exit status of {option} into {where}")
        h.expect_equal(done.stderr, "kolvaron: Schreiben auf die Standardausgabe fehlgeschlagen: "
                       f"{cause}\n", f"the message of {option} into {where}")


def case_offscreen(app, tmp):
    """offscreen needs no display: the program must start, not report a missing desktop."""
    log = os.path.join(tmp, "offscreen.log")
    with open(log, "wb") as out:
        proc = subprocess.Popen([app], env=bare_env(tmp, QT_QPA_PLATFORM="offscreen"), cwd=tmp,
                                stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    try:
        def plugin_loaded():
            with open(f"/proc/{proc.pid}/maps") as f:
                return "libqoffscreen.so" in f.read()

        h.wait_until(lambda: proc.poll() is not None or plugin_loaded(), 20, 0.05,
                     "the offscreen platform plugin to load")
        # A start that gives up does so right after the plugin: a second is ample on a slow day.
        try:
            status = proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            status = None
        with open(log, encoding="utf-8", errors="replace") as f:
            text = f.read()
        h.expect(status is None, f"the program ended (status {status}) on offscreen: {text!r}")
        h.expect("Keine grafische Oberfläche" not in text, f"a missing desktop reported: {text!r}")
    finally:
        h.stop_pids([proc.pid])


def case_information_options(app, tmp, display_env=None):
    where = "with a display" if display_env else "without a display"
    env = display_env or bare_env(tmp)
    status, out, err = run(app, ["--version"], env, tmp)
    h.expect_equal((status, err), (0, ""), f"--version {where}")
    h.expect(re.fullmatch(r"kolvaron \d+\.\d+\.\d+\n", out), f"--version {where}: {out!r}")
    for option in ("--help", "-h"):
        status, out, err = run(app, [option], env, tmp)
        h.expect_equal((status, err), (0, ""), f"{option} {where}")
        h.expect(out.startswith("Aufruf: kolvaron [--help | --version]\n"),
                 f"{option} {where}: {out!r}")
        h.expect("kolvaron-cli --help" in out, f"{option} names the command-line tool: {out!r}")


def app_log_since(s, offset):
    with open(os.path.join(s.tmp, "app.log"), "rb") as f:
        f.seek(offset)
        return f.read().decode("utf-8", "replace")


def app_log_size(s):
    path = os.path.join(s.tmp, "app.log")
    return os.path.getsize(path) if os.path.exists(path) else 0


def case_scale_factors(s):
    designed = (h.COMPACT_WIDTH, h.WINDOW_HEIGHT)
    for value in ("0", "nan", "-1", "1e6", "1,5"):
        s.stop_app()
        offset = app_log_size(s)
        s.app_env = {"QT_SCALE_FACTOR": value}
        s.start_app()
        xid = s.xid(h.MAIN_CAPTION, timeout=20)
        # The window manager-less Xvfb maps the window at once at the size Qt gives it.
        h.wait_until(lambda: s.x_geometry(xid)[2:] == designed, 10, 0.05,
                     f"the window at {designed} with QT_SCALE_FACTOR={value}")
        # The window found may still be the last run's for a moment: the warning, written
        # before the new window is made, says that this run has started.
        h.wait_until(lambda: SCALE_WARNING.findall(app_log_since(s, offset)), 10, 0.05,
                     f"a warning for QT_SCALE_FACTOR={value}")
        log = app_log_since(s, offset)
        h.expect_equal(SCALE_WARNING.findall(log), [value],
                       f"warnings for QT_SCALE_FACTOR={value} in {log!r}")
    # A usable factor is Qt's to apply, without a word.
    s.stop_app()
    offset = app_log_size(s)
    s.app_env = {"QT_SCALE_FACTOR": "1.5"}
    s.start_app()
    xid = s.xid(h.MAIN_CAPTION, timeout=20)
    scaled = (h.COMPACT_WIDTH * 1.5, h.WINDOW_HEIGHT * 1.5)
    h.wait_until(lambda: all(abs(got - want) <= 1
                             for got, want in zip(s.x_geometry(xid)[2:], scaled)),
                 10, 0.05, f"the window at about {scaled} with QT_SCALE_FACTOR=1.5")
    h.expect("QT_SCALE_FACTOR" not in app_log_since(s, offset), "a warning for 1.5")
    s.stop_app()


SCREEN_WARNING = re.compile(r'^kolvaron: (QT_SCREEN_SCALE_FACTORS|QT_FONT_DPI)="(.*)" wird '
                            r"nicht beachtet \(erwartet: .*\)\.$", re.M)


def case_screen_settings(s):
    """Per-screen factors and a font resolution that Qt would take at face value (no window,
    a 3x6 window, a 32767-px one) are set aside with one warning each; the window opens at its
    designed size."""
    designed = (h.COMPACT_WIDTH, h.WINDOW_HEIGHT)
    cases = [("QT_SCREEN_SCALE_FACTORS", v) for v in ("1e9", "1e-9", "0.01", "20", "1000")]
    cases += [("QT_FONT_DPI", v) for v in ("5000", "100000")]
    for name, value in cases:
        s.stop_app()
        offset = app_log_size(s)
        s.app_env = {name: value}
        s.start_app()
        xid = s.xid(h.MAIN_CAPTION, timeout=20)
        h.wait_until(lambda: s.x_geometry(xid)[2:] == designed, 10, 0.05,
                     f"the window at {designed} with {name}={value}")
        h.wait_until(lambda: SCREEN_WARNING.findall(app_log_since(s, offset)), 10, 0.05,
                     f"a warning for {name}={value}")
        log = app_log_since(s, offset)
        h.expect_equal(SCREEN_WARNING.findall(log), [(name, value)],
                       f"warnings for {name}={value} in {log!r}")
    s.stop_app()


CAP_WARNING = re.compile(r'^kolvaron: QT_SCALE_FACTOR="(.*)" zusammen mit '
                         r'(QT_SCREEN_SCALE_FACTORS|QT_FONT_DPI)="(.*)" ergäbe das .*-Fache; es '
                         r"gilt QT_SCALE_FACTOR=(.*) \(zusammen höchstens das 4-Fache\)\.$", re.M)


def case_combined_scale(s):
    """Each factor within its range, their product not: the window is at most four times its
    designed size (4 x 4 gave a 5008 x 9424 window of half a gigabyte), with a warning; a
    product within the range is Qt's to apply, without a word."""
    cases = [({"QT_SCALE_FACTOR": "4", "QT_SCREEN_SCALE_FACTORS": "4"}, 4,
              [("4", "QT_SCREEN_SCALE_FACTORS", "4", "1")]),
             ({"QT_SCALE_FACTOR": "4", "QT_FONT_DPI": "384"}, 4,
              [("4", "QT_FONT_DPI", "384", "1")]),
             ({"QT_SCALE_FACTOR": "3", "QT_SCREEN_SCALE_FACTORS": "2;1"}, 4,
              [("3", "QT_SCREEN_SCALE_FACTORS", "2;1", "2")]),
             ({"QT_SCALE_FACTOR": "2", "QT_SCREEN_SCALE_FACTORS": "1.5"}, 3, [])]
    for env, times, warnings in cases:
        s.stop_app()
        offset = app_log_size(s)
        s.app_env = env
        s.start_app()
        xid = s.xid(h.MAIN_CAPTION, timeout=20)
        scaled = (h.COMPACT_WIDTH * times, h.WINDOW_HEIGHT * times)
        h.wait_until(lambda: all(abs(got - want) <= 2
                                 for got, want in zip(s.x_geometry(xid)[2:], scaled)),
                     10, 0.05, f"the window at about {scaled} with {env}")
        if warnings:
            # Two runs in a row at the same size: the window found may still be the last
            # run's, so this run's warning says that it has started.
            h.wait_until(lambda: CAP_WARNING.findall(app_log_since(s, offset)), 10, 0.05,
                         f"a warning for {env}")
        log = app_log_since(s, offset)
        h.expect_equal(CAP_WARNING.findall(log), warnings, f"warnings for {env} in {log!r}")
    s.stop_app()


def test(app):
    app = os.path.abspath(app)
    with h.Session(app, name="start", start_app=False) as s:
        tmp = s._dir("bare")
        started = time.monotonic()
        case_no_display(app, tmp)
        case_display_with_escapes(app, tmp)
        case_display_depths(s, app, tmp)
        case_information_output_fails(app, tmp)
        case_offscreen(app, tmp)
        case_information_options(app, tmp)
        case_information_options(app, tmp, dict(s.env, QT_QPA_PLATFORM="xcb"))
        s._log(f"runs without a window system done after {time.monotonic() - started:.1f} s")
        case_scale_factors(s)
        case_screen_settings(s)
        case_combined_scale(s)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 150))
