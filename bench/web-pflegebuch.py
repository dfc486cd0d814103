#!/usr/bin/env python3
"""The care record's speed in the browser version, on a phone's emulation in headless Chromium
(360 × 740, the CPU slowed 4 ×), with 100 machines of 260 checks each (five years of weekly
checks, 26 000 in all):

- the backup merged: a generated backup file loaded into an empty record and, again, into the
  full one (every entry then already there), from the file's choice to the report shown;
- the overview: from "Übersicht" to the list painted;
- a machine with its chart and its 260 checks: from its name to the view painted;
- a new check saved: from "Speichern" to "Gespeichert" shown (the save committed to disk);
- a backup written: from "Sicherung speichern" to the file handed to the browser.

Each figure is the median of --runs runs, timed inside the page (the click and the wait for
the next paint in one script, so no round trip to the test tool is counted).

    bench/web-pflegebuch.py [--runs 9] [--cpu 4]     (after scripts/web.sh --build)
"""
import argparse
import json
import pathlib
import random
import statistics
import sys
import tempfile
import time
import uuid

ROOT = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tests" / "web"))
import harness as h  # noqa: E402

MACHINES = 100
CHECKS = 260


def iso(day, hour):
    """A time of the day day of the five years up to today, in +01:00."""
    start = (int(time.time()) // 86400 - 7 * CHECKS) * 86400
    t = time.gmtime(start + day * 86400 + hour * 3600)
    return time.strftime("%Y-%m-%dT%H:%M:%S+01:00", t)


def document(seed=1):
    """A backup of MACHINES machines with CHECKS weekly checks each, in the exchange format."""
    rng = random.Random(seed)
    machines, checks = [], []
    for n in range(MACHINES):
        mid = str(uuid.UUID(int=rng.getrandbits(128), version=4))
        machines.append({
            "id": mid, "Name": f"Maschine {n + 1:03d}", "Nummer": f"M-{n:04d}",
            "Kuehlschmierstoff": "Emulsion", "Verantwortlich": "Werkstatt",
            "Behaeltervolumen": rng.choice([400, 600, 1000, 1500]), "Sollkonzentration": 5,
            "Toleranz": 0.5, "Refraktometerfaktor": 1.2, "pHMin": 8, "pHMax": 9.3,
            "pHErstbefuellung": 9.1,
            "Intervalle": {"Sichtpruefung": 1, "Konzentration": 7, "pH": 7, "Nitrit": 7},
            "archiviert": False, "geaendert": iso(0, 8)})
        for k in range(CHECKS):
            when = iso(k * 7, 8 + n % 8)
            refill = {"Liter": rng.randint(20, 200), "Mischkonzentration": 8} if k % 5 == 0 else None
            checks.append({
                "id": str(uuid.UUID(int=rng.getrandbits(128), version=4)), "Maschine": mid,
                "Zeitpunkt": when, "Pruefer": "Kim",
                "Sichtpruefung": {"auffaellig": rng.random() < 0.02, "Bemerkung": ""},
                "Refraktometer": {"Ablesung": round(rng.uniform(3.4, 4.8), 1), "Faktor": 1.2,
                                  "verduennt": False},
                "Konzentration": None, "pH": round(rng.uniform(8.4, 9.2), 2),
                "Nitrit": rng.choice([0, 5, 10, 15]), "Nitrat": None, "Haerte": None,
                "Keimzahl": None, "Nachfuellung": refill, "Bemerkung": "", "geaendert": when})
    return {"Format": "kolvaron-pflegebuch", "Version": 1, "Maschinen": machines,
            "Pruefungen": checks}


# Clicks the control, waits for the condition (a JavaScript expression) and then for the next
# paint; resolves with the milliseconds from the click.
TIMED = """
const [selector, text, until, done] = [arguments[0], arguments[1], arguments[2],
                                       arguments[arguments.length - 1]];
const target = [...document.querySelectorAll(selector)].find(e => e.textContent.trim() === text);
if (!target) { done(-1); return; }
const before = document.documentElement.dataset.pflegebuch;
const check = new Function('before', 'return ' + until);
const t0 = performance.now();
target.click();
(function poll() {
  if (check(before)) requestAnimationFrame(() => setTimeout(() => done(performance.now() - t0), 0));
  else setTimeout(poll, 1);
})();
"""
RENDERED = "document.documentElement.dataset.pflegebuch !== before"
SAVED = "(document.getElementById('pb-status').textContent === 'Gespeichert' && !document.getElementById('pb-status').hidden)"


def timed(driver, selector, text, until):
    ms = driver.execute_async_script(TIMED, selector, text, until)
    if ms < 0:
        raise RuntimeError(f"no control {text!r}")
    return ms


def load_backup(driver, path):
    """The backup chosen in "Sicherung laden"; milliseconds until the report shows."""
    driver.execute_script("document.getElementById('pb-bericht').textContent = '';"
                          "window.pbStart = performance.now();"
                          "new MutationObserver((l, o) => { window.pbDone = performance.now(); o.disconnect(); })"
                          ".observe(document.getElementById('pb-bericht'), {childList: true});"
                          "window.pbDone = null;")
    driver.find_element("id", "pb-laden").send_keys(str(path))
    h.wait(lambda: driver.execute_script("return window.pbDone"), timeout=120, step=0.05)
    report = driver.find_element("id", "pb-bericht").text
    return driver.execute_script("return window.pbDone - window.pbStart"), report


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--cpu", type=float, default=4)
    args = parser.parse_args()

    folder = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-bench-"))
    backup = folder / "pflegebuch.json"
    backup.write_text(json.dumps(document(), ensure_ascii=False), encoding="utf-8")
    server = h.Server()
    server.start()
    driver = h.chromium()
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": str(folder)})
    figures = {}
    try:
        driver.get(server.address + "?region=de-DE#pflegebuch/sicherung")
        h.wait(lambda: driver.execute_script(
            "return !!document.getElementById('pb-laden')"), timeout=20)
        driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": args.cpu})
        first, report = load_backup(driver, backup)
        if "Neu übernommen" not in report:
            raise RuntimeError(report)
        again, report = load_backup(driver, backup)
        figures["backup merged into an empty record"] = [first]
        figures["backup merged into the full record"] = [again]

        overview, machine, saved, written = [], [], [], []
        for run in range(args.runs):
            overview.append(timed(driver, "#pflegebuch nav button", "Übersicht", RENDERED))
            name = f"Maschine {run * 7 % MACHINES + 1:03d}"
            machine.append(timed(driver, "ul[aria-label=Maschinen] button", name, RENDERED))
            timed(driver, "#pb-inhalt button", "Neue Prüfung", RENDERED)
            driver.execute_script(
                "const l = [...document.querySelectorAll('#pb-inhalt label')];"
                "const f = (t) => document.getElementById(l.find(x => x.textContent === t).htmlFor);"
                "f('pH-Wert').value = '8,8'; f('Nitrit (mg/l)').value = '5';")
            saved.append(timed(driver, "#pb-inhalt button", "Speichern", SAVED))
        timed(driver, "#pflegebuch nav button", "Sicherung", RENDERED)
        for run in range(max(3, args.runs // 3)):
            written.append(timed(driver, "#pb-inhalt button", "Sicherung speichern", SAVED))
            driver.execute_script("document.getElementById('pb-status').hidden = true")
        figures["overview"] = overview
        figures["machine with chart"] = machine
        figures["new check saved"] = saved
        figures["backup written"] = written
    finally:
        h.quit_browser(driver)
        server.stop()
        for p in folder.iterdir():
            p.unlink()
        folder.rmdir()

    print(f"{MACHINES} machines × {CHECKS} checks, phone emulation 360×740, CPU {args.cpu:g}× slower")
    targets = {"overview": 200, "machine with chart": 300, "new check saved": 100,
               "backup written": 2000, "backup merged into an empty record": 5000,
               "backup merged into the full record": 5000}
    for name, values in figures.items():
        median = statistics.median(values)
        print(f"  {name:38} {median:8.0f} ms   (target ≤ {targets[name]} ms; "
              f"{len(values)} run{'s' if len(values) != 1 else ''}, "
              f"{min(values):.0f}–{max(values):.0f})")


if __name__ == "__main__":
    main()
