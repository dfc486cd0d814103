"""What the browser tests share: the site served on a free loopback port, and Debian's Chromium
driven through chromedriver with a private profile, phone emulation, request and console logs,
and a host resolver that answers only for 127.0.0.1, so nothing can leave this machine even if
the page tried.
"""
import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[2]
SITE = pathlib.Path(os.environ.get("KOLVARON_WEB_SITE", ROOT / "build-web" / "site"))
CLI = pathlib.Path(os.environ.get("KOLVARON_CLI", ROOT / "build-test" / "app" / "kolvaron-cli"))
SHOTS = pathlib.Path(os.environ.get("KOLVARON_WEB_SHOTS", ROOT / "build-web" / "screenshots"))
CHROMIUM = "/usr/lib/chromium/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

PHONE = (360, 740)
DESKTOP = (1280, 800)


class Server:
    """web/serve.py on a port of its choosing, stopped by its process id."""

    def __init__(self, folder=SITE):
        self.folder = folder
        self.process = None
        self.address = None

    def start(self, port=0):
        self.process = subprocess.Popen(
            [sys.executable, str(ROOT / "web" / "serve.py"), str(self.folder), "--port",
             str(port), "--quiet"],
            stdout=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address.startswith("http://127.0.0.1:"):
            raise RuntimeError(f"server did not start: {self.address!r}")
        return self.address

    @property
    def port(self):
        return int(self.address.rsplit(":", 1)[1].strip("/"))

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)
        if self.process:
            self.process.stdout.close()
        self.process = None


def chromium(size=PHONE, languages="de-DE,de", mobile=True, wait_for_load=True, profile=None,
             prefs=None):
    """A headless Chromium with a fresh profile (or the given one, which quit_browser keeps);
    size is the emulated screen in CSS pixels. Without wait_for_load, a page's get returns at
    once instead of after its load event."""
    own = profile is None
    profile = profile or tempfile.mkdtemp(prefix="kolvaron-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    flags = [
        "--headless=new",
        f"--user-data-dir={profile}",
        f"--lang={languages.split(',')[0]}",
        # Nothing of the browser's own traffic: no updates, sync, safe browsing or metrics.
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-default-apps",
        "--disable-sync",
        "--disable-domain-reliability",
        "--disable-client-side-phishing-detection",
        "--disable-breakpad",
        "--metrics-recording-only",
        "--no-first-run",
        "--no-default-browser-check",
        "--no-pings",
        "--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication,"
        "CertificateTransparencyComponentUpdater,InterestFeedContentSuggestions",
        "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
        "--disable-dev-shm-usage",
        "--disable-gpu",
    ]
    if os.geteuid() == 0:
        # Chromium's sandbox needs an unprivileged user; as root it refuses to start without this.
        flags.append("--no-sandbox")
    if mobile:
        options.add_experimental_option("mobileEmulation", {
            "deviceMetrics": {"width": size[0], "height": size[1], "pixelRatio": 2.0,
                              "touch": True, "mobile": True}})
    else:
        flags.append(f"--window-size={size[0]},{size[1]}")
    for flag in flags:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"intl.accept_languages": languages, **(prefs or {})})
    if not wait_for_load:
        options.page_load_strategy = "none"
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.kolvaron_profile = profile if own else None
    if not mobile:
        # The window size includes no browser frame in headless mode: the page gets exactly this.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": False})
    return driver


def quit_browser(driver):
    profile = getattr(driver, "kolvaron_profile", None)
    driver.quit()
    if profile:
        subprocess.run(["rm", "-rf", profile], check=False)


class PageTestCase(unittest.TestCase):
    """One server and one phone-sized browser for the whole class, with the page's helper;
    open loads the page (with a query) and waits until it is ready."""

    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.server.start()
        cls.driver = chromium()
        cls.page = Page(cls.driver)

    @classmethod
    def tearDownClass(cls):
        quit_browser(cls.driver)
        cls.server.stop()

    def open(self, query=""):
        self.driver.get(self.server.address + query)
        wait_ready(self.driver)


def wait_ready(driver, timeout=20):
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return document.documentElement.dataset.ready === '1'"))


def requests(driver):
    """Every address the page asked for since the last call (from the performance log)."""
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def console_errors(driver):
    return [e for e in driver.get_log("browser") if e["level"] in ("SEVERE", "ERROR")]


