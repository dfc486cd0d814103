#!/usr/bin/env python3
"""The browser version's speed and size in headless Chromium on localhost:

- start to interactive, against a bare HTML page holding four inputs, in turns, each load cold
  (no HTTP cache, no service worker), both served by web/serve.py. Measured from navigation
  start, by the same rule for both pages:
    typing possible: the page is painted (first contentful paint), its document is parsed
      (DOMContentLoaded ended, so every input exists and takes the focus) and, for a page that
      sets one, its own "kolvaron-typing" mark (its key handling wired; its first box has the focus by
      the first paint);
      the latest of these;
    calculation possible (Kolvaron only): its "kolvaron-interactive" mark, the core loaded.
- bytes: what the first visit transfers, and every file the service worker keeps;
- one calculation: the page's calculation call, JavaScript to WebAssembly to the parsed answer.

- cold transfer: a first visit in a fresh profile, with the service worker, until the offline
  copy is complete, counted by the server: every byte it sent (headers included), against the
  bytes of the site's files.

    bench/web.py [--runs 21] [--phone] [--before FOLDER [--before-server SERVE_PY]]

(after scripts/web.sh --build). --phone: a phone's CPU, Chromium's throttling at 4 x slower (the
screen is a phone's, 360 x 740, either way). --before measures an older build's site folder too,
in the same turns, served by its own serve.py when given (e.g. one written out with git show).
"""
import argparse
import pathlib
import statistics
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness as h  # noqa: E402

BARE = """<!doctype html>
<html lang="de"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>Vier Felder</title>
</head><body>
<label>A <input inputmode="decimal"></label><label>B <input inputmode="decimal"></label>
<label>C <input inputmode="decimal"></label><label>D <input inputmode="decimal"></label>
</body></html>
"""

# Null until typing is possible; then {typing, calculation} in ms from navigation start, where
# calculation is null for a page without the core (or one whose core is not there yet). A page
# with the core is read once its core is there, when its own typing mark has long been set.
TIMES = """
const n = performance.getEntriesByType('navigation')[0];
const paint = performance.getEntriesByName('first-contentful-paint')[0];
const input = document.querySelector('input');
if (!n || !(n.domContentLoadedEventEnd > 0) || !paint || !input) return null;
const own = performance.getEntriesByName('kolvaron-typing')[0];
const ownsCore = !!document.querySelector('script[src="app.js"]');
const calc = performance.getEntriesByName('kolvaron-interactive')[0];
return {typing: Math.max(n.domContentLoadedEventEnd, paint.startTime, own ? own.startTime : 0),
        calculation: calc ? calc.startTime : null, ownsCore};
"""


def load(driver, url):
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.get("about:blank")
    driver.get(url)

    def done():
        t = driver.execute_script(TIMES)
        return t if t and (not t["ownsCore"] or t["calculation"] is not None) else None
    times = h.wait(done, timeout=20, step=0.01)
    if not times:
        raise RuntimeError(f"{url} did not become interactive")
    return times


class OldServer(h.Server):
    """An older build's serve.py."""

    def __init__(self, folder, script):
        super().__init__(folder)
        self.script = script

    def start(self, port=0):
        import subprocess
        self.process = subprocess.Popen(
            [sys.executable, str(self.script), str(self.folder), "--port", str(port), "--quiet"],
            stdout=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()
        return self.address


class CountingServer:
    """web/serve.py's handler in this process, counting every byte it writes to the browser."""

    def __init__(self, folder):
        import functools
        import http.server
        import threading
        sys.path.insert(0, str(ROOT / "web"))
        import serve

        counter = self

        class Counting(serve.Handler):
            def setup(self):
                super().setup()
                write = self.wfile.write

                def counted(data):
                    counter.sent += len(data)
                    return write(data)
                self.wfile.write = counted

            def log_message(self, format, *args):
                pass

        self.sent = 0
        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Counting, directory=str(folder)))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def cold_transfer(folder, phone):
    """Bytes the server sends for a first visit until the offline copy is there."""
    server = CountingServer(folder)
    driver = h.chromium()
    try:
        if phone:
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        driver.get(server.address)
        h.wait_ready(driver, timeout=60)
        driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(() => done(true));")
        # The worker's last answers may still be on their way: wait until the count stands.
        last = -1
        while last != server.sent:
            last = server.sent
            import time
            time.sleep(0.5)
        return server.sent
    finally:
        h.quit_browser(driver)
        server.stop()


