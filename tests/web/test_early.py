"""The page before its scripts and core are there: the boxes take typing and the Enter chain as
soon as the page is painted, and "Berechnen" pressed then (by Enter or a tap) says that it waits,
waits for the core and gives the same answer as kolvaron-cli. The site is served here with app.js
and the core's WebAssembly each held back until the test lets it go, so "before" lasts as long as
the test needs, as on a slow line."""
import functools
import http.server
import json
import sys
import threading
import unittest

from selenium.webdriver.common.keys import Keys

import harness as h

sys.path.insert(0, str(h.ROOT / "web"))
import serve  # noqa: E402


class HeldHandler(serve.Handler):
    def do_GET(self):
        path = self.path.split("?")[0]
        if path.endswith(".wasm"):
            # Bounded, so that a failing test cannot hang the run.
            self.server.release.wait(30)
        elif path.endswith("/app.js"):
            self.server.release_app.wait(30)
        super().do_GET()

    def log_message(self, format, *args):
        pass


class EarlyTest(unittest.TestCase):
    def setUp(self):
        handler = functools.partial(HeldHandler, directory=str(h.SITE))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.release = threading.Event()
        self.server.release_app = threading.Event()
        self.server.release_app.set()
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"
        # app.js held back holds the page's load event too: get must not wait for it.
        self.driver = h.chromium(wait_for_load=False)
        self.page = h.Page(self.driver)
        # The second load must fetch the core again, not take it from the offline copy.
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})

    def tearDown(self):
        self.server.release.set()
        self.server.release_app.set()
        h.quit_browser(self.driver)
        self.server.shutdown()
        self.server.server_close()

    def state(self):
        return self.driver.execute_script(
            "const d = document.documentElement.dataset;"
            "return {typing: performance.getEntriesByName('kolvaron-typing').length > 0,"
            " ready: d.ready === '1', busy: d.busy === '1',"
            " message: !!document.querySelector('dialog[open]'), app: d.app === '1',"
            " waiting: !!document.getElementById('warten') &&"
            "  getComputedStyle(document.getElementById('warten')).display !== 'none',"
            " mix: document.getElementById('Konzentration')?.textContent};")

    def test_typing_and_berechnen_before_the_core_is_there(self):
        # The window's worked example, and a Swiss line typed with the keyboard's apostrophe,
        # which the page's format (loaded after the first paint, not waiting for the core) turns
        # into U+2019.
        for query, locale, texts in [("", "de_DE", ["1000", "200", "8", "7"]),
                                     ("?region=de-CH", "de_CH", ["1'000", "200", "8", "7.5"])]:
            with self.subTest(query=query):
                self.server.release.clear()
                self.driver.get(self.address + query)
                self.assertTrue(h.wait(lambda: self.state()["typing"]))
                self.assertFalse(self.state()["ready"])
                # The autofocus comes with the first paint.
                self.assertTrue(h.wait(lambda: self.page.focused() == h.INPUTS[0]))
                # Typed box by box with Enter, and Enter on "Berechnen", all before the core.
                self.page.type_line(texts)
                now = self.state()
                self.assertEqual((now["ready"], now["busy"], now["message"], now["mix"]),
                                 (False, True, False, ""))
                self.assertEqual(self.page.focused(), "Berechnen")
                # A second press while it waits starts nothing more.
                self.page.button("Berechnen").click()
                self.server.release.set()
                h.wait_ready(self.driver)
                want = json.loads(h.cli_batch([[t.replace("'", "\u2019") for t in texts]],
                                              locale)[0])
                self.assertEqual(self.page.messages_until_done(), want["Warnungen"])
                self.assertEqual(self.page.results(), dict(zip(h.RESULTS, [
                    want["Mischkonzentration"], want["Gesamtmenge"], want["Wassermenge"],
                    want["Konzentratmenge"], want["Anmischdauer"]])))
                self.assertEqual(self.page.focused(), "ergebnis")
                self.assertEqual(h.console_errors(self.driver), [])

    def test_typed_and_pressed_before_app_js_is_there(self):
        # The slow first visit: painted, but neither app.js nor the core there yet.
        for press in ["Enter", "tap"]:
            with self.subTest(press=press):
                self.server.release.clear()
                self.server.release_app.clear()
                self.driver.get(self.address)
                self.assertTrue(h.wait(lambda: self.page.focused() == h.INPUTS[0]))
                self.assertFalse(self.state()["app"])
                texts = ["1000", "200", "8", "7"]
                if press == "Enter":
                    # "1000⏎200⏎8⏎7⏎⏎": box by box, the last Enter on "Berechnen".
                    self.page.press("1000", Keys.ENTER, "200", Keys.ENTER, "8", Keys.ENTER,
                                    "7", Keys.ENTER, Keys.ENTER)
                else:
                    self.page.fill(texts)
                    self.page.button("Berechnen").click()
                self.assertEqual(
                    [self.page.box(c).get_attribute("value") for c in h.INPUTS], texts)
                now = self.state()
                self.assertEqual((now["app"], now["waiting"], now["message"], now["mix"]),
                                 (False, True, False, ""))
                self.driver.save_screenshot(str(h.SHOTS / f"waiting-{press}-360x740.png"))
                # app.js comes, the core not yet: the press is taken and still waits, visibly.
                self.server.release_app.set()
                self.assertTrue(h.wait(lambda: self.state()["app"]))
                now = self.state()
                self.assertEqual((now["waiting"], now["busy"], now["mix"]), (True, True, ""))
                self.server.release.set()
                h.wait_ready(self.driver)
                self.assertEqual(self.page.messages_until_done(), [])
                want = json.loads(h.cli_batch([texts], "de_DE")[0])
                self.assertEqual(self.page.results()["Mischung"], want["Mischkonzentration"])
                self.assertEqual(self.page.results()["Durchschnittliche Anmischdauer"], "12,5")
                self.assertFalse(self.state()["waiting"])
                self.assertEqual(h.console_errors(self.driver), [])

    def test_loschen_before_app_js_empties_the_boxes(self):
        self.server.release_app.clear()
        self.driver.get(self.address)
        self.assertTrue(h.wait(lambda: self.page.focused() == h.INPUTS[0]))
        self.page.fill(["1000", "200", "8", "7"])
        self.page.button("Berechnen").click()
        self.page.button("Löschen").click()
        self.assertEqual([self.page.box(c).get_attribute("value") for c in h.INPUTS], [""] * 4)
        self.assertEqual(self.page.focused(), h.INPUTS[0])
        self.assertFalse(self.state()["waiting"])
        # Nothing is computed afterwards: the press was taken back with the boxes.
        self.server.release_app.set()
        self.server.release.set()
        h.wait_ready(self.driver)
        self.assertIsNone(self.page.message())
        self.assertEqual(self.page.results()["Mischung"], "")


if __name__ == "__main__":
    unittest.main()