class Page:
    """The calculator page as a user sees it: boxes found by their labels, outputs by their
    names, the open message by its dialog."""

    def __init__(self, driver):
        self.d = driver
        self.boxes = {}
        self.url = None

    def box(self, caption):
        # Found once per loaded page: a case types into four boxes, and lookups cost round trips.
        loaded = self.d.execute_script("return performance.timeOrigin")
        if self.url != loaded:
            self.boxes, self.url = {}, loaded
        if caption not in self.boxes:
            label = self.d.find_element(By.XPATH, f"//label[normalize-space(.)='{caption}']")
            self.boxes[caption] = self.d.find_element(By.ID, label.get_attribute("for"))
        return self.boxes[caption]

    def button(self, text):
        return self.d.find_element(By.XPATH, f"//button[normalize-space(.)='{text}']")

    def output(self, name):
        return self.d.find_element(By.CSS_SELECTOR, f"output[aria-label='{name}']")

    def results(self):
        return {name: self.output(name).text for name in RESULTS}

    def focused(self):
        return self.d.execute_script(
            "const e = document.activeElement;"
            "if (!e) return null;"
            "if (e.tagName === 'BUTTON') return e.textContent.trim();"
            "if (e.labels && e.labels.length) return e.labels[0].textContent.trim();"
            "return e.getAttribute('aria-label') || e.id || e.textContent.trim();")

    def snapshot(self):
        """In one call: the results, the four boxes' texts, the focus, the three range-coloured
        results' colours and whether the range is said in words."""
        return self.d.execute_script(SNAPSHOT, RESULTS, INPUTS)

    def message(self):
        """The text of the open modal message, or None."""
        return self.d.execute_script(
            "const d = document.querySelector('dialog[open]');"
            "return d && d.matches(':modal') ? d.querySelector('p').textContent : null;")

    def wait_message(self, timeout=5):
        WebDriverWait(self.d, timeout).until(lambda d: self.message() is not None)
        return self.message()

    def press(self, *keys):
        """Real key presses, into whatever has the focus."""
        webdriver.ActionChains(self.d).send_keys(*keys).perform()

    def shift_tab(self):
        webdriver.ActionChains(self.d).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT).perform()

    def type_into(self, caption, text):
        """Select all, delete, type: real key presses into the box."""
        self.box(caption).send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, text)

    def type_line(self, texts):
        """The whole line as a keyboard user works: in each box select all, delete, type, Enter
        (which moves on), and Enter on "Berechnen"."""
        self.box(INPUTS[0]).send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.DELETE, texts[0],
                                      Keys.ENTER)
        chain = webdriver.ActionChains(self.d)
        for text in texts[1:]:
            chain.key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL)
            chain.send_keys(Keys.DELETE)
            if text:
                chain.send_keys(text)
            chain.send_keys(Keys.ENTER)
        chain.send_keys(Keys.ENTER).perform()

    def fill(self, texts, captions=None):
        for caption, text in zip(captions or INPUTS, texts):
            self.type_into(caption, text)

    def ok(self):
        """Closes the open message with its OK button, by a real click."""
        count = "return document.querySelector('dialog[open]') ?" \
                " document.querySelector('dialog').dataset.shown : null"
        before = self.d.execute_script(count)
        self.d.find_element(By.CSS_SELECTOR, "dialog[open] button").click()
        # Closed, or already the next message.
        WebDriverWait(self.d, 5, poll_frequency=0.02).until(
            lambda d: d.execute_script(count) != before)

    def messages_until_done(self, limit=4):
        """Closes message after message as the user would, until the calculation has ended;
        returns their texts in order."""
        seen = []
        state = "return document.querySelector('dialog[open]') ? 'message' :" \
                " document.documentElement.dataset.busy ? 'busy' : 'done'"
        while len(seen) <= limit:
            WebDriverWait(self.d, 5, poll_frequency=0.02).until(
                lambda d: d.execute_script(state) != "busy")
            if self.d.execute_script(state) == "done":
                break
            seen.append(self.message())
            self.ok()
        return seen


SNAPSHOT = """
const [results, inputs] = arguments;
const label = (c) => [...document.querySelectorAll('label')].find(l => l.textContent.trim() === c);
const e = document.activeElement;
const focus = e.tagName === 'BUTTON' ? e.textContent.trim()
  : e.labels && e.labels.length ? e.labels[0].textContent.trim()
  : e.getAttribute('aria-label') || e.id;
return {
  results: Object.fromEntries(results.map(n =>
    [n, document.querySelector(`output[aria-label='${n}']`).textContent])),
  boxes: inputs.map(c => document.getElementById(label(c).htmlFor).value),
  focus,
  colours: ['Konzentration', 'Konzentrat', 'Wasser'].map(id =>
    getComputedStyle(document.getElementById(id)).color),
  rangeSaid: !document.getElementById('bereich').hidden,
};"""

INPUTS = ["Gesamtmenge Kühlschierstoffbehälter", "Benötigte Nachfüllmenge", "Sollkonzentration",
          "Gemessene Istkonzentration"]
RESULTS = ["Mischung", "Menge", "Benötigte Wassermenge", "Benötigte Konzentratmenge",
           "Durchschnittliche Anmischdauer"]


def cli_batch(lines, locale, extra=()):
    """kolvaron-cli --batch of the Linux build on the lines, one JSON text per line."""
    data = "".join("\t".join(line) + "\n" for line in lines).encode()
    done = subprocess.run([str(CLI), "--locale", locale, *extra, "--batch"], input=data,
                          stdout=subprocess.PIPE, check=False)
    return done.stdout.decode().splitlines()


def wait(condition, timeout=5.0, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()
