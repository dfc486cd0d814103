#!/usr/bin/env python3
"""The real translations (texts/LANG.po): each marked for a native speaker's review, the
command-line tool's padded columns as wide as German's, and its --help within its columns in
every language (an option's text starts in column 19, every line ends by column 79, or as far as
German's longest line of that text)."""
import pathlib
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "texts"))
import catalogue  # noqa: E402

LANGUAGES = ["en", "tr", "pl", "ro"]
# The texts that stand beside an option in --help, indented to column 19.
OPTION_TEXTS = {"Cli.Help.Locale", "Cli.Help.Json", "Cli.Help.Batch", "Cli.Help.Plan",
                "Cli.Help.Refractometer", "Cli.Help.Help", "Cli.Help.Version",
                "Cli.Help.Language"}
SAMPLES = {"Grenze": "65536", "Quelle": ""}


class Translations(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.languages, cls.order, cls.info = catalogue.read_catalogue(ROOT / "texts")

    def test_every_language_is_there_and_marked_for_review(self):
        self.assertEqual(sorted(self.languages), sorted(["de", *LANGUAGES]))
        for language in LANGUAGES:
            header = catalogue.parse_po(ROOT / "texts" / f"{language}.po")[0]
            self.assertIn("X-Review", catalogue.header_fields(header), language)

    def test_help_stays_within_its_columns(self):
        def lines(form):
            return catalogue.PLACEHOLDER.sub(
                lambda m: SAMPLES.get(m.group(1) or "", m.group(0)[0]), form).split("\n")

        for text_id in self.order:
            if not text_id.startswith("Cli.Help."):
                continue
            width = max([79 - 18 if text_id in OPTION_TEXTS else 79]
                        + [len(line) for line in lines(self.languages["de"][text_id][0])])
            for language in LANGUAGES:
                for form in self.languages[language][text_id]:
                    for line in lines(form):
                        self.assertLessEqual(len(line), width, f"{language} {text_id}: {line!r}")

    def test_a_column_padded_in_german_keeps_its_width(self):
        # kolvaron-cli --pflegebuch lines its values up behind names padded with spaces.
        for text_id in self.order:
            german = self.languages["de"][text_id][0]
            if not german.endswith("  "):
                continue
            for language in LANGUAGES:
                for form in self.languages[language][text_id]:
                    self.assertEqual(len(form), len(german), f"{language} {text_id}: {form!r}")


if __name__ == "__main__":
    unittest.main()