def summary(values):
    return (f"{statistics.median(values):6.1f} ms (min {min(values):.1f}, "
            f"max {max(values):.1f})")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--phone", action="store_true", help="CPU 4 x slower, as a phone's")
    parser.add_argument("--before", type=pathlib.Path, help="an older build's site folder")
    parser.add_argument("--before-server", type=pathlib.Path,
                        help="the serve.py that serves it (default: today's)")
    args = parser.parse_args()

    bare_folder = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-bare-"))
    (bare_folder / "index.html").write_text(BARE, encoding="utf-8")
    servers = {"Kolvaron": h.Server(), "bare page with four inputs": h.Server(bare_folder)}
    if args.before:
        servers["Kolvaron before"] = (OldServer(args.before, args.before_server)
                                      if args.before_server else h.Server(args.before))
    for server in servers.values():
        server.start()
    site = servers["Kolvaron"]
    driver = h.chromium()
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        if args.phone:
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 4})
        # One load of each first, so that the browser's own start-up is out of the figures.
        for server in servers.values():
            load(driver, server.address)
        figures = {name: {"typing": [], "calculation": []} for name in servers}
        for i in range(args.runs):
            # Each turn in another order, so that no page always follows the same one.
            names = list(servers)
            names = names[i % len(names):] + names[:i % len(names)]
            for name in names:
                times = load(driver, servers[name].address)
                figures[name]["typing"].append(times["typing"])
                if times["calculation"] is not None:
                    figures[name]["calculation"].append(times["calculation"])
        bare = statistics.median(figures["bare page with four inputs"]["typing"])
        print(f"start to interactive, median of {args.runs} cold loads each, in turns"
              f"{' (CPU 4 x slower)' if args.phone else ''}:")
        for name, f in figures.items():
            print(f"  {name}:")
            typing = statistics.median(f["typing"])
            print(f"    typing possible      {summary(f['typing'])}, {typing / bare:.2f} x bare")
            if f["calculation"]:
                calc = statistics.median(f["calculation"])
                print(f"    calculation possible {summary(f['calculation'])}, "
                      f"{calc / bare:.2f} x bare")

        load(driver, site.address)
        transferred = driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].transferSize +"
            " performance.getEntriesByType('resource').reduce((s, r) => s + r.transferSize, 0)")
        files = [p for p in h.SITE.rglob("*") if p.is_file() and p.name != "version.txt"]
        kept = sum(p.stat().st_size for p in files)
        print(f"bytes: first visit transfers {transferred / 1000:.1f} kB (headers included);"
              f" the service worker keeps {len(files)} files, {kept / 1000:.1f} kB")
        folders = {"Kolvaron": h.SITE}
        if args.before:
            folders["Kolvaron before"] = args.before
        for name, folder in folders.items():
            site_bytes = sum(p.stat().st_size for p in folder.rglob("*")
                             if p.is_file() and p.name != "version.txt")
            sent = cold_transfer(folder, args.phone)
            print(f"cold transfer, {name}: the server sent {sent / 1000:.1f} kB for a first visit"
                  f" until the offline copy was there; the site's files are {site_bytes / 1000:.1f}"
                  f" kB: {sent / site_bytes:.2f} x")
        for name in ["kolvaron.wasm", "kolvaron.js", "app.js", "index.html", "style.css"]:
            print(f"  {name}: {(h.SITE / name).stat().st_size / 1000:.1f} kB")

        per_call = driver.execute_script("""
            const lines = [['1000', '200', '8', '7'], ['1000', '100', '5', '5,6'],
                           ['100', '150', '8', '7'], ['abc', '1', '2', '3']];
            const options = [{}, {plan: true}, {plan: true, factor: '1,3'}];
            const result = {};
            for (const o of options) {
              for (let i = 0; i < 200; i++) JSON.parse(window.kolvaron.calculateText(lines[i % 4], 'de-DE', o));
              const n = 20000, t = performance.now();
              for (let i = 0; i < n; i++) JSON.parse(window.kolvaron.calculateText(lines[i % 4], 'de-DE', o));
              result[JSON.stringify(o)] = (performance.now() - t) / n * 1000;
            }
            return result;""")
        print("one calculation (texts to the parsed JSON answer), mean of 20 000 calls:")
        for options, micros in per_call.items():
            print(f"  options {options}: {micros:.1f} µs")
    finally:
        h.quit_browser(driver)
        for server in servers.values():
            server.stop()


if __name__ == "__main__":
    main()
