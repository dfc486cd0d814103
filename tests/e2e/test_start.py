#!/usr/bin/python3
# End to end: how the program starts at the edges. --help and --version answer and end with
# status 0, with and without a display.
import os
import re
import subprocess
import time

import harness as h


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


def run(app, args, env, cwd, timeout=30):
    try:
        done = subprocess.run([app, *args], env=env, cwd=cwd, capture_output=True, text=True,
                              timeout=timeout, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        raise h.E2EFailure(f"kolvaron {' '.join(args)} still ran after {timeout} s")
    return done.returncode, done.stdout, done.stderr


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


def test(app):
    app = os.path.abspath(app)
    with h.Session(app, name="start", start_app=False) as s:
        tmp = s._dir("bare")
        started = time.monotonic()
        case_information_options(app, tmp)
        case_information_options(app, tmp, dict(s.env, QT_QPA_PLATFORM="xcb"))
        s._log(f"runs without a window system done after {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 150))
