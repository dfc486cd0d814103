"""The calculator page in Debian's Chromium on a phone-sized screen, driven by real clicks and key
presses, with kolvaron-cli --batch of the Linux build as the oracle for every message and digit."""
import json
import unittest

from selenium.webdriver.common.keys import Keys

import cases
import harness as h


def expectation(answer, shown, texts):
    """What the page must show after "Berechnen", from the CLI's answer for the same texts:
    the messages in order, the results, the boxes' texts and the focused element."""
    answer = json.loads(answer)
    boxes = list(texts)
    if "Eingabefehler" in answer:
        failed = answer["Eingabefehler"]
        index = ["tfBehälter", "tfNachfüllmenge", "tfSollkonzentration",
                 "tfIstkonzentration"].index(failed["field"])
        if failed["failure"] == "NotANumber":
            boxes[index] = ""
        return [failed["message"]], dict(shown), boxes, h.INPUTS[index], None
    if "Rechenfehler" in answer:
        return None, {name: "" for name in h.RESULTS}, boxes, None, None
    if answer["Ueberlauf"]:
        return (answer["Warnungen"], {name: "" for name in h.RESULTS}, [""] * 4, h.INPUTS[0],
                None)
    results = dict(zip(h.RESULTS, [answer["Mischkonzentration"], answer["Gesamtmenge"],
                                   answer["Wassermenge"], answer["Konzentratmenge"],
                                   answer["Anmischdauer"]]))
    return answer["Warnungen"], results, boxes, "ergebnis", answer["Konzentrationsbereich"]


