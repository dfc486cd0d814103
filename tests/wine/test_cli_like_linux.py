#!/usr/bin/python3
# kolvaron-cli.exe under Wine answers exactly as the Linux kolvaron-cli does: a few thousand
# generated lines in three regional formats through --batch, byte for byte, plus the text
# output, the exit statuses and German text on a single calculation.
import os
import random
import shutil
import subprocess

import winetools as w
from winetools import h

LINES_PER_FORMAT = 1500


def number(rng, decimal, group):
    """A number as a user types it: sometimes grouped, sometimes with decimals, now and then
    something that is no number at all."""
    roll = rng.random()
    if roll < 0.04:
        return rng.choice(["", " ", "abc", "1e", decimal * 2, "12" + decimal + "5x", "-0",
                           "1E+40", "0" + decimal + "0001", "ü"])
    value = rng.choice([rng.randint(0, 20), rng.randint(1, 5000), rng.randint(1, 2_000_000)])
    text = f"{value:,}".replace(",", group) if value >= 1000 and rng.random() < 0.3 else str(value)
    if rng.random() < 0.5:
        text += decimal + str(rng.randint(0, 999)).rstrip("0" if rng.random() < 0.5 else "")
    if rng.random() < 0.05:
        text = " " + text
    return text


def batch_input(seed, decimal, group):
    rng = random.Random(seed)
    lines = []
    for i in range(LINES_PER_FORMAT):
        fields = [number(rng, decimal, group) for _ in range(4)]
        if i % 97 == 0:
            fields = fields[:3]  # a line with a field missing
        lines.append("\t".join(fields) + ("\r\n" if i % 50 == 0 else "\n"))
    return "".join(lines).encode("utf-8")


def run_both(args, stdin, prefix, env=None):
    linux = subprocess.run([w.LINUX_CLI, *args], input=stdin, capture_output=True, timeout=120,
                           env=dict(os.environ, **(env or {})))
    windows = w.run_windows([w.WINDOWS_CLI, *args], prefix, input_bytes=stdin, env=env)
    return linux, windows


def failed_stream(argv, prefix, stdin=None, stdout=None, reader_gone=False):
    """Runs argv (the Linux tool, or the Windows one under Wine) with its streams set up to fail;
    returns (status, stderr)."""
    if argv[0] == w.WINDOWS_CLI:
        argv = [w.WINE_RUN, *argv]
    env = dict(os.environ, WINEPREFIX=prefix)
    # SIGPIPE ignored as Python ignores it, so that both see the failed write itself.
    p = subprocess.Popen(argv, stdin=subprocess.PIPE if stdin is None else stdin,
                         stdout=subprocess.PIPE if reader_gone else stdout,
                         stderr=subprocess.PIPE, env=env, restore_signals=False)
    if reader_gone:
        p.stdout.close()
    try:
        _, err = p.communicate(b"1000\t200\t8\t7\n" * 100_000 if reader_gone else None,
                               timeout=120)
    except BrokenPipeError:
        err = p.stderr.read()
        p.wait(timeout=120)
    return p.returncode, err


def stream_failures(prefix, folder):
    """A full disk, a reader that has gone, a directory as input and a closed output name the
    same cause in German on Windows as on Linux."""
    directory = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    full = open("/dev/full", "wb")
    try:
        cases = [
            ("a full disk", ["--help"], dict(stdout=full)),
            ("a reader that has gone", ["--locale", "de_DE", "--batch"], dict(reader_gone=True)),
            ("a directory as input", ["--batch"], dict(stdin=directory)),
        ]
        for what, args, streams in cases:
            linux = failed_stream([w.LINUX_CLI, *args], prefix, **streams)
            windows = failed_stream([w.WINDOWS_CLI, *args], prefix, **streams)
            h.expect_equal(windows, linux, f"status and message for {what}")
            h.expect_equal(linux[0], 74, f"status for {what}")
    finally:
        os.close(directory)
        full.close()
    # A closed standard output, set up by the shell.
    runs = [subprocess.run(["bash", "-c", '"$@" >&-', "bash", *prog, "--version"],
                           capture_output=True, env=dict(os.environ, WINEPREFIX=prefix),
                           timeout=120)
            for prog in ([w.LINUX_CLI], [w.WINE_RUN, w.WINDOWS_CLI])]
    h.expect_equal((runs[1].returncode, runs[1].stderr), (runs[0].returncode, runs[0].stderr),
                   "status and message for a closed output")


def test():
    w.need(w.LINUX_CLI, "the Linux kolvaron-cli")
    w.need(w.WINDOWS_CLI, "kolvaron-cli.exe")
    folder = w.temp_folder("wine-cli")
    prefix = w.copy_prefix(folder)
    try:
        formats = [("de_DE", ",", "."), ("en_US", ".", ","), ("de_CH", ".", "\u2019")]
        for seed, (locale, decimal, group) in enumerate(formats):
            stdin = batch_input(seed, decimal, group)
            linux, windows = run_both(["--locale", locale, "--batch"], stdin, prefix)
            h.expect_equal(windows.returncode, linux.returncode, f"--batch status ({locale})")
            answered = linux.stdout.count(b"\n")
            h.expect(answered == LINES_PER_FORMAT, f"the Linux build answered {answered} lines")
            if windows.stdout != linux.stdout:
                a, b = linux.stdout.splitlines(), windows.stdout.splitlines()
                first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
                raise h.E2EFailure(
                    f"--batch output differs ({locale}) from line {first + 1}: "
                    f"Linux {a[first] if first < len(a) else b'<end>'!r}, "
                    f"Windows {b[first] if first < len(b) else b'<end>'!r}")
            print(f"{locale}: {LINES_PER_FORMAT} lines, {len(linux.stdout)} bytes identical")

        # One calculation as text, the errors with their statuses, and German text on stderr.
        cases = [
            ["--locale", "de_DE", "1000", "200", "8", "7"],
            ["--locale", "de_DE", "--json", "100", "250,5", "5", "4"],
            ["--locale", "de_DE", "1000", "0", "8", "7"],
            ["--locale", "de_DE", "1000", "x", "8", "7"],
            ["--locale", "de_DE", "1000", "200", "8"],
            ["--locale", "xx_YY", "1000", "200", "8", "7"],
            # Non-ASCII arguments arrive as typed: the Swiss grouping apostrophe, an umlaut.
            ["--locale", "de_CH", "--json", "1\u2019000", "12.5", "8", "7"],
            ["--locale", "de_DE", "1000", "20ü", "8", "7"],
            ["--version"],
        ]
        for args in cases:
            linux, windows = run_both(args, b"", prefix)
            what = " ".join(args)
            h.expect_equal(windows.returncode, linux.returncode, f"status of {what}")
            h.expect_equal(windows.stdout, linux.stdout, f"stdout of {what}")
            h.expect_equal(windows.stderr, linux.stderr, f"stderr of {what}")
        # Without --locale both follow the user's regional format, here German from LANG.
        linux, windows = run_both(["1000", "200", "8", "7"], b"", prefix,
                                  env={"LANG": "de_DE.UTF-8", "LC_ALL": "", "LC_NUMERIC": ""})
        h.expect_equal(windows.stdout, linux.stdout, "text output with LANG=de_DE.UTF-8")
        h.expect(b"12,5 min" in windows.stdout, f"German separators: {windows.stdout!r}")
        stream_failures(prefix, folder)
    finally:
        w.end_wine(prefix)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 280))
