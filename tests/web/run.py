#!/usr/bin/env python3
"""Runs the browser tests (every test_*.py here) against build-web/site and build-test's
kolvaron-cli, and says how long they took. Screenshots and the print view go to
build-web/screenshots."""
import pathlib
import sys
import time
import unittest

here = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(here))
import harness  # noqa: E402

for needed in (harness.SITE / "index.html", harness.CLI):
    if not needed.exists():
        sys.exit(f"{needed} fehlt: erst bauen (scripts/web.sh --build, build-test)")

start = time.monotonic()
suite = unittest.defaultTestLoader.discover(str(here), pattern="test_*.py")
result = unittest.TextTestRunner(verbosity=2).run(suite)
print(f"Browser tests: {time.monotonic() - start:.1f} s; screenshots in {harness.SHOTS}")
sys.exit(0 if result.wasSuccessful() else 1)
