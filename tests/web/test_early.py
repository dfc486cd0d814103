"""The page before its core is there: the boxes take typing and the Enter chain as soon as the
page is painted, and "Berechnen" pressed then waits for the core and gives the same answer as
kolvaron-cli. The site is served here with the core's WebAssembly held back until the test lets
it go, so "before" lasts as long as the test needs."""
import functools
import http.server
import json
import sys
import threading
import unittest

import harness as h

sys.path.insert(0, str(h.ROOT / "web"))
import serve  # noqa: E402


class HeldHandler(serve.Handler):
    def do_GET(self):
        if self.path.split("?")[0].endswith(".wasm"):
            # Bounded, so that a failing test cannot hang the run.
            self.server.release.wait(30)
        super().do_GET()

    def log_message(self, format, *args):
        pass


class EarlyTest(unittest.TestCase):
    def setUp(self):
        handler = functools.partial(HeldHandler, directory=str(h.SITE))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.server.release = threading.Event()
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.driver = h.chromium()
        self.page = h.Page(self.driver)
        # The second load must fetch the core again, not take it from the offline copy.
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})

    def tearDown(self):
        self.server.release.set()
        h.quit_browser(self.driver)
        self.server.shutdown()
        self.server.server_close()

    def state(self):
        return self.driver.execute_script(
            "const d = document.documentElement.dataset;"
            "return {typing: performance.getEntriesByName('kolvaron-typing').length > 0,"
            " ready: d.ready === '1', busy: d.busy === '1',"
            " message: !!document.querySelector('dialog[open]'),"
            " mix: document.getElementById('Konzentration').textContent};")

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


if __name__ == "__main__":
    unittest.main()
