"""The offline copy as a deployed site lives with it: a new version, unpacked from its zip over
the old one on an ordinary static server (Python's http.server, which answers by the file's
date), reaches a browser that has the old one; a damaged core served once is never kept, and a
reload after the server has the right file again calculates."""
import hashlib
import functools
import http.server
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest
import zipfile

import harness as h

sys.path.insert(0, str(h.ROOT / "web"))
import dist  # noqa: E402
import serve  # noqa: E402

# Both builds carry the same date, the worst case for a server that judges by date and size.
DATE = 1767225600  # 2026-01-01 00:00 UTC


def run_script(driver, script):
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        f"(async () => {{ {script} }})().then(done, (e) => done('error: ' + e));")


def cache_names(driver):
    return run_script(driver, "return await caches.keys();")


def offline_state(driver):
    """"ready" once the offline copy is there, "failed" once its worker gave up."""
    return driver.execute_script("return document.documentElement.dataset.offline")


class StaticServer:
    """python3 -m http.server on a folder, as anyone would serve an unpacked zip."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, "-u", "-m", "http.server", "--bind", "127.0.0.1", "--directory",
             str(folder), "0"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        self.address = f"http://127.0.0.1:{line.split(' port ')[1].split()[0]}/"

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()


class UpdateTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-update-"))
        self.driver = h.chromium()
        self.page = h.Page(self.driver)
        self.stops = []

    def tearDown(self):
        h.quit_browser(self.driver)
        for stop in self.stops:
            stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    @staticmethod
    def version():
        return (h.SITE / "version.txt").read_text().strip().split("-")[1]

    def second_version(self):
        """The same build with one visible change to the page, put together by site.py."""
        page = self.folder / "page-b"
        shutil.copytree(h.ROOT / "web" / "page", page)
        index = page / "index.html"
        index.write_text(index.read_text(encoding="utf-8").replace(
            "Kolvaron für den Tavelo 3</title>", "Kolvaron für den Tavelo 3 (B)</title>"),
            encoding="utf-8")
        site = self.folder / "site-b"
        subprocess.run([sys.executable, str(h.ROOT / "web" / "site.py"), "--page", str(page),
                        "--root", str(h.ROOT), "--module", str(h.SITE), "--texts", str(h.SITE / "texts.js"),
                        "--version", self.version(),
                        "--out", str(site)], check=True)
        return site

    def test_a_new_zip_unpacked_over_the_old_reaches_the_browser(self):
        top = f"kolvaron-web-{self.version()}"
        zips = {}
        for name, site in [("a", h.SITE), ("b", self.second_version())]:
            zips[name] = self.folder / f"{name}.zip"
            dist.write_zip(site, zips[name], top, DATE)
        # The zip's date is what unzip gives every file, to the second.
        with zipfile.ZipFile(zips["a"]) as z:
            self.assertEqual({i.date_time for i in z.infolist()}, {(2026, 1, 1, 0, 0, 0)})
        served = self.folder / "www"
        served.mkdir()
        subprocess.run(["unzip", "-q", str(zips["a"]), "-d", str(served)], check=True)
        self.assertEqual(os.stat(served / top / "sw.js").st_mtime, DATE)
        server = StaticServer(served / top)
        self.stops.append(server.stop)
        old = (h.SITE / "version.txt").read_text().strip()
        self.driver.get(server.address)
        h.wait_ready(self.driver)
        self.assertEqual(h.wait(lambda: offline_state(self.driver), timeout=10), "ready")
        self.assertEqual(cache_names(self.driver), [old])

        # The new version over the old, the way a zip is unpacked onto a server.
        subprocess.run(["unzip", "-q", "-o", str(zips["b"]), "-d", str(served)], check=True)
        new = (served / top / "version.txt").read_text().strip()
        self.assertNotEqual(new, old)
        self.assertEqual((served / top / "sw.js").stat().st_size,
                         (h.SITE / "sw.js").stat().st_size)
        # One visit: the old page runs, learns of the new version, which takes the offline copy
        # over, and says so where it is seen.
        self.driver.get(server.address)
        h.wait_ready(self.driver)
        self.assertTrue(h.wait(lambda: cache_names(self.driver) == [new], timeout=15),
                        cache_names(self.driver))
        notice = self.driver.find_element("id", "neue-version")
        self.assertTrue(h.wait(lambda: notice.is_displayed(), timeout=5))
        self.assertIn("Eine neue Version ist geladen", notice.text)
        self.page.button("Neu laden").click()
        h.wait_ready(self.driver)
        self.assertTrue(self.driver.title.endswith("(B)"), self.driver.title)
        # And offline the new one is what opens.
        server.stop()
        self.stops.remove(server.stop)
        self.driver.refresh()
        h.wait_ready(self.driver)
        self.assertTrue(self.driver.title.endswith("(B)"), self.driver.title)


class BuildDateTest(unittest.TestCase):
    """The zip's date: SOURCE_DATE_EPOCH, else the last commit's time, else (changes no commit
    holds) the time of packing, so that a newer build never carries an older build's date."""

    def test_the_date_follows_the_build(self):
        repo = pathlib.Path(tempfile.mkdtemp(prefix="kolvaron-date-"))
        self.addCleanup(shutil.rmtree, repo, True)
        env = {**os.environ, "GIT_AUTHOR_DATE": "@1767225600 +0000",
               "GIT_COMMITTER_DATE": "@1767225600 +0000", "GIT_AUTHOR_NAME": "t",
               "GIT_AUTHOR_EMAIL": "t@t", "GIT_COMMITTER_NAME": "t", "GIT_COMMITTER_EMAIL": "t@t"}
        env.pop("SOURCE_DATE_EPOCH", None)
        git = lambda *a: subprocess.run(["git", "-C", str(repo), *a], env=env, check=True,
                                         capture_output=True)
        git("init", "-q")
        (repo / "a").write_text("1")
        git("add", "a")
        git("commit", "-qm", "one")
        saved = os.environ.pop("SOURCE_DATE_EPOCH", None)
        try:
            self.assertEqual(dist.build_date(repo), 1767225600)
            (repo / "a").write_text("2")
            self.assertGreater(dist.build_date(repo), 1767225600)
            os.environ["SOURCE_DATE_EPOCH"] = "1700000000"
            self.assertEqual(dist.build_date(repo), 1700000000)
        finally:
            os.environ.pop("SOURCE_DATE_EPOCH", None)
            if saved is not None:
                os.environ["SOURCE_DATE_EPOCH"] = saved


