#!/usr/bin/python3
# On Windows the number format comes from the user's regional settings in the control panel,
# including a separator the user has changed there (Wine keeps them where Windows does, under
# HKCU\Control Panel\International). kolvaron-cli.exe without --locale must read and write
# numbers with those separators.
import shutil

import winetools as w
from winetools import h

INTERNATIONAL = r"HKCU\Control Panel\International"


def calculate(prefix, *texts, lang="de_DE.UTF-8"):
    result = w.run_windows([w.WINDOWS_CLI, "--json", *texts], prefix,
                           env={"LANG": lang, "LC_ALL": "", "LC_NUMERIC": ""})
    return result.returncode, result.stdout.decode("utf-8", "replace")


def test_typed_grouping():
    """Swiss settings group with U+2019 and French ones with U+202F, which keyboards do not
    type: the apostrophe and the space typed for them read as grouping there, not elsewhere.
    (Wine takes the Windows region from LANG, since glibc has these locales.)"""
    folder = w.temp_folder("wine-regional-typed")
    prefix = w.copy_prefix(folder)
    try:
        for lang, volume, status, minutes in (("de_CH.UTF-8", "1'000", 0, "12.5"),
                                              ("fr_FR.UTF-8", "1 000", 0, "12,5"),
                                              ("de_DE.UTF-8", "1'000", 1, None)):
            w.end_wine(prefix)
            got, out = calculate(prefix, volume, "200", "8", "7", lang=lang)
            h.expect_equal(got, status, f"status of {volume!r} with {lang} ({out})")
            if minutes:
                h.expect(f'"Anmischdauer":"{minutes}"' in out, f"{lang} output: {out}")
    finally:
        w.end_wine(prefix)
        shutil.rmtree(folder, ignore_errors=True)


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
    raise SystemExit(h.main_guard(lambda _exe: (test(), test_typed_grouping()), 170))
