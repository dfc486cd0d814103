#!/usr/bin/env python3
"""The text catalogue's build-time checks, each on a small catalogue that shows the fault, and the
page's plural rules against gettext's for the five languages (node runs the generated data)."""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
GENERATOR = ROOT / "texts" / "catalogue.py"

HEADER = '''msgid ""
msgstr ""
"Language: {lang}\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Plural-Forms: {rule}\\n"
'''
RULES = {
    "de": "nplurals=2; plural=(n != 1);",
    "en": "nplurals=2; plural=(n != 1);",
    "pl": "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
}

GERMAN = HEADER.format(lang="de", rule=RULES["de"]) + '''
msgctxt "Plan.Reached"
msgid "nach {Runden} Runde erreicht"
msgid_plural "nach {Runden} Runden erreicht"
msgstr[0] ""
msgstr[1] ""

msgctxt "Result.Menge"
msgid "Menge: {Wert} L"
msgstr ""
'''

POLISH = HEADER.format(lang="pl", rule=RULES["pl"]) + '''
msgctxt "Plan.Reached"
msgid "nach {Runden} Runde erreicht"
msgid_plural "nach {Runden} Runden erreicht"
msgstr[0] "po jednej rundzie"
msgstr[1] "po {Runden} rundach"
msgstr[2] "po {Runden} rundach."

msgctxt "Result.Menge"
msgid "Menge: {Wert} L"
msgstr "Ilość: {Wert} L"
'''


def run(files, *extra):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            (pathlib.Path(folder) / name).write_text(text, encoding="utf-8")
        # An output named out.* is written into the folder and read back.
        extra = [str(pathlib.Path(folder) / a) if a.startswith("out.") else a for a in extra]
        result = subprocess.run([sys.executable, str(GENERATOR), folder, *extra],
                                capture_output=True, text=True)
        outputs = {p.name: p.read_text(encoding="utf-8")
                   for p in pathlib.Path(folder).glob("out.*")}
    return result, outputs


class Checks(unittest.TestCase):
    def test_a_sound_catalogue_passes(self):
        result, _ = run({"kolvaron.pot": GERMAN, "pl.po": POLISH})
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_fault_fails_the_build_and_names_it(self):
        faults = [
            ("a missing id", {"pl.po": POLISH.split('\nmsgctxt "Result.Menge"')[0]},
             "missing ids: Result.Menge"),
            ("an id German lacks", {"pl.po": POLISH + '\nmsgctxt "Extra"\nmsgid "x"\nmsgstr "y"\n'},
             "'Extra' is not in kolvaron.pot"),
            ("a mistyped placeholder", {"pl.po": POLISH.replace("Ilość: {Wert}", "Ilość: {Wart}")},
             "placeholders ['Wart'] where German has ['Wert']"),
            ("a dropped placeholder", {"pl.po": POLISH.replace("Ilość: {Wert} L", "Ilość")},
             "placeholders [] where German has ['Wert']"),
            ("a placeholder in no plural form",
             {"pl.po": POLISH.replace("po {Runden} rundach", "po rundach")},
             "placeholders [] where German has ['Runden']"),
            ("German's two forms naming different placeholders",
             {"kolvaron.pot": GERMAN.replace("nach {Runden} Runden", "nach {N} Runden")},
             "msgid and msgid_plural name different placeholders"),
            ("two plural forms where Polish has three",
             {"pl.po": POLISH.replace('msgstr[2] "po {Runden} rundach."\n', "")},
             "pl needs msgstr[0] to msgstr[2]"),
            ("a wrong plural rule",
             {"pl.po": POLISH.replace(RULES["pl"], RULES["en"])}, "Plural-Forms must be"),
            ("a language without a known rule", {"xx.po": POLISH.replace("Language: pl", "Language: xx")},
             "no language Kolvaron knows"),
            ("a stale translation",
             {"pl.po": POLISH.replace('msgid "Menge: {Wert} L"', 'msgid "Menge {Wert} L"')},
             "the German text has changed"),
            ("a fuzzy translation",
             {"pl.po": POLISH.replace('msgctxt "Result.Menge"', '#, fuzzy\nmsgctxt "Result.Menge"')},
             "marked fuzzy"),
            ("a line end German lacks", {"pl.po": POLISH.replace('"Ilość: {Wert} L"', '"Ilość: {Wert} L\\n"')},
             "begins or ends with a line end"),
            ("an empty translation", {"pl.po": POLISH.replace('"Ilość: {Wert} L"', '""')},
             "an empty translation"),
            ("an id twice", {"kolvaron.pot": GERMAN + '\nmsgctxt "Result.Menge"\nmsgid "x"\nmsgstr ""\n'},
             "id 'Result.Menge' twice"),
            ("a text without id", {"kolvaron.pot": GERMAN + '\nmsgid "x"\nmsgstr ""\n'},
             "needs its id as msgctxt"),
            ("a lone brace", {"kolvaron.pot": GERMAN.replace("Menge: {Wert} L", "Menge: {Wert L")},
             "a lone brace"),
            ("German text in msgstr", {"kolvaron.pot": GERMAN.replace('L"\nmsgstr ""', 'L"\nmsgstr "x"')},
             "msgstr stays empty"),
        ]
        for name, change, message in faults:
            with self.subTest(name):
                files = {"kolvaron.pot": GERMAN, "pl.po": POLISH, **change}
                result, _ = run(files, "--complete")
                self.assertEqual(result.returncode, 1, name)
                self.assertIn(message, result.stderr)
                self.assertRegex(result.stderr, r"\.pot?(:\d+)?: ")

    def test_a_missing_translation_warns_and_shows_german_until_complete_is_asked(self):
        polish = POLISH.split('\nmsgctxt "Result.Menge"')[0]
        files = {"kolvaron.pot": GERMAN, "pl.po": polish}
        result, outputs = run(files, "--js", "out.js")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("warning", result.stderr)
        self.assertIn("1 ids not yet translated, shown in German: Result.Menge", result.stderr)
        self.assertIn('"Result.Menge": "Menge: {Wert} L"', outputs["out.js"].split("  pl:")[1])
        result, _ = run(files, "--complete")
        self.assertEqual(result.returncode, 1)
        self.assertIn("missing ids: Result.Menge", result.stderr)
        # A text German has since changed or dropped: German shown, the other translations kept.
        for change, message in [("Menge: {Wert} L", "the German text has changed"),
                                ("Result.Menge", "'Result.Mengen' is not in kolvaron.pot")]:
            changed = POLISH.replace(change, change.replace("Menge", "Mengen"))
            result, outputs = run({"kolvaron.pot": GERMAN, "pl.po": changed}, "--js", "out.js")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn(message, result.stderr)
            polish = outputs["out.js"].split("  pl:")[1]
            self.assertIn('"Result.Menge": "Menge: {Wert} L"', polish)
            self.assertIn("po {Runden} rundach.", polish)

    def test_a_german_only_text_needs_no_translation_and_refuses_one(self):
        german = GERMAN + '\n#, german-only\nmsgctxt "Window.Caption"\nmsgid "Berechnen"\nmsgstr ""\n'
        result, outputs = run({"kolvaron.pot": german, "pl.po": POLISH}, "--complete",
                              "--js", "out.js")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")
        self.assertIn('"Window.Caption": "Berechnen"', outputs["out.js"].split("  pl:")[1])
        polish = POLISH + '\nmsgctxt "Window.Caption"\nmsgid "Berechnen"\nmsgstr "Oblicz"\n'
        result, _ = run({"kolvaron.pot": german, "pl.po": polish})
        self.assertEqual(result.returncode, 1)
        self.assertIn("Window.Caption is German only", result.stderr)

    def test_escaped_braces_and_strings_come_through(self):
        german = GERMAN + '\nmsgctxt "Json"\nmsgid "{{\\"a\\":\\t{Wert}}}\\n"\nmsgstr ""\n'
        result, _ = run({"kolvaron.pot": german})
        self.assertEqual(result.returncode, 0, result.stderr)


