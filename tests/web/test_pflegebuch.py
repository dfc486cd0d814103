"""The care record in Chromium, driven by real clicks and keys: machines and checks typed into
its forms, and then what a user may do to a browser (reload, kill it, go offline, update the
site, two tabs, a full or a forbidden store) with every check still there; the old database
layout opened by this version; text that looks like markup shown as text; the CSV, the print
view as PDF, and the screenshots of each view at a phone's and a desktop's size."""
import base64
import csv
import io
import json
import os
import re
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

import harness as h

# A name that is markup, quotes and emoji at once: it must come back as typed everywhere.
TRICKY = '<script>alert("x")</script> Fräse \'A\' & 🛠️'

MACHINE = {
    "Name": "DMG 1",
    "Nummer": "M-0815",
    "Behältervolumen": "1000",
    "Kühlschmierstoff": "Emulsion X",
    "Sollkonzentration": "5",
    "Toleranz": "0,5",
    "Refraktometerfaktor": "1,2",
    "pH bei Erstbefüllung": "9,1",
    "Verantwortlich": "Frau Ohm",
}


# The page's clock moved to a given moment (it runs on from there), installed before the page's
# own scripts.
CLOCK = """(() => {
  const Real = Date;
  const shift = Real.parse(@WHEN@) - Real.now();
  class Shifted extends Real {
    constructor(...args) { if (args.length === 0) super(Real.now() + shift); else super(...args); }
    static now() { return Real.now() + shift; }
  }
  globalThis.Date = Shifted;
})();"""


class Record:
    """The record's view as a user sees it: controls found by their names."""

    def __init__(self, driver):
        self.d = driver

    def renders(self):
        return self.d.execute_script("return document.documentElement.dataset.pflegebuch || ''")

    def wait_render(self, before, timeout=10):
        WebDriverWait(self.d, timeout, poll_frequency=0.05).until(
            lambda d: self.renders() != before)

    def open(self, address, view=""):
        self.d.get(f"{address}?region=de-DE#pflegebuch{view}")
        WebDriverWait(self.d, 15).until(lambda d: self.renders() != "")

    def reload(self):
        self.d.refresh()
        WebDriverWait(self.d, 15).until(lambda d: self.renders() != "")

    def button(self, text):
        return self.d.find_element(
            By.XPATH, f"//*[@id='pflegebuch' or @id='pb-meldung']//button[normalize-space(.)="
                      f"{xpath_text(text)}]")

    def click(self, text, renders=True):
        before = self.renders()
        self.button(text).click()
        if renders:
            self.wait_render(before)

    def field(self, label):
        found = self.d.find_element(
            By.XPATH, f"//*[@id='pflegebuch']//label[normalize-space(.)={xpath_text(label)}]")
        return self.d.find_element(By.ID, found.get_attribute("for"))

    def type(self, label, text):
        box = self.field(label)
        box.send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE)
        # Older ChromeDrivers (Debian 12 has shipped 150) type no character beyond the BMP, such
        # as an emoji: those arrive as an input method would insert them.
        for run in re.findall("[\U00010000-\U0010FFFF]+|[^\U00010000-\U0010FFFF]+", text):
            if ord(run[0]) > 0xFFFF:
                self.d.execute_cdp_cmd("Input.insertText", {"text": run})
            else:
                box.send_keys(run)

    def message(self):
        return self.d.execute_script(
            "const d = document.getElementById('pb-meldung');"
            "return d && d.open ? d.querySelector('p').textContent : null;")

    def wait_message(self, timeout=10):
        WebDriverWait(self.d, timeout, poll_frequency=0.05).until(
            lambda d: self.message() is not None)
        return self.message()

    def answer(self, label):
        self.d.find_element(
            By.XPATH, f"//dialog[@id='pb-meldung']//button[normalize-space(.)="
                      f"{xpath_text(label)}]").click()
        WebDriverWait(self.d, 5).until(lambda d: self.message() is None)

    def status(self):
        return self.d.execute_script(
            "const s = document.getElementById('pb-status'); return s && !s.hidden ? s.textContent : ''")

    def save(self):
        """Presses "Speichern": returns "Gespeichert" once it shows, or the message that came."""
        before = self.renders()
        self.click("Speichern", renders=False)
        WebDriverWait(self.d, 10, poll_frequency=0.02).until(
            lambda d: self.message() is not None or self.renders() != before)
        message = self.message()
        return message if message is not None else self.status()

    def new_machine(self, values):
        self.click("Neue Maschine")
        for label, text in values.items():
            self.type(label, text)
        return self.save()

    def open_machine(self, name):
        self.click("Übersicht")
        before = self.renders()
        self.d.find_element(
            By.XPATH, f"//ul[@aria-label='Maschinen']//button[normalize-space(.)="
                      f"{xpath_text(name)}]").click()
        self.wait_render(before)

    def new_check(self, values, boxes=()):
        self.click("Neue Prüfung")
        for label, text in values.items():
            self.type(label, text)
        for label in boxes:
            self.field(label).click()
        return self.save()

    def machines(self):
        return self.d.execute_script(
            "const l = document.querySelector('ul[aria-label=Maschinen]');"
            "return l ? [...l.children].map(li => li.querySelector('button').textContent) : [];")

    def checks(self):
        """The table "Prüfungen" as rows of cell texts, newest first."""
        return self.d.execute_script(
            "const t = document.querySelector('table[aria-label=Prüfungen]');"
            "return t ? [...t.tBodies[0].rows].map(r => [...r.cells].map(c => c.textContent)) : [];")

    def broken_words(self):
        """The words of the table "Prüfungen" (head, cells, buttons) that the layout splits over
        two lines, and the date and figure cells that take more than one."""
        return self.d.execute_script("""
            const t = document.querySelector('table[aria-label=Prüfungen]');
            const lines = (range) => new Set([...range.getClientRects()].filter(r => r.width > 0)
                .map(r => Math.round(r.top))).size;
            const broken = [];
            for (const cell of t.querySelectorAll('th, td, button')) {
              const walk = document.createTreeWalker(cell, NodeFilter.SHOW_TEXT);
              for (let node; (node = walk.nextNode());) {
                for (const m of node.data.matchAll(/\\S+/g)) {
                  const r = document.createRange();
                  r.setStart(node, m.index);
                  r.setEnd(node, m.index + m[0].length);
                  if (lines(r) > 1) broken.push(m[0]);
                }
              }
              if (cell.classList.contains('pb-zahl') && cell.textContent) {
                const r = document.createRange();
                r.selectNodeContents(cell);
                if (lines(r) > 1) broken.push(cell.textContent);
              }
            }
            return broken;""")

    def unlabelled_cells(self):
        """The shown cells of the table's rows that do not show their column's name."""
        return self.d.execute_script("""
            const t = document.querySelector('table[aria-label=Prüfungen]');
            const names = [...t.tHead.rows[0].cells].map(c => c.textContent);
            const wrong = [];
            for (const row of t.tBodies[0].rows) {
              [...row.cells].forEach((cell, i) => {
                if (!cell.textContent || !cell.offsetParent || cell.querySelector('button')) return;
                const before = getComputedStyle(cell, '::before');
                if (before.display === 'none' || before.content !== JSON.stringify(names[i]))
                  wrong.push(`${names[i]}: ${cell.textContent} (${before.content})`);
              });
            }
            return wrong;""")

    def no_sideways_scroll(self):
        return self.d.execute_script(
            "return document.documentElement.scrollWidth <= document.documentElement.clientWidth")


