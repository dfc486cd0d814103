#!/usr/bin/env python3
"""The browser version's speed and size in headless Chromium on localhost:

- start to interactive: from navigation start to the moment the page can calculate (its
  "kolvaron-interactive" mark; its boxes take input earlier, from DOMContentLoaded), against a bare HTML page holding four inputs (its
  DOMContentLoaded), in turns, each load cold (no HTTP cache, no service worker);
- bytes: what the first visit transfers, and every file the service worker keeps;
- one calculation: the page's calculation call, JavaScript to WebAssembly to the parsed answer.

    bench/web.py [--runs 15]      (after scripts/web.sh --build)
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

KOLVARON_READY = ("return performance.getEntriesByName('kolvaron-interactive')[0]?.startTime"
                  " ?? null")
BARE_READY = ("const n = performance.getEntriesByType('navigation')[0];"
              "return n && n.domContentLoadedEventEnd > 0 ? n.domContentLoadedEventEnd : null")


def load(driver, url, ready):
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.get("about:blank")
    driver.get(url)
    return h.wait(lambda: driver.execute_script(ready), timeout=20, step=0.01)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()

    bare_folder = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-bare-"))
    (bare_folder / "index.html").write_text(BARE, encoding="utf-8")
    site, bare = h.Server(), h.Server(bare_folder)
    site.start()
    bare.start()
    driver = h.chromium()
    try:
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        # One load of each first, so that the browser's own start-up is out of the figures.
        load(driver, site.address, KOLVARON_READY)
        load(driver, bare.address, BARE_READY)
        ours, typing, theirs = [], [], []
        for _ in range(args.runs):
            ours.append(load(driver, site.address, KOLVARON_READY))
            typing.append(driver.execute_script(BARE_READY))
            theirs.append(load(driver, bare.address, BARE_READY))
        k, b = statistics.median(ours), statistics.median(theirs)
        print(f"start to interactive, median of {args.runs} cold loads each, in turns:")
        print(f"  Kolvaron {k:.1f} ms (min {min(ours):.1f}, max {max(ours):.1f})")
        print(f"  Kolvaron's boxes take input from DOMContentLoaded: {statistics.median(typing):.1f} ms")
        print(f"  bare page with four inputs {b:.1f} ms (min {min(theirs):.1f}, "
              f"max {max(theirs):.1f})")
        print(f"  ratio {k / b:.2f}")

        load(driver, site.address, KOLVARON_READY)
        transferred = driver.execute_script(
            "return performance.getEntriesByType('navigation')[0].transferSize +"
            " performance.getEntriesByType('resource').reduce((s, r) => s + r.transferSize, 0)")
        files = [p for p in h.SITE.rglob("*") if p.is_file() and p.name != "version.txt"]
        kept = sum(p.stat().st_size for p in files)
        print(f"bytes: first visit transfers {transferred / 1000:.1f} kB (headers included);"
              f" the service worker keeps {len(files)} files, {kept / 1000:.1f} kB")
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
        site.stop()
        bare.stop()


if __name__ == "__main__":
    main()
