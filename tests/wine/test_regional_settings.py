#!/usr/bin/python3
# On Windows the number format comes from the user's regional settings in the control panel,
# including a separator the user has changed there (Wine keeps them where Windows does, under
# HKCU\Control Panel\International). kolvaron-cli.exe without --locale must read and write
# numbers with those separators.
import shutil

import winetools as w
from winetools import h

INTERNATIONAL = r"HKCU\Control Panel\International"


def calculate(prefix, *texts):
    result = w.run_windows([w.WINDOWS_CLI, "--json", *texts], prefix,
                           env={"LANG": "de_DE.UTF-8", "LC_ALL": "", "LC_NUMERIC": ""})
    return result.returncode, result.stdout.decode("utf-8", "replace")


def test():
    w.need(w.WINDOWS_CLI, "kolvaron-cli.exe")
    folder = w.temp_folder("wine-regional")
    prefix = w.copy_prefix(folder)
    try:
        # German settings as they come: 12,5 and 1.000.
        status, out = calculate(prefix, "1.000", "200", "8", "7")
        h.expect_equal(status, 0, f"status with German settings ({out})")
        h.expect('"Anmischdauer":"12,5"' in out, f"German output: {out}")

        # The user sets a decimal point and an apostrophe for thousands.
        w.set_registry(prefix, INTERNATIONAL, "sDecimal", ".", env={"LANG": "de_DE.UTF-8"})
        w.set_registry(prefix, INTERNATIONAL, "sThousand", "'", env={"LANG": "de_DE.UTF-8"})
        w.end_wine(prefix)
        status, out = calculate(prefix, "1'000", "200", "8", "7")
        h.expect_equal(status, 0, f"status with the user's separators ({out})")
        h.expect('"Anmischdauer":"12.5"' in out, f"the user's decimal point in the output: {out}")
        h.expect('"Gesamtmenge":"200"' in out, f"the grouped tank volume accepted: {out}")
        # The comma is no longer the decimal separator.
        status, out = calculate(prefix, "1000", "200", "8", "6,5")
        h.expect_equal(status, 1, f"a comma as decimal separator is refused ({out})")
    finally:
        w.end_wine(prefix)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 110))