class DamagingHandler(serve.Handler):
    """serve.py's answers, except the core's WebAssembly while the test says it is damaged:
    then the same file's date with other bytes, status 200."""

    def do_GET(self):
        damage = self.server.damage
        if damage and self.path.split("?")[0].endswith("/kolvaron.wasm"):
            data = (h.SITE / "kolvaron.wasm").read_bytes()
            data = random.Random(7).randbytes(len(data)) if damage == "random" \
                else data[:len(data) // 2]
            self.send_response(200)
            self.send_header("Content-Type", "application/wasm")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Last-Modified", self.date_time_string(
                (h.SITE / "kolvaron.wasm").stat().st_mtime))
            self.end_headers()
            self.wfile.write(data)
            return
        super().do_GET()

    def log_message(self, format, *args):
        pass


class DamagedCoreTest(unittest.TestCase):
    def setUp(self):
        handler = functools.partial(DamagingHandler, directory=str(h.SITE))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.address = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()

    def test_a_damaged_core_is_never_kept_and_a_reload_recovers(self):
        want = hashlib.sha256((h.SITE / "kolvaron.wasm").read_bytes()).hexdigest()
        for damage in ["random", "half"]:
            with self.subTest(damage=damage):
                driver = h.chromium()
                page = h.Page(driver)
                try:
                    self.server.damage = damage
                    driver.get(self.address)
                    status = driver.find_element("id", "offline-stand")
                    self.assertTrue(h.wait(lambda: "nicht geladen" in status.text, timeout=15),
                                    status.text)
                    self.assertEqual(h.wait(lambda: offline_state(driver), timeout=15), "failed")
                    self.assertEqual(cache_names(driver), [])
                    self.server.damage = None
                    driver.refresh()
                    h.wait_ready(driver)
                    page.fill(["1000", "200", "8", "7"])
                    page.button("Berechnen").click()
                    page.messages_until_done()
                    self.assertEqual(page.results()["Durchschnittliche Anmischdauer"], "12,5")
                    self.assertTrue(h.wait(lambda: len(cache_names(driver)) == 1, timeout=15))
                    kept = run_script(driver, """
                        const r = await caches.match('kolvaron.wasm');
                        const d = await crypto.subtle.digest('SHA-256', await r.arrayBuffer());
                        return [...new Uint8Array(d)].map(b => b.toString(16).padStart(2, '0')).join('');""")
                    self.assertEqual(kept, want)
                finally:
                    h.quit_browser(driver)


if __name__ == "__main__":
    unittest.main()
