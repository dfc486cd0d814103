"""Every region of the table of Qt's locale data (platform/RegionTable.inc), which kolvaron-cli
and the desktop program read, through the page and through kolvaron-cli: the page knows each one
and reads and writes numbers in it exactly as the tool does. A region the table does not know
falls back to the browser's language, and the page says so beside "Zahlenformat"."""
import json
import pathlib
import re
import unittest

import harness as h

TABLE = pathlib.Path(__file__).resolve().parents[2] / "platform" / "RegionTable.inc"

# Texts that one pair of separators reads as a number and another does not, or reads otherwise:
# the common decimal and grouping signs, the Swiss apostrophes, the spaces and the Arabic ones.
LINES = [
    ["1.000", "200", "8", "7"],
    ["1,000", "200", "8", "7"],
    ["1000", "200", "8,5", "7"],
    ["1000", "200", "8.5", "7"],
    ["1\u2019000", "200", "8", "7"],
    ["1'000", "200", "8", "7"],
    ["1\u00a0000", "200", "8", "7"],
    ["1\u202f000", "200", "8", "7"],
    ["1000", "200", "8\u066b5", "7\u066c0"],
    ["1.000", "100", "6,1", "5"],
]


def table_regions():
    """The table's names (de, de_ch, es_419) as kolvaron-cli takes them, with the tag the page
    takes (de, de-CH, es-419)."""
    keys = re.findall(r'^\s*\{"([a-z]{2,3}(?:_[a-z0-9]{2,3})?)", \d+\},$', TABLE.read_text(),
                      re.M)
    regions = []
    for key in keys:
        language, _, territory = key.partition("_")
        regions.append((key, language + ("-" + territory.upper() if territory else "")))
    return regions


class RegionTableTest(h.PageTestCase):
    def test_every_region_of_the_table_as_kolvaron_cli_reads_it(self):
        regions = table_regions()
        self.assertGreater(len(regions), 400)
        self.open()
        page = self.driver.execute_script(
            "const [tags, lines] = arguments;"
            "return tags.map(t => [window.kolvaron.format(t).unknown,"
            "  lines.map(l => window.kolvaron.calculateText(l, t, {plan: true}))]);",
            [tag for _, tag in regions], LINES)
        mismatches = []
        for (key, tag), (unknown, answers) in zip(regions, page):
            if unknown is not None:
                mismatches.append((tag, "unknown to the page"))
                continue
            expected = h.cli_batch(LINES, key, ["--plan"])
            for line, want, got in zip(LINES, expected, answers):
                if want != got:
                    mismatches.append((tag, line, want, got))
        self.assertEqual(mismatches[:5], [], f"{len(mismatches)} differences")

    def test_romansh_reads_the_apostrophe_group_as_the_tool_does(self):
        # Where the browser's own number data groups Romansh numbers otherwise, the page follows
        # the table: "1’000" is a thousand litres, as for kolvaron-cli --locale rm_CH.
        self.open("?region=rm-CH")
        self.page.fill(["1\u2019000", "200", "8", "7"])
        self.page.button("Berechnen").click()
        self.assertEqual(self.page.messages_until_done(), [])
        want = json.loads(h.cli_batch([["1\u2019000", "200", "8", "7"]], "rm_CH")[0])
        results = self.page.results()
        self.assertEqual(results["Mischung"], want["Mischkonzentration"])
        self.assertEqual(results["Menge"], want["Gesamtmenge"])

    def test_an_unknown_region_takes_the_browsers_language_and_says_so(self):
        # This browser's language is de-DE: "4,5" is four and a half, not 45 as in en-US.
        self.open("?region=xx-YY")
        hint = self.driver.find_element("id", "format-hinweis").text
        self.assertIn("„xx-YY“ ist unbekannt", hint)
        self.assertIn("Browsersprache", hint)
        self.assertIn("de-DE: Dezimaltrennzeichen „,“", hint)
        self.assertEqual(self.driver.find_element("id", "zahlenformat").get_attribute("value"), "")
        texts = ["1000", "200", "8", "4,5"]
        self.page.fill(texts)
        self.page.button("Berechnen").click()
        self.page.messages_until_done()
        want = json.loads(h.cli_batch([texts], "de_DE")[0])
        self.assertEqual(self.page.results()["Mischung"], want["Mischkonzentration"])
        # A known region says nothing of the kind.
        self.open("?region=de-AT")
        self.assertNotIn("unbekannt", self.driver.find_element("id", "format-hinweis").text)


if __name__ == "__main__":
    unittest.main()
