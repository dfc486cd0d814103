"""The page's language in Chromium: chosen from the browser's languages among the five, German
otherwise, by "?lang=" and by the choice on the page (kept across visits); <html lang> with it;
the number format stays with the region. A few texts per language as the catalogue and
kolvaron-cli --sprache have them. And every language at 360 px: no text outside its box and no
sideways scrolling, measured in the page (screenshots in build-web/screenshots)."""
import json
import pathlib
import subprocess
import sys
import unittest

from selenium.webdriver.support.ui import Select, WebDriverWait

import harness as h

sys.path.insert(0, str(h.ROOT / "texts"))
import catalogue  # noqa: E402

LANGUAGES = ["de", "en", "tr", "pl", "ro"]
TEXTS, _, _ = catalogue.read_catalogue(h.ROOT / "texts")

# Every element whose own text (or, for a box or a choice, its content) lies outside its box or
# outside the page's width; and whether the page scrolls sideways. Hidden elements do not count.
OVERFLOW = """
const width = document.documentElement.clientWidth;
const found = [];
const name = (e) => e.id ? '#' + e.id : e.tagName.toLowerCase() + (e.className ? '.' + e.className : '');
for (const e of document.body.querySelectorAll('*')) {
  const box = e.getBoundingClientRect();
  // Hidden, or hidden but for screen readers (a file input clipped to one pixel).
  if (box.width <= 1 || box.height <= 1) continue;
  if (getComputedStyle(e).visibility === 'hidden') continue;
  if (['INPUT', 'SELECT', 'TEXTAREA', 'BUTTON'].includes(e.tagName) || getComputedStyle(e).overflowX !== 'visible') {
    if (e.scrollWidth > e.clientWidth + 1) found.push(name(e) + ' scrolls: ' + e.scrollWidth + ' > ' + e.clientWidth);
  }
  for (const node of e.childNodes) {
    if (node.nodeType !== Node.TEXT_NODE || !node.textContent.trim()) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) {
      if (r.width === 0) continue;
      if (r.left < box.left - 1 || r.right > box.right + 1 || r.right > width + 1 || r.left < -1)
        found.push(name(e) + ': "' + node.textContent.trim().slice(0, 40) + '" ' +
                   Math.round(r.left) + '..' + Math.round(r.right) + ' outside ' +
                   Math.round(box.left) + '..' + Math.round(box.right));
    }
  }
}
return {found, scrolls: document.documentElement.scrollWidth > width + 1,
        scrollWidth: document.documentElement.scrollWidth, width};
"""


def cli_json(language, texts, extra=()):
    line = subprocess.run([str(h.CLI), "--sprache", language, "--locale", "de_DE", "--plan",
                           *extra, "--json", *texts], capture_output=True, check=False).stdout
    return json.loads(line)


class LanguageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        h.SHOTS.mkdir(parents=True, exist_ok=True)
        cls.server = h.Server()
        cls.server.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def browser(self, languages="de-DE,de", **kwargs):
        driver = h.chromium(languages=languages, **kwargs)
        self.addCleanup(h.quit_browser, driver)
        return driver

    def open(self, driver, query=""):
        driver.get(self.server.address + query)
        h.wait_ready(driver)

    def shown(self, driver):
        return driver.execute_script(
            "return {lang: document.documentElement.lang,"
            " label: document.querySelector('label[for=sprache]').textContent,"
            " choice: document.getElementById('sprache').value,"
            " names: [...document.getElementById('sprache').options].map(o => o.text)}")

    def test_the_language_follows_the_browser_then_the_address_then_the_choice(self):
        cases = [("tr-TR,tr", "", "tr"), ("pl", "", "pl"), ("ro-RO", "", "ro"),
                 ("en-GB,en", "", "en"), ("fr-FR,fr,it", "", "de"), ("fr-FR,ro,en", "", "ro"),
                 ("de-AT,en", "", "de"), ("en-US", "?lang=tr", "tr"), ("tr", "?lang=xx", "tr")]
        for browser, query, expected in cases:
            with self.subTest(browser=browser, query=query):
                driver = self.browser(browser)
                self.open(driver, query)
                shown = self.shown(driver)
                self.assertEqual(shown["lang"], expected)
                self.assertEqual(shown["choice"], expected)
                self.assertEqual(shown["label"], TEXTS[expected]["Page.Language.Label"][0])
                self.assertEqual(shown["names"], ["Deutsch", "English", "Türkçe", "Polski", "Română"])
                h.quit_browser(driver)
                self._cleanups.clear()

    def test_a_choice_is_kept_across_visits_and_overrides_the_address(self):
        driver = self.browser("en-US,en")
        self.open(driver, "?lang=tr")
        Select(driver.find_element("id", "sprache")).select_by_visible_text("Polski")
        self.assertEqual(self.shown(driver)["lang"], "pl")
        self.assertNotIn("lang=", driver.current_url)
        self.open(driver)
        self.assertEqual(self.shown(driver)["lang"], "pl")
        self.open(driver, "?lang=ro")  # an address still chooses for its visit
        self.assertEqual(self.shown(driver)["lang"], "ro")

    def test_german_is_the_page_as_written_and_comes_back_after_another_language(self):
        driver = self.browser()
        self.open(driver)
        state = ("return {text: document.body.innerText, title: document.title,"
                 " attributes: [...document.querySelectorAll('[title],[aria-label],[alt]')].map("
                 "e => [e.title, e.getAttribute('aria-label'), e.getAttribute('alt')]),"
                 " description: document.querySelector('meta[name=description]').content}")
        # The offline status is the page's own to change: it is compared once it has settled.
        WebDriverWait(driver, 20).until(lambda d: d.execute_script(
            "return document.getElementById('offline-stand').textContent") != "Wird geladen …")
        german = driver.execute_script(state)
        # Every fixed text the page names an id for is that id's German text, byte for byte.
        for element in driver.find_elements("css selector", "[data-text]"):
            text_id = element.get_attribute("data-text")
            if text_id == "Page.Offline.Loading":
                continue  # the offline line, which the page has written since
            self.assertEqual(driver.execute_script("return arguments[0].textContent", element),
                             TEXTS["de"][text_id][0], text_id)
        choice = Select(driver.find_element("id", "sprache"))
        choice.select_by_value("tr")
        turkish = driver.execute_script(state)
        # The lines the page writes itself follow too.
        self.assertEqual(driver.find_element("id", "offline-stand").text,
                         TEXTS["tr"]["Page.Offline.Ready"][0])
        self.assertIn(TEXTS["tr"]["Page.Format.Separators"][0].split(":")[1].split("{")[0].strip(),
                      driver.find_element("id", "format-hinweis").text)
        self.assertNotEqual(turkish["text"], german["text"])
        self.assertEqual(turkish["title"], TEXTS["tr"]["Page.Title"][0])
        self.assertEqual(turkish["description"], TEXTS["tr"]["Page.Description"][0])
        choice.select_by_value("de")
        self.assertEqual(driver.execute_script(state), german)
        self.assertEqual(self.shown(driver)["lang"], "de")
        # The separators' names in the note follow as well (the Swiss group is the apostrophe).
        self.open(driver, "?region=de-CH")
        Select(driver.find_element("id", "sprache")).select_by_value("tr")
        self.assertIn(TEXTS["tr"]["Page.Format.Apostrophe"][0],
                      driver.find_element("id", "format-hinweis").text)

    def test_texts_per_language_as_the_catalogue_and_the_cli_have_them(self):
        for language in LANGUAGES:
            with self.subTest(language=language):
                driver = self.browser()
                self.open(driver, f"?lang={language}&region=de-DE")
                page = h.Page(driver)
                # The offline line, which the page writes once the offline copy is there.
                WebDriverWait(driver, 20).until(lambda d: d.find_element(
                    "id", "offline-stand").text == TEXTS[language]["Page.Offline.Ready"][0])
                # The measured concentration missing: the core's message, in the language.
                boxes = ["tfBehälter", "tfNachfüllmenge", "tfSollkonzentration", "tfIstkonzentration"]
                for box, value in zip(boxes, ["1000", "100", "20", ""]):
                    driver.find_element("id", box).send_keys(value)
                driver.find_element("id", "Command1").click()
                want = cli_json(language, ["1000", "100", "20", ""])["Eingabefehler"]["message"]
                self.assertEqual(want, TEXTS[language]["Input.Measured.Empty"][0])
                self.assertEqual(page.wait_message(), want)
                page.ok()
                # A warning of the core's, with German numbers beside the language's texts.
                driver.find_element("id", "tfIstkonzentration").send_keys("5")
                driver.find_element("id", "Command1").click()
                messages = page.messages_until_done()
                want = cli_json(language, ["1000", "100", "20", "5"])
                self.assertEqual(messages, want["Warnungen"])
                self.assertEqual(messages, [TEXTS[language]["Warning.HighConcentration"][0]])
                self.assertEqual(driver.find_element("id", "Konzentrat").text, want["Konzentratmenge"])
                self.assertEqual(driver.find_element("id", "Dauer").text, "6,2")
                h.quit_browser(driver)
                self._cleanups.clear()

    def test_every_language_fits_a_phone(self):
        for language in LANGUAGES:
            with self.subTest(language=language):
                driver = self.browser(size=h.PHONE)
                self.open(driver, f"?lang={language}&region=de-DE")
                page = h.Page(driver)
                boxes = ["tfBehälter", "tfNachfüllmenge", "tfSollkonzentration", "tfIstkonzentration"]
                for box, value in zip(boxes, ["1000", "100", "20", "5"]):
                    driver.find_element("id", box).send_keys(value)
                driver.find_element("id", "Command1").click()
                page.messages_until_done()
                measured = driver.execute_script(OVERFLOW)
                height = driver.execute_script("return document.documentElement.scrollHeight")
                driver.set_window_size(h.PHONE[0], height)
                driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": h.PHONE[0], "height": height, "deviceScaleFactor": 1, "mobile": True})
                (h.SHOTS / f"sprache-{language}-360.png").write_bytes(
                    driver.get_screenshot_as_png())
                self.assertEqual(measured["found"], [])
                self.assertFalse(measured["scrolls"], measured)
                h.quit_browser(driver)
                self._cleanups.clear()

    def test_every_language_fits_a_phone_in_the_care_record(self):
        views = ["", "/neu", "/sicherung", "/archiv", "/nachfuellung"]
        for language in LANGUAGES:
            driver = self.browser(size=h.PHONE)
            for view in views:
                with self.subTest(language=language, view=view):
                    driver.get(f"{self.server.address}?lang={language}&region=de-DE#pflegebuch{view}")
                    WebDriverWait(driver, 15).until(lambda d: d.execute_script(
                        "return document.documentElement.dataset.pflegebuch || ''") != "")
                    self.assertEqual(driver.execute_script("return document.documentElement.lang"),
                                     language)
                    measured = driver.execute_script(OVERFLOW)
                    if view == "/neu":
                        (h.SHOTS / f"sprache-{language}-360-pflegebuch-neu.png").write_bytes(
                            driver.get_screenshot_as_png())
                    self.assertEqual(measured["found"], [])
                    self.assertFalse(measured["scrolls"], measured)
            h.quit_browser(driver)
            self._cleanups.clear()


if __name__ == "__main__":
    unittest.main()
