#!/usr/bin/python3
# kolvaron-cli.exe in a real Windows console (Wine's console window on a private Xvfb), where
# the other tests' pipes cannot look: the console's code page is the user's before and after
# every way the tool ends (a result, a wrong option, a failed write, end of typed input with
# Ctrl+Z; Ctrl+C ends it, and under Wine the console too), its German text shows as written whatever that code page is, and --batch
# answers typed lines one by one. The batch file records each `chcp` and status in a log; the
# screen is read back with windows_probe.
import os
import re
import time

import winetools as w
from winetools import h

PROBE = os.environ.get("KOLVARON_WINDOWS_PROBE", "")
CODE_PAGE = "850"  # a Western European console's, not UTF-8


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def batch_file(cli, log, out, err):
    steps = [
        "@echo off",
        f"chcp {CODE_PAGE} > nul",
        f'chcp > "{log}"',
        f'"{cli}" --version',
        f'chcp >> "{log}"',
        f'"{cli}" --version > "{out}"',
        f'chcp >> "{log}"',
        f'"{cli}" --locale de_DE 1000 200 8 7',
        f'echo status %ERRORLEVEL% >> "{log}"',
        f'chcp >> "{log}"',
        f'"{cli}" --falsch 2> nul',
        f'echo status %ERRORLEVEL% >> "{log}"',
        f'chcp >> "{log}"',
        # Z: is Linux's root: a write to /dev/full fails as on a full disk.
        f'"{cli}" --version > Z:\\dev\\full 2> "{err}"',
        f'echo status %ERRORLEVEL% >> "{log}"',
        f'chcp >> "{log}"',
        f'echo typing >> "{log}"',
        f'"{cli}" --locale de_DE --batch',
        f'echo status %ERRORLEVEL% >> "{log}"',
        f'chcp >> "{log}"',
        f'echo interrupting >> "{log}"',
        # Wine's cmd ends with the tool at Ctrl+C, and the console with it (a Windows cmd asks
        # whether to end the batch): nothing can be recorded after this.
        f'"{cli}" --locale de_DE --batch',
    ]
    return "\r\n".join(steps) + "\r\n"


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8", "replace")
    except FileNotFoundError:
        return ""


def test():
    w.need(w.WINDOWS_CLI, "kolvaron-cli.exe")
    w.need(PROBE, "windows_probe.exe")
    with w.WineSession(w.need(w.WINDOWS_GUI, "Kolvaron.exe"), name="console",
                       start_app=False) as s:
        log, out, err, screen = (os.path.join(s.tmp, name)
                                 for name in ("log.txt", "out.txt", "err.txt", "screen.txt"))
        bat = os.path.join(s.tmp, "console.bat")
        with open(bat, "w", encoding="ascii", newline="") as f:
            f.write(batch_file(windows_path(w.WINDOWS_CLI), *map(windows_path, (log, out, err))))
        s.start_app("wineconsole", ["cmd", "/c", windows_path(bat)])
        console = h.wait_until(lambda: w.find_x_window(s, "C:\\windows\\system32\\cmd.exe"), 60,
                               0.2, "the console window")

        def shown():
            """The console's lines as the user sees them, read while the tool runs in it."""
            result = w.run_windows([PROBE, "console", "cmd.exe", windows_path(screen)], s.prefix,
                                   env={k: v for k, v in s.env.items() if k != "WINEPREFIX"},
                                   timeout=60)
            h.expect_equal(result.returncode, 0, f"reading the console: {read(screen)}")
            return read(screen)

        def type_line(text):
            s.run(["/usr/bin/xdotool", "windowfocus", "--sync", console])
            s.run(["/usr/bin/xdotool", "type", "--delay", "15", text], env={"LC_ALL": "C.UTF-8"})
            s.run(["/usr/bin/xdotool", "key", "Return"])

        h.wait_until(lambda: "typing" in read(log), 60, 0.2, "the tool to wait for typed lines")
        time.sleep(1)
        # Each typed line is answered before the next is typed.
        type_line("1000\t200\t8\t7")
        h.wait_until(lambda: '{"Mischkonzentration":"12"' in shown(), 20, 0.5,
                     "the answer to the first typed line")
        type_line("1000\t200\t8\t6")
        h.wait_until(lambda: '{"Mischkonzentration":"16"' in shown(), 20, 0.5,
                     "the answer to the second typed line")
        # Ctrl+Z on a line of its own ends the input, as in Windows' own programs.
        s.run(["/usr/bin/xdotool", "windowfocus", "--sync", console, "key", "ctrl+z", "Return"])
        h.wait_until(lambda: "interrupting" in read(log), 20, 0.2, "the end at Ctrl+Z")
        time.sleep(1.5)
        text = shown()
        s.run(["/usr/bin/xdotool", "windowfocus", "--sync", console, "key", "ctrl+c"])
        h.wait_until(lambda: s.app.poll() is not None, 20, 0.2, "the tool to end at Ctrl+C")

        lines = read(log).splitlines()
        code_pages = [line for line in lines if "codepage" in line.lower().replace(" ", "")]
        statuses = [line.split()[1] for line in lines if line.startswith("status ")]
        print("log:", lines)
        h.expect_equal(len(code_pages), 7, f"chcp lines in the log: {lines}")
        for line in code_pages:
            h.expect(line.strip().endswith(CODE_PAGE), f"the console's code page changed: {lines}")
        h.expect_equal(statuses[:4], ["0", "64", "74", "0"],
                       "statuses of a result, a wrong option, a failed write, Ctrl+Z")
        h.expect_equal(read(out), f"kolvaron-cli {w.VERSION}\n", "--version into a file")
        h.expect("kein Platz mehr auf dem Datenträger" in read(err),
                 f"the failed write's cause: {read(err)!r}")
        # The German text as written, in a console whose code page is not UTF-8.
        for expected in (f"kolvaron-cli {w.VERSION}", "Benötigte Wassermenge: 176 L",
                         "Durchschnittliche Anmischdauer: 12,5 min",
                         "Die gewünschte Konzentration"):
            h.expect(expected in text, f"{expected!r} not on the console:\n{text}")
        h.expect(not re.search("Ã|â€", text), f"UTF-8 read as code page {CODE_PAGE}:\n{text}")
    print("console: code page kept, German text shown, typed lines answered one by one")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 280))
