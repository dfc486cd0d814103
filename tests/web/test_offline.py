"""Offline: the page loads once, the server stops, and the reloaded page still calculates; a new
version on the same address replaces the old cache. The server is a real one that really stops."""
import pathlib
import shutil
import tempfile
import unittest

import harness as h


def cache_names(driver):
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1]; caches.keys().then(done);")


def controlled(driver):
    return driver.execute_script("return !!navigator.serviceWorker.controller")


class OfflineTest(unittest.TestCase):
    def setUp(self):
        self.driver = h.chromium()
        self.page = h.Page(self.driver)
        self.servers = []
        self.folders = []

    def tearDown(self):
        h.quit_browser(self.driver)
        for server in self.servers:
            server.stop()
        for folder in self.folders:
            shutil.rmtree(folder, ignore_errors=True)

    def serve(self, folder, port=0):
        server = h.Server(folder)
        server.start(port)
        self.servers.append(server)
        return server

    def calculates(self):
        h.wait_ready(self.driver)
        self.page.fill(["1000", "200", "8", "7"])
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        return self.page.results()["Durchschnittliche Anmischdauer"] == "12,5"

    def test_offline_after_the_first_visit_and_a_new_version_replaces_the_cache(self):
        first = self.serve(h.SITE)
        self.driver.get(first.address + "?region=de-DE")
        h.wait_ready(self.driver)
        self.assertTrue(h.wait(lambda: controlled(self.driver), timeout=10))
        old = (h.SITE / "version.txt").read_text().strip()
        self.assertEqual(cache_names(self.driver), [old])
        port = first.port
        first.stop()

        self.driver.refresh()
        self.assertTrue(self.calculates())
        # Other files of the version come from the cache too, the module among them.
        self.assertEqual(self.driver.execute_script(
            "return document.querySelector('.logo img').naturalWidth > 0"), True)

        # A new version of the site at the same address: its worker installs its own cache and
        # removes the old one.
        newer = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-site-"))
        self.folders.append(newer)
        shutil.copytree(h.SITE, newer, dirs_exist_ok=True)
        worker = (newer / "sw.js").read_text()
        (newer / "sw.js").write_text(worker.replace(old, old + "-neu"))
        second = self.serve(newer, port)
        self.driver.refresh()
        h.wait_ready(self.driver)
        self.assertTrue(h.wait(lambda: cache_names(self.driver) == [old + "-neu"], timeout=10),
                        cache_names(self.driver))
        # The page still running the old version says that a new one is there.
        notice = self.driver.find_element("id", "neue-version")
        self.assertTrue(h.wait(lambda: notice.is_displayed(), timeout=5))
        self.assertIn("neue Version", notice.text)
        second.stop()
        self.driver.refresh()
        self.assertTrue(self.calculates())


if __name__ == "__main__":
    unittest.main()
