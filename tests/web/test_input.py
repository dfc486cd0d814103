"""What the user types or pastes is what the page computes, in Chromium with real keys, real
pastes (Ctrl+V from the clipboard) and clicks: texts longer than the window's six characters,
the reading's own messages in refractometer mode, the page's plan and stamp after an input error,
a reading beyond the float range, and Swiss apostrophes of both kinds pasted together."""
import json
import unittest

from selenium.webdriver.common.keys import Keys

import harness as h

READING = h.INPUTS[:3] + ["Ablesewert", "Refraktometerfaktor"]


class InputTest(h.PageTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"],
            "origin": cls.server.address.rstrip("/")})

    def paste_into(self, caption, text):
        """Select all in the box and paste text from the clipboard with Ctrl+V."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(arguments[0]).then(done, done);", text)
        self.page.box(caption).send_keys(Keys.CONTROL, "a", Keys.NULL, Keys.CONTROL, "v")

    def value(self, caption):
        return self.page.box(caption).get_attribute("value")

    def calculate(self):
        self.page.button("Berechnen").click()
        return self.page.messages_until_done()

    def shown(self, answer):
        return dict(zip(h.RESULTS, [answer["Mischkonzentration"], answer["Gesamtmenge"],
                                    answer["Wassermenge"], answer["Konzentratmenge"],
                                    answer["Anmischdauer"]]))

    def test_long_texts_are_kept_and_computed_as_shown(self):
        self.open()
        # Pasted and typed beyond six characters: kept whole, computed as the CLI computes them.
        for texts, how in [(["2.500,75", "200", "8", "7"], "paste"),
                           (["1234567890", "100000", "8", "7"], "type"),
                           (["1.000,000000", "200", "8", "7"], "paste")]:
            with self.subTest(texts=texts):
                for caption, text in zip(h.INPUTS, texts):
                    if how == "paste":
                        self.paste_into(caption, text)
                    else:
                        self.page.type_into(caption, text)
                self.assertEqual([self.value(c) for c in h.INPUTS], texts)
                want = json.loads(h.cli_batch([texts], "de_DE")[0])
                self.assertEqual(self.calculate(), want["Warnungen"])
                self.assertEqual(self.page.results(), self.shown(want))
        # Beyond twelve characters: the box is marked at once, and "Berechnen" names it, keeps
        # its text, puts the focus there and computes nothing; an earlier failing box comes
        # first, in the window's order.
        before = self.page.results()
        self.paste_into(h.INPUTS[1], "1234567890123")
        self.assertEqual(self.value(h.INPUTS[1]), "1234567890123")
        self.assertEqual(self.page.box(h.INPUTS[1]).get_attribute("aria-invalid"), "true")
        self.assertEqual(self.page.box(h.INPUTS[1]).value_of_css_property("border-top-color"),
                         "rgba(192, 0, 0, 1)")
        self.assertEqual(self.calculate(), [
            "Bitte bei „Benötigte Nachfüllmenge“ höchstens 12 Zeichen eingeben: die Eingabe "
            "hat 13."])
        self.assertEqual(self.page.focused(), h.INPUTS[1])
        self.assertEqual(self.value(h.INPUTS[1]), "1234567890123")
        self.assertEqual(self.page.results(), before)
        self.page.type_into(h.INPUTS[0], "")
        self.assertEqual(self.calculate(),
                         ["Bitte noch das Volumen Ihres Kühlschmierstoffbehälters eingeben!"])
        self.page.type_into(h.INPUTS[0], "1000")
        self.page.type_into(h.INPUTS[1], "200")
        self.assertIsNone(self.page.box(h.INPUTS[1]).get_attribute("aria-invalid"))
        self.assertEqual(self.calculate(), [])
        self.assertEqual(self.page.results()["Durchschnittliche Anmischdauer"], "12,5")

    def test_input_error_removes_the_pages_plan_and_stamp(self):
        self.open()
        self.page.fill(["1000", "100", "5", "5,6"])
        self.assertEqual(len(self.calculate()), 1)
        plan = self.driver.find_element("id", "plan")
        stamp = self.driver.find_element("id", "druckzeit")
        self.assertTrue(plan.is_displayed())
        # Shown in print only: its text, not what the screen shows.
        self.assertTrue(stamp.get_attribute("textContent").startswith("Berechnet am"))
        results = self.page.results()
        for text in ["", "abc"]:
            with self.subTest(text=text):
                self.page.type_into(h.INPUTS[2], text)
                self.assertEqual(len(self.calculate()), 1)
                self.assertFalse(plan.is_displayed())
                self.assertEqual(stamp.get_attribute("textContent"), "")
                # The window's results stay, as the window keeps them.
                self.assertEqual(self.page.results(), results)
                self.page.fill(["1000", "100", "5", "5,6"])
                self.calculate()
                self.assertTrue(plan.is_displayed())

    def test_refractometer_messages_name_the_reading(self):
        self.open()
        self.driver.find_element("id", "refraktometer").click()
        for reading, message in [("", "Bitte noch Ihren Ablesewert in °Brix eingeben."),
                                 ("x", "Bitte beim Ablesewert nur Zahlen eingeben!")]:
            with self.subTest(reading=reading):
                self.page.fill(["1000", "200", "8", reading, "1"], READING)
                self.assertEqual(self.calculate(), [message])
                self.assertEqual(self.page.focused(), "Ablesewert")
        # A reading whose product with the factor leaves the float range: the message names
        # the reading, and the focus goes there.
        self.page.fill(["1000", "200", "8", "1E38", "10"], READING)
        want = json.loads(h.cli_batch([["1000", "200", "8", "1E38"]], "de_DE",
                                      ["--refraktometer", "10"])[0])
        self.assertIn("Rechenfehler", want)
        self.assertEqual(self.calculate(), [want["Rechenfehler"]])
        self.assertEqual(self.page.focused(), "Ablesewert")
        self.driver.find_element("id", "refraktometer").click()

    def test_swiss_apostrophes_of_both_kinds_pasted(self):
        self.open("?region=de-CH")
        # Typed, pasted from a keyboard's text and from a program's number: one separator.
        self.paste_into(h.INPUTS[0], "1'000\u2019000")
        self.assertEqual(self.value(h.INPUTS[0]), "1\u2019000\u2019000")
        self.paste_into(h.INPUTS[1], "200'000")
        self.page.fill(["8", "7"], h.INPUTS[2:])
        texts = ["1\u2019000\u2019000", "200\u2019000", "8", "7"]
        want = json.loads(h.cli_batch([texts], "de_CH")[0])
        self.assertEqual(self.calculate(), want["Warnungen"])
        self.assertEqual(self.page.results(), self.shown(want))


if __name__ == "__main__":
    unittest.main()
