"""The page's features beyond the window's calculation, in Chromium: the refractometer reading,
the refill plan, what the browser's accessibility tree names, the network and console logs, the
screenshots at a phone's and a desktop's size, and the print view as PDF."""
import base64
import json
import subprocess
import unittest

from selenium.webdriver.common.keys import Keys

import harness as h


class FeaturesTest(h.PageTestCase):
    @classmethod
    def setUpClass(cls):
        h.SHOTS.mkdir(parents=True, exist_ok=True)
        super().setUpClass()

    def open(self, query=""):
        h.requests(self.driver)  # drop what came before
        super().open(query)

    def test_refractometer_reading_becomes_the_measured_concentration(self):
        self.open()
        switch = self.driver.find_element("id", "refraktometer")
        self.assertEqual(self.driver.execute_script(
            "return arguments[0].labels[0].textContent.trim()", switch), "Refraktometer")
        switch.click()
        self.assertFalse(self.page.box(h.INPUTS[3]).is_displayed())
        captions = h.INPUTS[:3] + ["Ablesewert", "Refraktometerfaktor"]
        # The Enter chain runs through the two new boxes to "Berechnen".
        self.page.box(h.INPUTS[0]).click()
        for text, caption in zip(["1000", "200", "8", "5,5", "1,3"], captions[1:] + ["Berechnen"]):
            self.page.press(text, Keys.ENTER)
            self.assertEqual(self.page.focused(), caption)
        self.page.press(Keys.ENTER)
        self.assertEqual(self.page.messages_until_done(), [])
        want = json.loads(h.cli_batch([["1000", "200", "8", "5,5"]], "de_DE",
                                      ["--refraktometer", "1,3"])[0])
        self.assertEqual(self.page.output("Istkonzentration").text, want["Istkonzentration"])
        self.assertEqual(self.page.output("Istkonzentration").text, "7,15")
        self.assertEqual(self.page.results()["Mischung"], want["Mischkonzentration"])
        # A factor outside (0, 10]: its own message, and the focus on the factor.
        for factor in ["0", "12", ""]:
            self.page.type_into("Refraktometerfaktor", factor)
            self.page.button("Berechnen").click()
            messages = self.page.messages_until_done()
            self.assertEqual(len(messages), 1)
            self.assertIn("Refraktometerfaktor", messages[0])
            self.assertEqual(self.page.focused(), "Refraktometerfaktor")
        # The reading is checked like the measured concentration, before the factor.
        self.page.type_into("Ablesewert", "")
        self.page.button("Berechnen").click()
        self.assertEqual(self.page.messages_until_done(),
                         ["Bitte noch Ihren Ablesewert in °Brix eingeben."])
        self.assertEqual(self.page.focused(), "Ablesewert")
        switch.click()
        self.assertTrue(self.page.box(h.INPUTS[3]).is_displayed())

    def test_plan_when_one_refill_cannot_reach_the_target(self):
        self.open()
        for texts in (["1000", "100", "5", "5,6"], ["1000", "100", "6,1", "5"]):
            self.page.fill(texts)
            self.page.button("Berechnen").click()
            self.assertEqual(len(self.page.messages_until_done()), 1)
            # The page shows the plan's lines as the core writes them, the CLI's text lines.
            cli = subprocess.run([str(h.CLI), "--locale", "de_DE", "--plan", *texts],
                                 capture_output=True, text=True).stdout.splitlines()
            plan = self.driver.find_element("css selector", "[aria-label='Nachfüllplan']")
            self.assertTrue(plan.is_displayed())
            shown = [e.text for e in plan.find_elements("css selector",
                                                        "#plan-zeilen p, #plan-zeilen li")]
            self.assertGreater(len(shown), 3)
            self.assertEqual(shown, cli[-len(shown):])
            self.assertTrue(cli[-len(shown) - 1].startswith("Warnung: "))
            self.assertTrue(shown[0].startswith("Statt einer Nachfüllung mit "))
            self.assertEqual(shown[-1], "Nach dem Anmischen mit dem Refraktometer nachmessen.")
            # After the press the results are in view as a whole, and the range note there
            # leads to the plan below the fold.
            self.assertTrue(self.driver.execute_script(
                "const r = document.getElementById('ergebnis').getBoundingClientRect();"
                "return r.top >= 0 && r.bottom <= innerHeight;"))
            self.save(f"after-press-{texts[2]}-360x740.png")
            link = self.driver.find_element("css selector", "#bereich a")
            self.assertEqual(link.text, "Zum Nachfüllplan")
            link.click()
            self.assertTrue(h.wait(lambda: self.driver.execute_script(
                "return Math.abs(document.getElementById('plan').getBoundingClientRect().top) < 2"
                " && document.activeElement.id === 'plan'")))
            self.save("plan-360x740.png")
        # In range: no plan.
        self.page.fill(["1000", "200", "8", "7"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        self.assertFalse(self.driver.find_element("id", "plan").is_displayed())

    def test_accessibility_tree_names_every_control(self):
        self.open()
        self.page.fill(["1000", "200", "8", "7"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        named = {}
        for node in nodes:
            if node.get("ignored"):
                continue
            role = node.get("role", {}).get("value")
            name = node.get("name", {}).get("value", "")
            named.setdefault(role, []).append(name)
        for caption in h.INPUTS:
            self.assertIn(caption, named.get("textbox", []))
        for text in ["Berechnen", "Löschen", "Drucken"]:
            self.assertIn(text, named.get("button", []))
        self.assertIn("Refraktometer", named.get("switch", []))
        self.assertIn("Zahlenformat", named.get("combobox", []))
        outputs = named.get("status", [])
        for name in h.RESULTS:
            self.assertIn(name, outputs)
        # Each result is heard with its unit, as its content, where the eye sees it beside it.
        by_id = {n["nodeId"]: n for n in nodes}
        heard = {}
        for node in nodes:
            if node.get("role", {}).get("value") == "status":
                heard[node["name"]["value"]] = "".join(
                    by_id[c].get("name", {}).get("value", "") for c in node.get("childIds", [])
                    if c in by_id)
        self.assertEqual({name: heard[name] for name in h.RESULTS}, {
            "Mischung": "12 Prozent", "Menge": "200 Liter", "Benötigte Wassermenge": "176 Liter",
            "Benötigte Konzentratmenge": "24 Liter",
            "Durchschnittliche Anmischdauer": "12,5 Minuten"})
        self.assertEqual(self.page.results()["Mischung"], "12")
        self.assertNotIn("", named.get("button", []) + named.get("link", []))
        # The message: a modal dialog named like the window's boxes, with its text and OK.
        self.page.fill(["", "", "", ""])
        self.page.button("Berechnen").click()
        self.page.wait_message()
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        dialog = [n for n in nodes if n.get("role", {}).get("value") == "dialog"]
        self.assertEqual(len(dialog), 1)
        self.assertEqual(dialog[0]["name"]["value"], "Kolvaron")
        self.assertIn("Bitte noch das Volumen", dialog[0].get("description", {}).get("value", ""))
        self.assertTrue(any(n.get("role", {}).get("value") == "button" and
                            n.get("name", {}).get("value") == "OK" for n in nodes))
        self.page.ok()

    def test_switch_knob_in_forced_colours(self):
        self.open()
        knob = ("const s = document.getElementById('refraktometer');"
                "return [getComputedStyle(s, '::after').backgroundColor,"
                " getComputedStyle(s).backgroundColor];")
        switch = self.driver.find_element("id", "refraktometer")
        try:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "forced-colors", "value": "active"}]})
            for checked in [False, True]:
                colours = self.driver.execute_script(knob)
                self.assertNotEqual(colours[0], colours[1], (checked, colours))
                self.assertNotIn(colours[0], ["rgba(0, 0, 0, 0)", "transparent"])
                self.driver.execute_script("arguments[0].scrollIntoView();"
                                           "document.activeElement.blur()", switch)
                self.save(f"forced-colours-{'on' if checked else 'off'}-360x740.png")
                switch.click()
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    def test_own_origin_only_and_no_console_error(self):
        h.console_errors(self.driver)
        self.open("?region=de-CH")
        self.page.fill(["1000", "100", "6.1", "5"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        self.driver.find_element("id", "refraktometer").click()
        urls = h.requests(self.driver)
        self.assertTrue(any(u.endswith("/kolvaron.wasm") for u in urls), urls)
        foreign = [u for u in urls if not u.startswith(self.server.address)
                   and not u.startswith(("data:", "blob:"))]
        self.assertEqual(foreign, [])
        self.assertEqual(h.console_errors(self.driver), [])

    def test_installable_with_the_program_icons(self):
        self.open()
        h.wait(lambda: self.driver.execute_script("return !!navigator.serviceWorker.controller"))
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest.get("errors"), [])
        parsed = json.loads(manifest["data"])
        self.assertEqual(parsed["name"], "Kolvaron für den Tavelo 3")
        self.assertEqual(parsed["lang"], "de")
        icons = {icon["src"] for icon in parsed["icons"]}
        self.assertIn("icons/kolvaron-256.png", icons)
        for icon in icons:
            self.assertTrue((h.SITE / icon).is_file(), icon)
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [])

    def save(self, name):
        self.driver.save_screenshot(str(h.SHOTS / name))

    def test_screenshots_and_print_view(self):
        self.open()
        self.save("start-360x740.png")
        self.page.fill(["1000", "200", "8", "7"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        self.save("result-360x740.png")
        self.page.fill(["1000", "100", "6,1", "5"])
        self.page.button("Berechnen").click()
        self.page.wait_message()
        self.save("message-360x740.png")
        self.page.messages_until_done()
        self.save("high-360x740.png")
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {
            "paperWidth": 8.27, "paperHeight": 11.69, "preferCSSPageSize": True,
            "printBackground": False})
        path = h.SHOTS / "print.pdf"
        path.write_bytes(base64.b64decode(pdf["data"]))
        info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True).stdout
        self.assertIn("Pages:           1", info)
        self.assertIn("(A4)", info)
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], capture_output=True,
                              text=True).stdout
        for expected in ["Gesamtmenge Kühlschierstoffbehälter", "Mischung", "16", "84",
                         "Nachfüllplan", "Berechnet am", "Impressum"]:
            self.assertIn(expected, text)
        for absent in ["Berechnen", "Löschen", "Zahlenformat"]:
            self.assertNotIn(absent, text)
        # The longest plan, 20 rounds, still prints on one A4 page with every round.
        self.page.fill(["10000", "10", "10", "5"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        pdf = self.driver.execute_cdp_cmd("Page.printToPDF", {
            "paperWidth": 8.27, "paperHeight": 11.69, "preferCSSPageSize": True,
            "printBackground": False})
        path = h.SHOTS / "print-20-rounds.pdf"
        path.write_bytes(base64.b64decode(pdf["data"]))
        info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True).stdout
        self.assertIn("Pages:           1", info)
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], capture_output=True,
                              text=True).stdout
        rows = json.loads(h.cli_batch([["10000", "10", "10", "5"]], "de_DE", ["--plan"])[0])
        self.assertEqual(len(rows["Plan"]["Runden"]), 20)
        self.assertIn("20. Anmischvorgang", text)
        self.assertIn("Nach dem Anmischen mit dem Refraktometer nachmessen.", text)
        self.assertIn("Impressum", text)
        desktop = h.chromium(h.DESKTOP, mobile=False)
        try:
            desktop.get(self.server.address)
            h.wait_ready(desktop)
            page = h.Page(desktop)
            page.fill(["1000", "100", "5", "5,6"])
            page.button("Berechnen").click()
            page.messages_until_done()
            self.assertLessEqual(desktop.execute_script(
                "return document.documentElement.scrollWidth"), h.DESKTOP[0])
            desktop.save_screenshot(str(h.SHOTS / "plan-1280x800.png"))
        finally:
            h.quit_browser(desktop)


if __name__ == "__main__":
    unittest.main()
