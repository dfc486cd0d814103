#!/usr/bin/python3
# End to end: numbers follow the regional settings the program starts with. A region Qt does not
# know (LANG=xx_YY.UTF-8, also with LC_ALL=tlh) falls back to the C locale: "." as decimal
# separator, read and written. Swiss German groups digits with U+2019, which must be read back
# when typed. Each setting needs its own process: QLocale::system() is fixed at start.
import harness as h

SWISS_THOUSAND = "1\u2019000"
RIGHT_SINGLE_QUOTATION_MARK = 0x0AD1  # its X keysym


def start(s, env):
    s.stop_app()
    s.app_env = env
    s.start_app()
    return h.Form1(s)


def evaluate(form, texts, expected):
    form.enter_inputs(texts)
    form.click_button("&Berechnen")
    h.wait_until(lambda: form.value("Menge") == expected["Menge"], 5, what="the results")
    form.click_button("&Auswertung der Berechung")
    form.wait_width(h.WIDE_WIDTH)
    h.expect_equal(form.values(), expected, f"results of {texts}")


def test(app):
    with h.Session(app, name="locale", start_app=False) as s:
        c_results = {"Konzentration": "10.2", "Menge": "80", "Wasser": "71.84",
                     "Konzentrat": "8.16", "Dauer": "5"}
        for env in ({"LANG": "xx_YY.UTF-8"}, {"LANG": "xx_YY.UTF-8", "LC_ALL": "tlh"}):
            form = start(s, env)
            evaluate(form, ["500", "80", "6", "5.2"], c_results)
            s._log(f"{env}: C separators, results {form.values()}")

        s.map_keysym(RIGHT_SINGLE_QUOTATION_MARK)
        form = start(s, {"LANG": "de_CH.UTF-8"})
        form.enter_inputs([SWISS_THOUSAND])
        h.expect_equal(h.text_of(form.box("tfBehälter")), SWISS_THOUSAND, "typed Swiss thousand")
        h.set_text_boxes(s, ["200", "8", "7"])
        form.click_button("&Berechnen")
        h.wait_until(lambda: form.value("Menge") == "200", 5, what="the results of 1’000 L")
        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        h.expect_equal(form.values(), {"Konzentration": "12", "Menge": "200", "Wasser": "176",
                                       "Konzentrat": "24", "Dauer": "12.5"}, "Swiss results")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 60))
