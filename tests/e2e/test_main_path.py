#!/usr/bin/python3
# End to end: a whole calculation typed on the keyboard, the two results of the compact layout,
# then the evaluation panel of the wide layout with the other three; screenshots of both.
import harness as h


def test(app):
    with h.Session(app, name="main-path") as s:
        form = h.Form1(s)
        # A window manager shows _NET_WM_NAME: it must be the caption itself, nothing appended.
        h.expect_equal(s.x_names(s.xid(h.MAIN_CAPTION)), (h.MAIN_CAPTION, h.MAIN_CAPTION),
                       "WM_NAME and _NET_WM_NAME of the calculator window")
        h.expect_equal(form.width(), h.COMPACT_WIDTH, "interior width at start")
        h.expect(not h.is_enabled(form.button("&Auswertung der Berechung")),
                 "the evaluation button is enabled before any calculation")

        form.enter_inputs(["1000", "200", "8", "7"])
        h.expect_equal(form.box_texts(), ["1000", "200", "8", "7"], "typed inputs")
        # Enter in the last box moves the focus to "Berechnen" and starts nothing.
        berechnen = form.button("&Berechnen")
        h.wait_until(lambda: h.is_focused(berechnen), 3, what="focus on Berechnen after Enter")
        h.expect_equal(form.value("Konzentration"), "", "Konzentration before Berechnen")

        form.click_button("&Berechnen")
        h.wait_until(lambda: form.value("Menge") == "200", 5, what="Menge to show 200")
        h.expect_equal(form.value("Konzentration"), "12", "Konzentration")
        auswertung = form.button("&Auswertung der Berechung")
        h.expect(h.is_enabled(auswertung), "the evaluation button stays disabled")
        h.expect(h.is_focused(auswertung), "the focus is not on the evaluation button")
        h.expect_equal(form.width(), h.COMPACT_WIDTH, "interior width after the calculation")
        s.screenshot(h.MAIN_CAPTION, "e2e-compact.png")

        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        x, y, w, hgt = s.x_geometry(s.xid(h.MAIN_CAPTION))
        h.expect_equal(hgt, h.WINDOW_HEIGHT, "interior height in the wide layout")
        h.expect_equal(form.values(), {"Konzentration": "12", "Menge": "200", "Wasser": "176",
                                       "Konzentrat": "24", "Dauer": "12,5"}, "results")
        loeschen = form.button("&Löschen")
        h.wait_until(lambda: h.is_focused(loeschen), 3, what="focus on Löschen")
        # The logo moves into the top right corner of the wide window.
        form.picture("Image1 wide")
        s.screenshot(h.MAIN_CAPTION, "e2e-wide.png")

        # Löschen gives the state at start again.
        form.click_button("&Löschen")
        form.wait_width(h.COMPACT_WIDTH)
        h.expect_equal(form.box_texts(), ["", "", "", ""], "inputs after Löschen")
        h.expect_equal(set(form.values().values()), {""}, "results after Löschen")
        h.expect(not h.is_enabled(form.button("&Auswertung der Berechung")),
                 "the evaluation button is still enabled after Löschen")
        h.wait_until(lambda: form.focused_box() == "tfBehälter", 3, what="focus in tfBehälter")
        form.picture("Image1 compact")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 90))
