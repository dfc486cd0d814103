#!/usr/bin/python3
# End to end: what the program does to the machine. The whole main path (calculate, evaluate,
# print to the private CUPS-PDF queue, every link, quit with Ja) runs under strace, and the
# trace must show that the program itself starts nothing but xdg-open (no shell), writes files
# only inside its private HOME and runtime folder (and Qt's print spool file, which it removes),
# and connects to local sockets only (strace, from the Debian package of that name). What xdg-open runs in turn is not the program's doing and
# is checked only for network connections. The opened addresses must be the base plus fixed paths.
import os
import re
import shutil

import harness as h
from test_links import click_and_capture, click_info_window_links, click_wide_links
from test_print import print_once

STRACE = shutil.which("strace", path="/usr/bin:/bin")
CALLS = ("execve,openat,open,creat,rename,renameat,renameat2,unlink,unlinkat,connect,"
         "clone,clone3,fork,vfork")
PAGES = {"", "/catalog/oelskimmer/tavelo.html", "/catalog/oelskimmer/skimmer.html",
         "/catalog/oelskimmer/mikrobeluefter.html", "/catalog/oelskimmer/pv.html",
         "/AktuelleAktion/Aktion.pdf", "/catalog/oelskimmer/impressum.html"}
LINE = re.compile(r"^(\d+) +(\w+)\((.*)\) += (-?\d+|\?)(.*)$")
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC")


