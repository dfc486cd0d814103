#!/usr/bin/python3
# Start-up time of the Windows program under Wine on a private Xvfb, against a bare Qt window of
# the same size built the same way (cross-built, same Qt, same Wine prefix): process start to the
# window mapped and painted, interleaved runs, medians. One wineserver serves all runs, so each
# start pays for the program, not for bringing Wine up.
#
# Usage: bench/startup-wine.py [--runs N] [--build build-windows]
# The Windows build needs -DKOLVARON_BUILD_BENCH=ON (for kolvaron_bare_window.exe) and its tests
# (for wine-run.sh and the prefix).
import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup  # noqa: E402

TARGET = 1.3


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--build", default=os.path.join(root, "build-windows"))
    args = parser.parse_args()
    wine_run = os.path.join(args.build, "wine-run.sh")
    programs = [("kolvaron", os.path.join(args.build, "Kolvaron.exe")),
                ("bare", os.path.join(args.build, "kolvaron_bare_window.exe"))]
    for path in [wine_run] + [p for _, p in programs]:
        if not os.path.exists(path):
            sys.exit(f"startup-wine: {path} not found (configure the Windows build with "
                     "-DKOLVARON_BUILD_BENCH=ON -DKOLVARON_BUILD_TESTS=ON)")
    with tempfile.TemporaryDirectory(prefix="kolvaron-startup-wine-") as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        xvfb, display = startup.start_xvfb(folder)
        prefix = os.path.join(folder, "prefix")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder,
               "DISPLAY": display, "XDG_RUNTIME_DIR": runtime, "LANG": "de_DE.UTF-8",
               "BROWSER": "/bin/true", "WINEPREFIX": prefix}
        server = None
        try:
            subprocess.run([wine_run, "cmd", "/c", "exit"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            server = subprocess.Popen(["/usr/lib/wine/wineserver", "-f", "-p"], env=env)
            x = startup.X(display)
            times = {name: [] for name, _ in programs}
            for _, exe in programs:  # unmeasured: the page cache then holds both alike
                startup.stop(startup.launch(x, [wine_run, exe], env, 60)[0])
            for _ in range(args.runs):
                for name, exe in programs:
                    process, _, seconds, _ = startup.launch(x, [wine_run, exe], env, 60)
                    startup.stop(process)
                    times[name].append(seconds)
            k, b = statistics.median(times["kolvaron"]), statistics.median(times["bare"])
            print(f"nproc {os.cpu_count()}, {args.runs} interleaved runs each under Wine, "
                  f"display {display}")
            print(f"start-up to painted window: Kolvaron.exe {k * 1000:.0f} ms, bare window "
                  f"{b * 1000:.0f} ms (min {min(times['kolvaron']) * 1000:.0f} / "
                  f"{min(times['bare']) * 1000:.0f} ms)")
            verdict = "ok" if k / b <= TARGET else "OVER TARGET"
            print(f"start-up ratio {k / b:.2f} (target <= {TARGET}) {verdict}")
        finally:
            if server is not None:
                subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=env)
                server.wait(10)
            startup.stop(xvfb)


if __name__ == "__main__":
    main()