class PageTest(h.PageTestCase):
    """One browser for the whole class: the cases run one after another on one page, as a user
    works, so each case also starts from what the one before left."""

    def calculate_and_collect(self):
        self.page.button("Berechnen").click()
        return self.page.messages_until_done()

    def check_cases(self, tag, locale, lines):
        answers = h.cli_batch(lines, locale)
        self.assertEqual(len(answers), len(lines))
        shown = {name: "" for name in h.RESULTS}
        for n, (texts, answer) in enumerate(zip(lines, answers)):
            with self.subTest(region=tag, texts=texts):
                messages, results, boxes, focus, range_ = expectation(answer, shown, texts)
                # By keyboard and by clicks, in turns.
                if n % 2:
                    self.page.fill(texts)
                    self.page.button("Berechnen").click()
                else:
                    self.page.type_line(texts)
                seen = self.page.messages_until_done()
                if messages is not None:
                    self.assertEqual(seen, messages)
                else:
                    self.assertEqual(seen[-1], json.loads(answer)["Rechenfehler"])
                now = self.page.snapshot()
                self.assertEqual(now["results"], results)
                self.assertEqual(now["boxes"], boxes)
                if focus:
                    self.assertEqual(now["focus"], focus)
                if range_:
                    red = range_ != "InRange"
                    for colour in now["colours"]:
                        self.assertEqual(colour == "rgb(255, 0, 0)", red, colour)
                    self.assertEqual(now["rangeSaid"], red)
                shown = now["results"]

    def test_generated_cases_in_three_regions(self):
        # The window's worked examples first, then generated lines in each region's format.
        worked = [["1000", "200", "8", "7"], ["500", "80", "6", "5,2"], ["1000", "100", "6,1", "5"],
                  ["1000", "100", "5", "5,6"], ["100", "150", "8", "7"], ["", "", "", ""],
                  ["abc", "", "8", "7"], ["1000", "100", "abc", "5"], ["1000", "0", "8", "7"],
                  ["1E+39", "1", "1", "1"], ["500", "125", "4", "2,5"], ["200", "200", "8", "3"],
                  [" ", "1", "1", "1"], ["1000", "12.5", "8", "7"]]
        for i, (tag, locale, _, _) in enumerate(cases.REGIONS):
            self.open(f"?region={tag}")
            lines = (worked if tag == "de-DE" else []) + cases.typed_lines(tag, 16, seed=16 + i)
            self.check_cases(tag, locale, lines)

    def test_browser_languages_decide_without_region(self):
        self.open()
        # This browser's languages are de-DE: a decimal comma.
        self.page.fill(["1000", "200", "8", "7"])
        self.calculate_and_collect()
        self.assertEqual(self.page.output("Durchschnittliche Anmischdauer").text, "12,5")
        # The visible choice changes the format at once and keeps it in the address.
        from selenium.webdriver.support.ui import Select
        Select(self.driver.find_element("id", "zahlenformat")).select_by_value("de-CH")
        self.assertIn("region=de-CH", self.driver.current_url)
        self.assertEqual(self.page.results()["Mischung"], "")
        # The apostrophe a keyboard types becomes the separator the program groups with.
        self.page.fill(["1'000", "200", "8", "7"])
        self.assertEqual(self.page.box(h.INPUTS[0]).get_attribute("value"), "1\u2019000")
        self.calculate_and_collect()
        self.assertEqual(self.page.output("Durchschnittliche Anmischdauer").text, "12.5")

    def test_enter_chain_and_keyboard_only(self):
        self.open()
        self.assertEqual(self.page.focused(), h.INPUTS[0])
        for text, caption in zip(["1000", "100", "6,1", "5"], h.INPUTS[1:] + ["Berechnen"]):
            self.page.press(text, Keys.ENTER)
            self.assertEqual(self.page.focused(), caption)
        # Enter in the last box only moves to "Berechnen": nothing is computed or shown.
        self.assertIsNone(self.page.message())
        self.assertEqual(self.page.results()["Mischung"], "")
        # Enter on "Berechnen": the high warning, closed by Enter on its OK.
        self.page.press(Keys.ENTER)
        self.assertIn("maximale Konzentration von 15%", self.page.wait_message())
        self.assertEqual(self.page.focused(), "OK")
        self.page.press(Keys.ENTER)
        self.assertTrue(h.wait(lambda: self.page.message() is None))
        # The caption comes just after the message has closed.
        self.assertTrue(h.wait(lambda: self.page.results()["Mischung"] == "16"))
        self.assertEqual(self.page.focused(), "ergebnis")
        # Back to "Löschen" and Enter: everything empty, the focus in the first box.
        self.page.shift_tab()
        self.assertEqual(self.page.focused(), "Löschen")
        self.page.press(Keys.ENTER)
        self.assertEqual(self.page.results(), {name: "" for name in h.RESULTS})
        self.assertEqual([self.page.box(c).get_attribute("value") for c in h.INPUTS], [""] * 4)
        self.assertEqual(self.page.focused(), h.INPUTS[0])
        # Tab reaches every control, each with a visible focus ring.
        missing = self.driver.execute_script("""
            const seen = [];
            for (const e of document.querySelectorAll('input:not([hidden]), button, select, a[href]')) {
              if (!e.offsetParent) continue;
              e.focus();
              const s = getComputedStyle(e);
              if (document.activeElement !== e || s.outlineStyle === 'none' || parseFloat(s.outlineWidth) < 2)
                seen.push(e.id || e.textContent.trim());
            }
            return seen;""")
        self.assertEqual(missing, [])

    def test_warnings_in_the_window_order_and_the_overflow_reset(self):
        self.open()
        self.page.fill(["1000", "200", "8", "7"])
        self.calculate_and_collect()
        konzentration = self.page.output("Mischung")
        # Low: the message while the old caption still shows, then 0,5 in red.
        self.page.fill(["1000", "100", "5", "5,6"])
        self.page.button("Berechnen").click()
        self.assertIn("mehrere Anmischvorgänge mit 1%", self.page.wait_message())
        self.assertEqual(konzentration.text, "12")
        self.assertNotIn("ausserhalb", konzentration.get_attribute("class"))
        self.page.ok()
        self.page.messages_until_done()
        self.assertEqual(konzentration.text, "0,5")
        self.assertIn("ausserhalb", konzentration.get_attribute("class"))
        self.assertIn("unter 0,5 %", self.driver.find_element("id", "bereich").text)
        # High: red first, the message over the old caption, the new caption last.
        self.page.fill(["1000", "100", "6,1", "5"])
        self.page.button("Berechnen").click()
        self.page.wait_message()
        self.assertEqual(konzentration.text, "0,5")
        self.page.ok()
        self.page.messages_until_done()
        self.assertEqual(konzentration.text, "16")
        # Overflow after a low mix: its warning first, then the overflow warning over an empty
        # page, and the page empty afterwards with the focus in the first box.
        self.page.fill(["100", "150", "0,1", "0"])
        self.page.button("Berechnen").click()
        self.assertIn("Anmischvorgänge", self.page.wait_message())
        self.page.ok()
        self.assertTrue(self.page.wait_message().startswith("Überlaufgefahr!"))
        self.assertEqual(self.page.results(), {name: "" for name in h.RESULTS})
        self.assertEqual([self.page.box(c).get_attribute("value") for c in h.INPUTS], [""] * 4)
        self.page.ok()
        self.assertEqual(self.page.focused(), h.INPUTS[0])
        # A failed check after a calculation leaves its results standing.
        self.page.fill(["1000", "200", "8", "7"])
        self.calculate_and_collect()
        self.page.fill(["1000", "200", "x", "7"])
        self.assertEqual(self.calculate_and_collect(),
                         ["Bitte bei Ihre benötigte Sollkonzentration nur Zahlen eingeben!"])
        self.assertEqual(self.page.results()["Mischung"], "12")
        self.assertEqual(self.page.focused(), "Sollkonzentration")

    def test_calculations_that_cannot_be_done(self):
        # The message names what to correct; every result goes, the boxes stay for correcting,
        # and the focus goes to the box to correct. A mix computed before a later step failed
        # shows its warning first, as in the window.
        self.open()
        table = [(["1000", "0", "8", "7"], False, "Benötigte Nachfüllmenge"),
                 (["1E+39", "1", "1", "1"], False, h.INPUTS[0]),
                 (["3E+38", "3E+38", "1000", "0"], True, "Benötigte Nachfüllmenge")]
        answers = h.cli_batch([texts for texts, _, _ in table], "de_DE")
        for (texts, warned, focus), answer in zip(table, answers):
            with self.subTest(texts=texts):
                self.page.fill(["1000", "200", "8", "7"])
                self.calculate_and_collect()
                self.page.fill(texts)
                self.page.button("Berechnen").click()
                if warned:
                    # Red first, then the warning, then the caption: shown while the failure's
                    # message is open.
                    self.page.wait_message()
                    self.assertIn("ausserhalb", self.page.output("Mischung").get_attribute("class"))
                    self.page.ok()
                    self.page.wait_message()
                    self.assertEqual(self.page.output("Mischung").text, "1000")
                seen = (["warned"] if warned else []) + self.page.messages_until_done()
                self.assertEqual(seen[-1], json.loads(answer)["Rechenfehler"])
                self.assertEqual(len(seen), 2 if warned else 1)
                now = self.page.snapshot()
                self.assertEqual(now["results"], {name: "" for name in h.RESULTS})
                self.assertEqual(now["boxes"], texts)
                self.assertEqual(now["focus"], focus)

    def test_results_fit_a_phone_and_nothing_scrolls_sideways(self):
        self.open()
        self.page.fill(["1000", "200", "8", "7"])
        self.calculate_and_collect()
        geometry = self.driver.execute_script("""
            const out = [...document.querySelectorAll('output[aria-label]')]
              .filter(o => o.id !== 'Istkonzentration')
              .map(o => { const r = o.getBoundingClientRect(); return [r.top, r.bottom]; });
            const small = [...document.querySelectorAll('input, button, select, a[href]')]
              .filter(e => e.offsetParent && e.getBoundingClientRect().height < 44)
              .map(e => e.id || e.textContent.trim());
            return {out, small, width: document.documentElement.scrollWidth, inner: innerWidth,
                    height: innerHeight, font: parseFloat(getComputedStyle(document.body).fontSize)};""")
        self.assertLessEqual(geometry["width"], geometry["inner"])
        for top, bottom in geometry["out"]:
            self.assertGreaterEqual(top, 0)
            self.assertLessEqual(bottom, geometry["height"])
        self.assertEqual(geometry["small"], [])
        self.assertGreaterEqual(geometry["font"], 16)
        # The narrowest phone, with the plan shown: still no sideways scrolling.
        self.page.fill(["1000", "100", "5", "5,6"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 320, "height": 640, "deviceScaleFactor": 2, "mobile": True})
        try:
            widths = self.driver.execute_script(
                "const t = document.querySelector('[aria-label=Nachfüllplan] .plan-runden');"
                "return [document.documentElement.scrollWidth, t.getBoundingClientRect().right,"
                " t.parentElement.getBoundingClientRect().right]")
            self.assertLessEqual(widths[0], 320)
            self.assertLessEqual(widths[1], widths[2])
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_links_imprint_and_safety(self):
        self.open()
        links = self.driver.execute_script(
            "return [...document.querySelectorAll('a[data-link]')]"
            ".map(a => [a.getAttribute('href'), a.target, a.rel])")
        website = "https://www.kolvaron.example"
        # The same addresses as the window's links: the site root exactly, with nothing added.
        self.assertEqual({href for href, _, _ in links},
                         {website + path for path in [
                             "", "/catalog/oelskimmer/tavelo.html",
                             "/catalog/oelskimmer/skimmer.html",
                             "/catalog/oelskimmer/mikrobeluefter.html",
                             "/catalog/oelskimmer/pv.html", "/AktuelleAktion/Aktion.pdf",
                             "/catalog/oelskimmer/impressum.html"]})
        for href, target, rel in links:
            self.assertEqual(target, "_blank", href)
            self.assertIn("noopener", rel)
        imprint = self.driver.find_element("css selector", "footer address").text
        for text in ["Kolvaron GmbH", "Musterstraße 12", "12345 Musterstadt",
                     "Telefon: +49 1234 567890", "Telefax: +49 1234 567899",
                     "Mail: info@kolvaron.example", "Internet: www.kolvaron.example"]:
            self.assertIn(text, imprint)
        # Every box is bounded, far above the 12 characters a number may have (a longer text is
        # refused whole, never cut to a number); no inline script; the policy forbids eval.
        lengths = self.driver.execute_script(
            "return [...document.querySelectorAll('input[type=text]')].map(i => i.maxLength)")
        self.assertTrue(all(12 < n <= 64 for n in lengths), lengths)
        self.assertEqual(self.driver.execute_script(
            "return [...document.scripts].filter(s => !s.src).length"), 0)
        # The policy as the page states it, and as the browser enforces it on a script the page
        # did not bring (the test tool's own scripts run outside the policy).
        policy = self.driver.execute_script(
            "return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
        self.assertIn("script-src 'self' 'wasm-unsafe-eval';", policy)
        self.assertNotIn("unsafe-inline", policy)
        self.assertNotIn("'unsafe-eval'", policy)
        ran = self.driver.execute_script("""
            const s = document.createElement('script');
            s.textContent = 'window.injected = 1';
            document.body.append(s);
            return window.injected === 1;""")
        self.assertFalse(ran)


if __name__ == "__main__":
    unittest.main()