def read_trace(path):
    """(pid, call, args, result) per finished call; strace's unfinished/resumed halves joined."""
    calls, pending = [], {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            raw = raw.rstrip("\n")
            pid_text = raw.split(" ", 1)[0]
            if raw.endswith("<unfinished ...>"):
                pending[pid_text] = raw[:-len("<unfinished ...>")].rstrip()
                continue
            resumed = re.match(r"^(\d+) +<\.\.\. \w+ resumed>(.*)$", raw)
            if resumed:
                raw = pending.pop(resumed.group(1), resumed.group(1) + " ?(") + resumed.group(2)
            match = LINE.match(raw)
            if match:
                pid, call, args, result, _ = match.groups()
                calls.append((int(pid), call, args, int(result) if result != "?" else None))
    return calls


def first_string(args):
    match = re.match(r'^(?:AT_FDCWD, |\d+, )?"((?:[^"\\]|\\.)*)"', args)
    return match.group(1) if match else None


class Processes:
    """Who did what: the program's threads, its forked children before they exec, the rest."""

    def __init__(self, calls, app_pid):
        self.process_of = {app_pid: app_pid}  # thread id -> process id
        self.parent = {}
        self.execed = set()  # processes that have run execve successfully (after the first)
        self.app_pid = app_pid
        for pid, call, args, result in calls:
            if call in ("clone", "clone3", "fork", "vfork") and result and result > 0:
                if "CLONE_THREAD" in args:
                    self.process_of[result] = self.process_of.get(pid, pid)
                else:
                    self.process_of[result] = result
                    self.parent[result] = self.process_of.get(pid, pid)

    def proc(self, tid):
        return self.process_of.get(tid, tid)

    def is_program(self, tid):
        """The program's own process or a child it forked that has not exec'd yet."""
        proc = self.proc(tid)
        while proc != self.app_pid:
            if proc in self.execed or proc not in self.parent:
                return False
            proc = self.parent[proc]
        return True


def test(app):
    if os.geteuid() != 0:
        raise h.E2ESkip("a private cupsd with CUPS-PDF needs root (cups-pdf runs as root)")
    if not STRACE:
        raise h.E2ESkip("strace is missing")
    wrapper = [STRACE, "-f", "-qq", "-s", "512", "-e", f"trace={CALLS}", "-o", "{tmp}/trace.log"]
    # LeakSanitizer cannot run under ptrace; in a sanitizer build the other tests look for leaks.
    env = {}
    if "ASAN_OPTIONS" in os.environ:
        env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":detect_leaks=0"
    with h.Session(app, name="sandbox", cups=True, app_wrapper=wrapper, app_env=env) as s:
        form = h.Form1(s)
        base, opened = s.base, []
        s.run(["/usr/bin/xdotool", "windowmove", "--sync", s.xid(h.MAIN_CAPTION), "0", "0"])
        click_and_capture(s, form.picture("Image1 compact"), base, opened)
        click_and_capture(s, form.picture("Image5"), base + "/catalog/oelskimmer/tavelo.html",
                          opened)
        form.calculate()
        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        print_once(s, form, s.pdfs(), "wide")
        click_wide_links(s, form, opened)
        click_info_window_links(s, form, opened)
        s.focus_window(h.MAIN_CAPTION)
        form.click_button("&Ende")
        alert, _ = form.message("Beenden ?")
        s.click(h.button(alert, "Ja"))
        h.expect_equal(s.wait_app_exit(15), 0, "exit status of strace (and so of the program)")

        urls = s.opened_urls()
        h.expect_equal(urls, opened, "opened addresses")
        h.expect(all(u.startswith(base) and u[len(base):] in PAGES for u in urls),
                 f"an address is not the base plus a fixed path: {urls}")
        s._log(f"opened {len(urls)} addresses: {sorted(set(urls))}")
        check_trace(s, read_trace(os.path.join(s.tmp, "trace.log")))


def check_trace(s, calls):
    app_pid = s.app_pid
    procs = Processes(calls, app_pid)
    private = (s.tmp + "/",)
    execs, writes, removed, sockets, inet = [], [], set(), set(), []
    for pid, call, args, result in calls:
        if call == "connect":
            family = re.search(r"sa_family=(AF_\w+)", args)
            family = family.group(1) if family else "?"
            if family not in ("AF_UNIX", "AF_LOCAL"):
                inet.append((pid, args))  # anyone's, launcher included
            elif procs.is_program(pid):
                path = re.search(r'sun_path=(@?"[^"]*"|@[^,}]*)', args)
                sockets.add(path.group(1) if path else args)
            continue
        if not procs.is_program(pid):
            continue
        path = first_string(args)
        if call == "execve":
            if result == 0:
                if procs.proc(pid) != app_pid:
                    procs.execed.add(procs.proc(pid))
                execs.append((pid, path))
            continue
        if result is None or result < 0:
            continue
        opened = call in ("openat", "open") and any(flag in args for flag in WRITE_FLAGS)
        if opened or call == "creat":
            writes.append(path)
        elif call.startswith("unlink"):
            removed.add(path)
        elif call.startswith("rename"):
            writes.append(re.findall(r'"((?:[^"\\]|\\.)*)"', args)[-1])

    h.expect(not inet, f"network connections: {inet[:5]}")
    programs = sorted({p for _, p in execs})
    s._log(f"executed by the program: {programs} ({len(execs)} times)")
    h.expect_equal(execs[0], (app_pid, os.path.realpath(s.app_path)), "the first execve")
    launched = [p for pid, p in execs[1:]]
    h.expect(launched and set(launched) == {"/usr/bin/xdg-open"},
             f"the program executed other than xdg-open: {programs}")
    h.expect_equal(len(launched), len(s.opened_urls()), "xdg-open starts per opened address")

    devices = sorted({p for p in writes if p.startswith("/dev/")})
    outside = sorted({p for p in writes if not p.startswith(private) and p not in devices})
    left = [p for p in outside if p not in removed]
    inside = sorted({re.sub(r"[0-9a-f]{8,}|\d+", "N", p.replace(s.tmp, "{tmp}")) for p in writes
                     if p.startswith(private)})
    s._log(f"written inside the session folder: {inside}")
    s._log(f"devices opened for writing: {devices}")
    s._log(f"written outside: {outside}, of them removed again: {sorted(removed & set(outside))}")
    s._log(f"local sockets: {sorted(x.replace(s.tmp, '{tmp}') for x in sockets)}")
    h.expect(not left, f"files written outside the private folders and left behind: {left}")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 100))
