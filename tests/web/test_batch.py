"""The page's calculation call on generated lines, byte for byte against kolvaron-cli --batch of
the Linux build: the same answer writer in WebAssembly and natively, in three regional formats,
plain, with --plan and with --refraktometer."""
import unittest

import cases
import harness as h

# Per region: (lines, options for the page, options for kolvaron-cli).
VARIANTS = [
    (400, {}, []),
    (200, {"plan": True}, ["--plan"]),
    (120, {"plan": True, "factor": "1{dec}3"}, ["--plan", "--refraktometer", "1{dec}3"]),
]


class BatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = h.Server()
        cls.server.start()
        cls.driver = h.chromium()
        cls.driver.get(cls.server.address)
        h.wait_ready(cls.driver)

    @classmethod
    def tearDownClass(cls):
        h.quit_browser(cls.driver)
        cls.server.stop()

    def test_page_answers_equal_the_command_line_tool(self):
        total = 0
        for i, (tag, locale, dec, _) in enumerate(cases.REGIONS):
            for j, (count, options, cli_options) in enumerate(VARIANTS):
                options = {k: v.format(dec=dec) if isinstance(v, str) else v
                           for k, v in options.items()}
                cli_options = [o.format(dec=dec) for o in cli_options]
                lines = cases.any_lines(tag, count, seed=1000 * i + j)
                expected = h.cli_batch(lines, locale, cli_options)
                page = self.driver.execute_script(
                    "const [lines, tag, options] = arguments;"
                    "return lines.map(l => window.kolvaron.calculateText(l, tag, options));",
                    lines, tag, options)
                self.assertEqual(len(expected), len(lines))
                mismatches = [(line, want, got) for line, want, got in zip(lines, expected, page)
                              if want != got]
                self.assertEqual(mismatches[:3], [], f"{tag} {cli_options}")
                total += len(lines)
        self.assertGreaterEqual(total, 1000)


if __name__ == "__main__":
    unittest.main()
