# End-to-end harness, process supervision: the session's constants and failures, waiting with a
# deadline, a hard timeout for the whole test, and stopping processes (and whatever they left
# behind) by their PID, never by name.

import ctypes
import os
import signal
import sys
import time

DEFAULT_BASE = "https://www.kolvaron.example"
MAIN_CAPTION = "Kolvaron  V 2009/3"
TWIPS_PER_PIXEL = 15

_PR_SET_CHILD_SUBREAPER = 36
_PR_SET_PDEATHSIG = 1


class E2EFailure(AssertionError):
    pass


class E2ESkip(Exception):
    """The machine cannot run this test (reported to CTest as skipped, status 77)."""


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls predicate until it returns something truthy; raises with `what` on timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except Exception as error:  # AT-SPI objects vanish while windows close
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise E2EFailure(f"timed out after {timeout:.1f} s waiting for {what}{detail}")
        time.sleep(interval)


def hard_timeout(seconds):
    """Turns a hang into an exception, so that the session still stops its processes."""

    def on_alarm(signum, frame):
        raise E2EFailure(f"hard timeout of {seconds} s reached")

    def on_term(signum, frame):
        raise E2EFailure("terminated from outside")

    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(seconds)
    # CTest ends a test that overruns with SIGTERM: clean up then as well.
    signal.signal(signal.SIGTERM, on_term)


def _die_with_parent():
    # If this harness is killed outright (SIGKILL from an impatient runner), the desktop it
    # started goes with it instead of lingering; the buses' own children follow their bus.
    ctypes.CDLL(None).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _children_of(pid):
    kids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read().decode("utf-8", "replace")
            ppid = int(stat[stat.rindex(")") + 2:].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        if ppid == pid:
            kids.append(int(entry))
    return kids


def _descendants_of(pid):
    found, todo = [], [pid]
    while todo:
        for kid in _children_of(todo.pop()):
            found.append(kid)
            todo.append(kid)
    return found


def _alive(pid):
    try:
        with open(f"/proc/{pid}/stat", "rb") as f:
            stat = f.read().decode("utf-8", "replace")
        return stat[stat.rindex(")") + 2] != "Z"
    except OSError:
        return False


def _reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def stop_pids(pids, grace=2.0):
    """SIGTERM, then SIGKILL whatever still runs after `grace` seconds; only the given PIDs."""
    pids = [p for p in pids if p and _alive(p)]
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.monotonic() + grace
    while time.monotonic() < deadline and any(_alive(p) for p in pids):
        _reap()
        time.sleep(0.05)
    for pid in pids:
        if _alive(pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
    _reap()


def main_guard(test, seconds=90):
    """Runs test(app_path) with a hard timeout; exit status 0 on success, 1 on failure."""
    if len(sys.argv) < 2:
        print(f"usage: {sys.argv[0]} PATH/TO/kolvaron [screenshots-folder]", file=sys.stderr)
        return 2
    if len(sys.argv) > 2:
        os.environ["KOLVARON_E2E_SCREENSHOTS"] = sys.argv[2]
    hard_timeout(seconds)
    started = time.monotonic()
    try:
        test(sys.argv[1])
    except E2ESkip as reason:
        print(f"SKIP: {reason}", flush=True)
        return 77
    except E2EFailure as failure:
        print(f"FAIL: {failure}", flush=True)
        return 1
    finally:
        signal.alarm(0)
    print(f"PASS in {time.monotonic() - started:.1f} s", flush=True)
    return 0