def xpath_text(text):
    if '"' not in text:
        return f'"{text}"'
    if "'" not in text:
        return f"'{text}'"
    parts = text.split('"')
    return "concat(" + ", '\"', ".join(f'"{p}"' for p in parts) + ")"


def browser_pid(driver):
    """The browser's own process (the child of the chromedriver we started)."""
    driver_pid = driver.service.process.pid
    children = [pid for task in pathlib.Path(f"/proc/{driver_pid}/task").iterdir()
                for pid in (task / "children").read_text().split()]
    for pid in children:
        if "chromium" in pathlib.Path(f"/proc/{pid}/cmdline").read_bytes().decode(errors="replace"):
            return int(pid)
    raise RuntimeError("no browser process")


def open_checks(record, machine):
    record.open_machine(machine)
    return [row[0] for row in record.checks()]


class RecordTest(unittest.TestCase):
    def setUp(self):
        h.SHOTS.mkdir(parents=True, exist_ok=True)
        self.server = h.Server()
        self.server.start()
        self.profile = tempfile.mkdtemp(prefix="kolvaron-pflegebuch-")
        self.drivers = []
        self.folders = [self.profile]
        self.servers = [self.server]

    def tearDown(self):
        for driver in self.drivers:
            try:
                h.quit_browser(driver)
            except Exception:  # a browser killed on purpose
                pass
        for server in self.servers:
            server.stop()
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def browser(self, **options):
        driver = h.chromium(profile=self.profile, **options)
        self.drivers.append(driver)
        return driver, Record(driver)

    def test_machine_and_checks_survive_reload_kill_offline_and_an_update(self):
        driver, record = self.browser()
        record.open(self.server.address)
        self.assertEqual(record.new_machine(MACHINE), "Gespeichert")
        self.assertEqual(record.new_check(
            {"Prüfer": "Kim", "Refraktometer (°Brix)": "4", "pH-Wert": "8,8", "Nitrit (mg/l)": "20"}),
            "Gespeichert")
        saved = [row[0] for row in record.checks()]
        self.assertEqual(len(saved), 1)
        # The tester is remembered for the next check.
        record.click("Neue Prüfung")
        self.assertEqual(record.field("Prüfer").get_attribute("value"), "Kim")
        driver.back()

        record.reload()
        self.assertEqual(open_checks(record, "DMG 1"), saved)

        # Killed the moment "Gespeichert" shows: the save had already been written.
        self.assertEqual(record.new_check({"Prüfer": "Kim", "pH-Wert": "9"}), "Gespeichert")
        os.kill(browser_pid(driver), signal.SIGKILL)
        try:
            driver.quit()
        except Exception:
            pass
        driver, record = self.browser()
        record.open(self.server.address)
        self.assertEqual(len(open_checks(record, "DMG 1")), 2)

        # Offline: the server is gone; the page and every check come from the browser.
        WebDriverWait(driver, 10).until(
            lambda d: d.execute_script("return !!navigator.serviceWorker.controller"))
        port = self.server.port
        self.server.stop()
        record.reload()
        self.assertEqual(len(open_checks(record, "DMG 1")), 2)
        self.assertEqual(record.new_check({"Prüfer": "Kim", "Nitrit (mg/l)": "5"}), "Gespeichert")

        # A new version of the site at the same address.
        newer = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-site-"))
        self.folders.append(newer)
        shutil.copytree(h.SITE, newer, dirs_exist_ok=True)
        old = (h.SITE / "version.txt").read_text().strip()
        (newer / "sw.js").write_text((newer / "sw.js").read_text().replace(old, old + "-neu"))
        second = h.Server(newer)
        second.start(port)
        self.servers.append(second)
        driver.refresh()
        WebDriverWait(driver, 10).until(lambda d: d.execute_async_script(
            "const done = arguments[arguments.length - 1]; caches.keys().then(done);")
            == [old + "-neu"])
        record.reload()
        self.assertEqual(len(open_checks(record, "DMG 1")), 3)

    def test_two_tabs_see_each_others_saves(self):
        driver, record = self.browser()
        record.open(self.server.address)
        self.assertEqual(record.new_machine({**MACHINE, "Name": "Tab A"}), "Gespeichert")
        record.click("Übersicht")
        first = driver.current_window_handle
        driver.switch_to.new_window("tab")
        other = Record(driver)
        other.open(self.server.address)
        self.assertEqual(other.machines(), ["Tab A"])
        self.assertEqual(other.new_machine({**MACHINE, "Name": "Tab B"}), "Gespeichert")
        other.open_machine("Tab A")
        self.assertEqual(other.new_check({"Prüfer": "B", "pH-Wert": "8,5"}), "Gespeichert")
        driver.switch_to.window(first)
        # The overview left open here shows the other tab's machine without a touch.
        self.assertTrue(h.wait(lambda: sorted(record.machines()) == ["Tab A", "Tab B"]))
        record.open_machine("Tab A")
        self.assertEqual(len(record.checks()), 1)
        # An edit started here before the other tab changed the machine is refused, not
        # written over the other's.
        record.click("Bearbeiten")
        record.type("Nummer", "von A")
        driver.switch_to.window(driver.window_handles[1])
        other.open_machine("Tab A")
        other.click("Bearbeiten")
        other.type("Nummer", "von B")
        self.assertEqual(other.save(), "Gespeichert")
        driver.switch_to.window(first)
        message = record.save()
        self.assertIn("in einem anderen Fenster geändert", message)
        record.answer("OK")
        self.assertEqual(record.field("Nummer").get_attribute("value"), "von A")

    def test_bad_input_names_the_field_and_keeps_what_was_typed(self):
        driver, record = self.browser()
        record.open(self.server.address)
        cases = [
            ({**MACHINE, "Name": ""}, "Name", "„Name“"),
            ({**MACHINE, "Behältervolumen": "viel"}, "Behältervolumen", "nur Zahlen"),
            ({**MACHINE, "Behältervolumen": "0"}, "Behältervolumen", "größer als 0"),
            ({**MACHINE, "Refraktometerfaktor": "10,5"}, "Refraktometerfaktor", "höchstens 10"),
            ({**MACHINE, "pH von": "9,5"}, "pH von", "kleiner als „pH bis“"),
            ({**MACHINE, "Intervall Konzentration (Tage)": "0"}, "Intervall Konzentration (Tage)",
             "ganze Zahl"),
            # What the core's reader would refuse in a backup is refused here, by its reason.
            ({**MACHINE, "Behältervolumen": "1" + "0" * 40}, "Behältervolumen",
             "„Behältervolumen“ korrigieren: ist zu groß, um damit zu rechnen"),
        ]
        for values, label, said in cases:
            with self.subTest(label=label, said=said):
                record.open(self.server.address)
                message = record.new_machine(values)
                self.assertIn(said, message)
                record.answer("OK")
                for name, text in values.items():
                    self.assertEqual(record.field(name).get_attribute("value"), text)
        self.assertEqual(record.new_machine(MACHINE), "Gespeichert")
        for values, said in [({"pH-Wert": "15"}, "zwischen 0 und 14"),
                             ({"Nitrit (mg/l)": "abc"}, "„Nitrit (mg/l)“ nur Zahlen"),
                             ({"Prüfer": "Kim"}, "mindestens einen Wert"),
                             ({"Refraktometer (°Brix)": "101"},
                              "„Refraktometer (°Brix)“ korrigieren: muss zwischen 0 und 100 liegen")]:
            with self.subTest(said=said):
                message = record.new_check(values)
                self.assertIn(said, message)
                record.answer("OK")
                for name, text in values.items():
                    self.assertEqual(record.field(name).get_attribute("value"), text)
                driver.back()

    def test_storage_full_or_forbidden_keeps_the_form(self):
        driver, record = self.browser()
        origin = self.server.address.rstrip("/")
        driver.get(self.server.address + "version.txt")
        # A quota of one byte: no save can fit.
        driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
        record.open(self.server.address)
        values = {**MACHINE, "Name": TRICKY}
        message = record.new_machine(values)
        self.assertIn("Speicher des Browsers ist voll", message)
        record.answer("OK")
        for name, text in values.items():
            self.assertEqual(record.field(name).get_attribute("value"), text)
        driver.execute_cdp_cmd("Storage.overrideQuotaForOrigin", {"origin": origin})
        self.assertEqual(record.save(), "Gespeichert")
        record.reload()
        record.click("Übersicht")
        self.assertEqual(record.machines(), [TRICKY])

        # Site data forbidden (as in a locked-down or private profile): said at once, and the
        # form keeps what is typed.
        blocked = tempfile.mkdtemp(prefix="kolvaron-gesperrt-")
        self.folders.append(blocked)
        locked = h.chromium(profile=blocked, prefs={
            "profile.default_content_setting_values.cookies": 2})
        self.drivers.append(locked)
        other = Record(locked)
        other.open(self.server.address)
        self.assertIn("lässt die Seite nichts speichern", locked.find_element(By.ID, "pb-inhalt").text)
        message = other.new_machine(MACHINE)
        self.assertIn("lässt die Seite nichts speichern", message)
        other.answer("OK")
        self.assertEqual(other.field("Name").get_attribute("value"), MACHINE["Name"])

    def test_database_of_the_first_layout_opens_with_its_checks(self):
        driver, record = self.browser()
        driver.get(self.server.address + "version.txt")
        # The first release's layout, written as it wrote it: two stores, plain objects.
        driver.execute_async_script("""
const done = arguments[arguments.length - 1];
const r = indexedDB.open('kolvaron-pflegebuch', 1);
r.onupgradeneeded = () => {
  r.result.createObjectStore('maschinen', {keyPath: 'id'});
  r.result.createObjectStore('pruefungen', {keyPath: 'id'});
};
r.onsuccess = () => {
  const tx = r.result.transaction(['maschinen', 'pruefungen'], 'readwrite');
  tx.objectStore('maschinen').put({id: 'm1', Name: 'Alt', Nummer: '', Kuehlschmierstoff: '',
    Verantwortlich: '', Behaeltervolumen: 500, Sollkonzentration: 6, Toleranz: 0.5,
    Refraktometerfaktor: 1, pHMin: 8, pHMax: 9.3, pHErstbefuellung: null,
    Intervalle: {Sichtpruefung: 1, Konzentration: 7, pH: 7, Nitrit: 7}, archiviert: false,
    geaendert: '2026-12-01T10:00:00+01:00'});
  for (const [id, when] of [['p1', '2026-12-01T10:00:00+01:00'], ['p2', '2026-12-08T09:00:00+01:00']])
    tx.objectStore('pruefungen').put({id, Maschine: 'm1', Zeitpunkt: when, Pruefer: 'Alt',
      Sichtpruefung: null, Refraktometer: null, Konzentration: 6, pH: 8.9, Nitrit: null,
      Nitrat: null, Haerte: null, Keimzahl: null, Nachfuellung: null, Bemerkung: null,
      geaendert: when});
  tx.oncomplete = () => { r.result.close(); done(); };
};""")
        record.open(self.server.address)
        self.assertEqual(record.machines(), ["Alt"])
        self.assertEqual(open_checks(record, "Alt"), ["08.12.2026 09:00", "01.12.2026 10:00"])
        version = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "const r = indexedDB.open('kolvaron-pflegebuch');"
            "r.onsuccess = () => { done(r.result.version); r.result.close(); };")
        self.assertEqual(version, 2)

    def test_markup_in_names_stays_text_delete_undo_and_archive(self):
        driver, record = self.browser()
        record.open(self.server.address)
        self.assertEqual(record.new_machine({**MACHINE, "Name": TRICKY}), "Gespeichert")
        self.assertEqual(driver.find_element(By.CSS_SELECTOR, "#pb-inhalt h2").text.split("\n")[0],
                         TRICKY)
        self.assertEqual(driver.execute_script("return document.querySelectorAll('#pflegebuch script').length"), 0)
        self.assertEqual(record.new_check({"Bemerkung": TRICKY, "pH-Wert": "8,5"}), "Gespeichert")
        self.assertEqual(record.checks()[0][8], TRICKY)
        record.reload()
        record.click("Übersicht")
        self.assertEqual(record.machines(), [TRICKY])

        # Deleting asks first, and "Rückgängig" brings the check back.
        record.open_machine(TRICKY)
        row = record.checks()[0][0]
        self.button_in_row("Löschen").click()
        self.assertIn("wirklich löschen", record.wait_message())
        record.answer("Abbrechen")
        self.assertEqual(len(record.checks()), 1)
        before = record.renders()
        self.button_in_row("Löschen").click()
        record.wait_message()
        record.answer("Löschen")
        record.wait_render(before)
        self.assertEqual(record.checks(), [])
        record.click("Rückgängig")
        self.assertEqual([r[0] for r in record.checks()], [row])

        # A machine is only archived, and comes back with its checks.
        record.click("Archivieren", renders=False)
        record.wait_message()
        before = record.renders()
        record.answer("Archivieren")
        record.wait_render(before)
        self.assertEqual(record.machines(), [])
        record.click("Archiv")
        before = record.renders()
        driver.find_element(By.XPATH, "//ul[@aria-label='Archiv']//button[starts-with(normalize-space(.), 'Wiederherstellen')]").click()
        record.wait_render(before)
        record.click("Übersicht")
        self.assertEqual(record.machines(), [TRICKY])
        self.assertEqual(len(open_checks(record, TRICKY)), 1)

    def button_in_row(self, text):
        return self.drivers[-1].find_element(
            By.XPATH, f"//table[@aria-label='Prüfungen']//button[normalize-space(.)='{text}']")

    def test_csv_print_and_screenshots(self):
        driver, record = self.browser()
        downloads = tempfile.mkdtemp(prefix="kolvaron-downloads-")
        self.folders.append(downloads)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        h.requests(driver)
        record.open(self.server.address)
        self.assertEqual(record.new_machine({**MACHINE, "Name": "=HYPERLINK(\"x\") " + TRICKY}),
                         "Gespeichert")
        for values in [{"Prüfer": "@Kim", "Refraktometer (°Brix)": "4,5", "pH-Wert": "8,8",
                        "Nitrit (mg/l)": "12", "Bemerkung": "+1; \"zitiert\""},
                       {"Prüfer": "-Ute", "pH-Wert": "7,9", "Bemerkung": "=SUMME(A1)"}]:
            self.assertEqual(record.new_check(values), "Gespeichert")
        self.assertTrue(record.no_sideways_scroll())
        shot = lambda name: driver.save_screenshot(str(h.SHOTS / f"pflegebuch-{name}.png"))
        shot("maschine-360")

        record.click("Sicherung")
        record.click("Tabelle (CSV)", renders=False)
        path = h.wait(lambda: next(iter(pathlib.Path(downloads).glob("*.csv")), None), timeout=10)
        self.assertIsNotNone(path)
        data = path.read_bytes()
        self.assertTrue(data.startswith(b"\xef\xbb\xbf"))
        self.assertIn(b"\r\n", data)
        rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline=""), delimiter=";"))
        self.assertEqual(rows[0][:4], ["Maschine", "Nummer", "Datum", "Prüfer"])
        self.assertEqual(len(rows), 3)
        byTester = {r[3]: r for r in rows[1:]}
        self.assertEqual(byTester["'@Kim"][0], "'=HYPERLINK(\"x\") " + TRICKY)
        self.assertEqual(byTester["'@Kim"][10], "'+1; \"zitiert\"")
        self.assertEqual(byTester["'@Kim"][7], "8,8")
        self.assertEqual(byTester["'-Ute"][10], "'=SUMME(A1)")

        # The sheet as PDF: the columns, the machine's name as typed, "Seite n von m".
        record.click("Übersicht")
        record.open_machine("=HYPERLINK(\"x\") " + TRICKY)
        record.click("Prüfblatt drucken")
        shot("druck-360")
        pdf = driver.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True})
        out = h.SHOTS / "pflegebuch-pruefblatt.pdf"
        out.write_bytes(base64.b64decode(pdf["data"]))
        text = subprocess.run(["pdftotext", "-layout", str(out), "-"], capture_output=True,
                              text=True, check=True).stdout
        for column in ["Datum", "Prüfer", "Sichtprüfung", "Refraktometer (°Brix × Faktor)",
                       "Konzentration", "pH", "Nitrit", "Nachfüllung", "Bemerkung"]:
            self.assertIn(column, text)
        self.assertIn("Seite 1 von", text)
        self.assertIn(TRICKY.replace("🛠️", "").strip()[:20], text)
        info = subprocess.run(["pdfinfo", str(out)], capture_output=True, text=True).stdout
        size = next(line for line in info.splitlines() if line.startswith("Page size:"))
        width, height = (float(v) for v in size.split()[2:5:2])
        self.assertIn("(A4)", size)
        self.assertGreater(width, height)

        # Nothing left the site's origin for a network. The browser's own pages (chrome://,
        # chrome-untrusted://, which Chromium 150's print preview and new tab load) and blob: or
        # data: addresses stay inside the browser.
        origin = self.server.address.rstrip("/")
        leaving = [u for u in h.requests(driver)
                   if u.split(":", 1)[0] in ("http", "https", "ws", "wss") and not u.startswith(origin)]
        self.assertEqual(leaving, [])

        views = [("uebersicht", "Übersicht"), ("neue-maschine", "Neue Maschine"),
                 ("sicherung", "Sicherung"), ("archiv", "Archiv")]
        for name, control in views:
            record.click(control)
            self.assertTrue(record.no_sideways_scroll(), name)
            shot(f"{name}-360")
        record.open_machine("=HYPERLINK(\"x\") " + TRICKY)
        record.click("Neue Prüfung")
        self.assertTrue(record.no_sideways_scroll())
        shot("neue-pruefung-360")
        small = driver.execute_script(
            "return [...document.querySelectorAll('#pflegebuch button, #pflegebuch input, #pflegebuch label.pb-datei')]"
            ".filter(e => e.offsetParent && e.type !== 'checkbox' && e.getBoundingClientRect().height < 44)"
            ".map(e => e.textContent || e.id)")
        self.assertEqual(small, [])

        wide, wide_record = None, None
        h.quit_browser(driver)
        self.drivers.remove(driver)
        wide = h.chromium(size=h.DESKTOP, mobile=False, profile=self.profile)
        self.drivers.append(wide)
        wide_record = Record(wide)
        wide_record.open(self.server.address)
        wide.save_screenshot(str(h.SHOTS / "pflegebuch-uebersicht-1280.png"))
        wide_record.open_machine("=HYPERLINK(\"x\") " + TRICKY)
        wide.save_screenshot(str(h.SHOTS / "pflegebuch-maschine-1280.png"))
        wide_record.click("Neue Prüfung")
        wide.save_screenshot(str(h.SHOTS / "pflegebuch-neue-pruefung-1280.png"))
        wide.back()
        wide_record.click("Bearbeiten")
        wide.save_screenshot(str(h.SHOTS / "pflegebuch-bearbeiten-1280.png"))
        wide_record.click("Sicherung")
        wide.save_screenshot(str(h.SHOTS / "pflegebuch-sicherung-1280.png"))

    def clock(self, driver, iso):
        """The page's clock set to a local time (Europe/Berlin) from the next load on."""
        driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": "Europe/Berlin"})
        if getattr(driver, "clock_script", None):
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": driver.clock_script})
        source = CLOCK.replace("@WHEN@", json.dumps(iso))
        driver.clock_script = driver.execute_cdp_cmd(
            "Page.addScriptToEvaluateOnNewDocument", {"source": source})["identifier"]

    def findings(self, record):
        return record.d.execute_script(
            "const l = document.querySelector('ul[aria-label=Befunde]');"
            "return [...l.children].map(li => li.textContent);")

    def status_word(self, record):
        return record.d.find_element(By.CSS_SELECTOR, "#pb-inhalt h2 .pb-status").text

    def test_findings_at_the_limits_and_the_overdue_rule_under_a_controlled_clock(self):
        driver, record = self.browser()
        self.clock(driver, "2027-01-04T09:00:00+01:00")
        record.open(self.server.address)
        self.assertEqual(record.new_machine({**MACHINE, "Refraktometerfaktor": "1"}), "Gespeichert")
        # Each row: the values of one new check, and the findings and status it leaves.
        cases = [
            ({"Nitrit (mg/l)": "20", "pH-Wert": "8,6", "Konzentration": "4,5"}, (), [], "Warnung"),
            ({"Nitrit (mg/l)": "20,01"}, (),
             ["Grenzwert: Nitrit 20,01 mg/l: über dem Grenzwert von 20 mg/l (TRGS 611)"], "Grenzwert"),
            ({"Nitrit (mg/l)": "3", "pH-Wert": "8,59"}, (),
             ["Warnung: pH-Wert 8,59: mehr als 0,5 unter der Erstbefüllung (9,1)"], "Warnung"),
            ({"pH-Wert": "9,31"}, (), ["Warnung: pH-Wert 9,31 außerhalb 8–9,3"], "Warnung"),
            ({"pH-Wert": "9", "Refraktometer (°Brix)": "2,2"}, ("1:1 verdünnt",),
             ["Hinweis: Konzentration 4,4 %: unter dem Soll von 5 % ± 0,5"], "Hinweis"),
            ({"Konzentration": "5,51"}, (),
             ["Hinweis: Konzentration 5,51 %: über dem Soll von 5 % ± 0,5"], "Hinweis"),
            ({"Konzentration": "5,5", "Bemerkung": "Schaum"}, ("Sichtprüfung auffällig",),
             ["Warnung: Sichtprüfung auffällig: Schaum"], "Warnung"),
            ({"Konzentration": "5,5"}, (), [], "in Ordnung"),
        ]
        for values, boxes, want, status in cases:
            with self.subTest(values=values):
                self.assertEqual(record.new_check(values, boxes), "Gespeichert")
                found = [f for f in self.findings(record) if " fällig" not in f]
                if want:
                    self.assertEqual(found[:len(want)], want)
                    self.assertEqual(self.status_word(record), status)
                elif status == "in Ordnung":
                    self.assertEqual(found, ["Keine Befunde."])
                    self.assertEqual(self.status_word(record), status)
        self.assertEqual(record.checks()[0][4], "5,5")
        # The concentration follows the reading and the machine's factor as it is typed, and
        # the 1:1 dilution doubles it, before anything is saved.
        record.click("Neue Prüfung")
        record.type("Refraktometer (°Brix)", "2,2")
        self.assertEqual(record.field("Konzentration").get_attribute("value"), "2,2")
        record.field("1:1 verdünnt").click()
        self.assertEqual(record.field("Konzentration").get_attribute("value"), "4,4")
        driver.back()
        # Six days on, the weekly kinds are not due; on the seventh they are due today, on the
        # eighth since one day; the daily look since five days.
        for when, want in [("2027-01-10T09:00:00+01:00", None),
                           ("2027-01-11T09:00:00+01:00", "Warnung: Konzentration heute fällig"),
                           ("2027-01-12T09:00:00+01:00", "Warnung: Konzentration fällig seit 1 Tag")]:
            with self.subTest(when=when):
                self.clock(driver, when)
                record.reload()
                record.click("Übersicht")
                row = driver.find_element(By.CSS_SELECTOR, "ul[aria-label=Maschinen] li").text
                record.open_machine("DMG 1")
                found = self.findings(record)
                if want:
                    self.assertIn(want, found)
                else:
                    self.assertFalse([f for f in found if "Konzentration" in f], found)
                self.assertTrue(any("Sichtprüfung" in f and "fällig" in f for f in found), found)
                self.assertIn("Warnung", row)

        # A machine with a check due comes first in the overview, before one in order whose
        # name sorts first; 30 days after the last backup the overview says so.
        downloads = tempfile.mkdtemp(prefix="kolvaron-downloads-")
        self.folders.append(downloads)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        record.click("Sicherung")
        record.click("Sicherung speichern", renders=False)
        self.assertTrue(h.wait(lambda: record.status() == "Gespeichert"))
        self.clock(driver, "2027-02-12T09:00:00+01:00")
        record.reload()
        self.assertEqual(record.new_machine({**MACHINE, "Name": "Aaa", "pH bei Erstbefüllung": ""}),
                         "Gespeichert")
        self.assertEqual(record.new_check({"Konzentration": "5", "pH-Wert": "8,8",
                                           "Nitrit (mg/l)": "2"}), "Gespeichert")
        self.assertEqual(self.status_word(record), "in Ordnung")
        record.click("Übersicht")
        self.assertEqual(record.machines(), ["DMG 1", "Aaa"])
        self.assertIn("Letzte Sicherung vor 31 Tagen", driver.find_element(By.ID, "pb-inhalt").text)

    def test_backup_fresh_profile_load_and_backup_again_is_the_same_document(self):
        driver, record = self.browser()
        downloads = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-downloads-"))
        self.folders.append(downloads)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": str(downloads)})
        record.open(self.server.address)
        self.assertEqual(record.new_machine({**MACHINE, "Name": TRICKY}), "Gespeichert")
        self.assertEqual(record.new_check({"Prüfer": "Kim", "pH-Wert": "8,8", "Bemerkung": TRICKY}),
                         "Gespeichert")
        self.assertEqual(record.new_machine({**MACHINE, "Name": "Zweite"}), "Gespeichert")
        first = self.backup(record, downloads)
        document = json.loads(first)
        self.assertEqual(document["Format"], "kolvaron-pflegebuch")
        self.assertEqual(sorted(m["Name"] for m in document["Maschinen"]), sorted([TRICKY, "Zweite"]))
        self.assertEqual(document["Pruefungen"][0]["Bemerkung"], TRICKY)
        # The CLI reads what the page wrote.
        (downloads / "eins.json").write_text(first, encoding="utf-8")
        done = subprocess.run([str(h.CLI), "--locale", "de_DE", "--pflegebuch",
                               str(downloads / "eins.json"), "--json"], capture_output=True)
        self.assertIn(done.returncode, (0, 4), done.stderr)

        fresh = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-frisch-"))
        self.folders.append(fresh)
        other = h.chromium(profile=str(fresh))
        self.drivers.append(other)
        other.execute_cdp_cmd("Browser.setDownloadBehavior",
                              {"behavior": "allow", "downloadPath": str(downloads)})
        second = Record(other)
        second.open(self.server.address, "/sicherung")
        report = self.load(second, downloads / "eins.json")
        self.assertIn("Neu übernommen: 2 Maschinen und 1 Prüfungen", report)
        self.assertEqual(self.backup(second, downloads), first)
        # The same file again changes nothing.
        report = self.load(second, downloads / "eins.json")
        self.assertIn("Neu übernommen: 0 Maschinen und 0 Prüfungen. Schon vorhanden: 3. Konflikte: 0.", report)
        # A later change of a machine in the file wins and the other version is reported.
        changed = json.loads(first)
        machine = next(m for m in changed["Maschinen"] if m["Name"] == "Zweite")
        machine["Name"] = "Zweite (neu)"
        machine["geaendert"] = "2099-01-01T00:00:00+01:00"
        (downloads / "zwei.json").write_text(json.dumps(changed, ensure_ascii=False), encoding="utf-8")
        report = self.load(second, downloads / "zwei.json")
        self.assertIn("Konflikte: 1.", report)
        self.assertIn("Maschine „Zweite (neu)“", report)
        self.assertTrue(second.button("Abweichende Fassungen speichern").is_displayed())
        second.click("Übersicht")
        self.assertEqual(sorted(second.machines()), sorted([TRICKY, "Zweite (neu)"]))
        # A broken file is refused with its place and nothing changes.
        broken = json.loads(first)
        broken["Pruefungen"][0]["pH"] = 15
        (downloads / "kaputt.json").write_text(json.dumps(broken), encoding="utf-8")
        second.click("Sicherung")
        report = self.load(second, downloads / "kaputt.json")
        self.assertIn("$.Pruefungen[0].pH", report)
        self.assertIn("nicht geladen", report)

    def test_a_reading_without_its_own_factor_takes_the_machines(self):
        """The documented example's latest check has a reading of 3,5 °Brix without a factor of
        its own: the machine's 1,2 makes it 4,2 %, in the table and in the refill handed on."""
        driver, record = self.browser()
        docs = pathlib.Path(__file__).resolve().parents[2] / "docs" / "pflegebuch.md"
        example = docs.read_text(encoding="utf-8").split("```json\n", 1)[1].split("```", 1)[0]
        folder = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-beispiel-"))
        self.folders.append(folder)
        (folder / "beispiel.json").write_text(example, encoding="utf-8")
        record.open(self.server.address, "/sicherung")
        self.assertIn("Neu übernommen: 2 Maschinen", self.load(record, folder / "beispiel.json"))
        record.open_machine("Drehzentrum DZ 3")
        newest = record.checks()[0]
        self.assertIn("3,5 × 1,2", newest)
        self.assertIn("4,2", newest)
        # On the phone each check is a card, each value under its column's name.
        self.assertEqual(record.unlabelled_cells(), [])
        self.assertTrue(record.no_sideways_scroll())
        record.click("Nachfüllung berechnen", renders=False)
        WebDriverWait(driver, 10).until(
            lambda d: d.find_element(By.ID, "tfIstkonzentration").get_attribute("value") == "4,2")

        # At a desktop's width the table's words and figures stay whole.
        h.quit_browser(driver)
        self.drivers.remove(driver)
        wide = h.chromium(size=h.DESKTOP, mobile=False, profile=self.profile)
        self.drivers.append(wide)
        wide_record = Record(wide)
        wide_record.open(self.server.address)
        wide_record.open_machine("Drehzentrum DZ 3")
        self.assertEqual(wide_record.broken_words(), [])
        self.assertTrue(wide_record.no_sideways_scroll())

    def backup(self, record, downloads):
        before = set(downloads.glob("pflegebuch-2*.json"))
        for old in before:
            old.unlink()
        if not record.d.find_elements(By.XPATH, "//button[normalize-space(.)='Sicherung speichern']"):
            record.click("Sicherung")
        record.click("Sicherung speichern", renders=False)
        path = h.wait(lambda: next(iter(downloads.glob("pflegebuch-2*.json")), None), timeout=10)
        self.assertIsNotNone(path)
        text = h.wait(lambda: path.read_text(encoding="utf-8") if path.stat().st_size else "")
        return text

    def load(self, record, path):
        report = record.d.find_element(By.ID, "pb-bericht")
        record.d.execute_script("arguments[0].textContent = ''", report)
        record.d.find_element(By.ID, "pb-laden").send_keys(str(path))
        WebDriverWait(record.d, 10).until(lambda d: report.text != "")
        return report.text

    def test_the_calculator_opens_the_record_only_when_asked(self):
        driver, record = self.browser()
        h.requests(driver)
        driver.get(self.server.address + "?region=de-DE")
        h.wait_ready(driver)
        loaded = [u.rsplit("/", 1)[1] for u in h.requests(driver)]
        self.assertFalse([u for u in loaded if u.startswith("pflegebuch")], loaded)
        driver.find_element(By.ID, "pflegebuch-oeffnen").click()
        WebDriverWait(driver, 10).until(lambda d: record.renders() != "")
        self.assertEqual(record.new_machine(MACHINE), "Gespeichert")
        # A calculation's refill goes to the machine of the same tank.
        record.click("Rechner", renders=False)
        page = h.Page(driver)
        page.fill(["1000", "200", "5", "4,2"])
        page.button("Berechnen").click()
        page.messages_until_done()
        before = record.renders()
        page.button("Ins Pflegebuch übernehmen").click()
        record.wait_render(before)
        self.assertEqual(driver.find_element(By.ID, "pb-wahl").get_attribute("value") != "", True)
        self.assertEqual(record.save()[:22], "Nachfüllung von 200 L ")
        rows = record.checks()
        self.assertEqual(rows[0][7], f"200 L, {page.output('Mischung').get_attribute('textContent')} %")
        # "Nachfüllung berechnen" fills the calculator from the machine.
        record.click("Nachfüllung berechnen", renders=False)
        self.assertEqual(page.box(h.INPUTS[0]).get_attribute("value"), "1000")
        self.assertEqual(page.box(h.INPUTS[2]).get_attribute("value"), "5")
        self.assertEqual(page.focused(), h.INPUTS[1])


if __name__ == "__main__":
    unittest.main()