@unittest.skipUnless(shutil.which("node"), "node runs the page's data")
class PluralRules(unittest.TestCase):
    # gettext's forms: Polish 1 / 2-4 (not 12-14) / other; Romanian 1 / 0 and 2-19 (also 101-119)
    # / other; German, English, Turkish 1 / other.
    EXPECTED = {
        "de": {0: 1, 1: 0, 2: 1, 5: 1, 21: 1, 101: 1},
        "en": {0: 1, 1: 0, 2: 1, 11: 1},
        "tr": {0: 1, 1: 0, 2: 1, 3: 1},
        "pl": {0: 2, 1: 0, 2: 1, 4: 1, 5: 2, 11: 2, 12: 2, 14: 2, 21: 2, 22: 1, 24: 1, 25: 2,
               102: 1, 112: 2, 1000: 2},
        "ro": {0: 1, 1: 0, 2: 1, 19: 1, 20: 2, 21: 2, 100: 2, 101: 1, 119: 1, 120: 2},
    }

    def test_the_page_picks_gettexts_forms(self):
        with tempfile.TemporaryDirectory() as folder:
            out = pathlib.Path(folder) / "texts.mjs"
            (pathlib.Path(folder) / "in").mkdir()
            (pathlib.Path(folder) / "in" / "kolvaron.pot").write_text(GERMAN, encoding="utf-8")
            subprocess.run([sys.executable, str(GENERATOR), str(pathlib.Path(folder) / "in"),
                            "--js", str(out)], check=True)
            script = ("import {PluralForm} from %r;\nconst cases = %r;\n"
                      "const got = {};\nfor (const [l, c] of Object.entries(cases)) { got[l] = {};"
                      " for (const n of Object.keys(c)) got[l][n] = PluralForm[l](Number(n)); }\n"
                      "console.log(JSON.stringify(got));") % (str(out), {
                          l: {str(n): f for n, f in c.items()} for l, c in self.EXPECTED.items()})
            result = subprocess.run(["node", "--input-type=module", "-e", script],
                                    capture_output=True, text=True, check=True)
        import json
        got = json.loads(result.stdout)
        for language, cases in self.EXPECTED.items():
            for n, form in cases.items():
                self.assertEqual(got[language][str(n)], form, f"{language} {n}")


if __name__ == "__main__":
    unittest.main()
