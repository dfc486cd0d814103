#!/usr/bin/python3
# End to end: a machine without Wine's Tahoma. The program runs in a mount namespace in which
# /usr/share/wine/fonts is an empty folder; the window must still open, draw its texts in the
# desktop's fallback sans font and calculate. A run with Tahoma on the same desktop is the
# reference for the glyph sizes. Screenshot e2e-no-tahoma.png.
import os

import harness as h

WINE_FONTS = "/usr/share/wine/fonts"
TAHOMA = os.path.join(WINE_FONTS, "tahoma.ttf")
FONT_SUFFIXES = (".ttf", ".otf", ".ttc", ".pfb", ".pcf", ".pcf.gz")


def mapped_fonts(pid):
    """The font files the process has mapped: FreeType maps each face it draws with."""
    with open(f"/proc/{pid}/maps") as f:
        paths = {line.split(None, 5)[5].strip() for line in f if len(line.split(None, 5)) == 6}
    return sorted(p for p in paths if p.endswith(FONT_SUFFIXES))


def digit_sizes(form):
    """Width and height of each character typed into tfBehälter ("1000"), from Qt's own layout."""
    import pyatspi
    text = form.box("tfBehälter").queryText()
    return [tuple(text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)[2:]) for i in range(4)]


def run_once(s, wrapper):
    s.stop_app()
    s.app_wrapper = wrapper
    s.start_app()
    form = h.Form1(s)
    form.calculate()
    form.click_button("&Auswertung der Berechung")
    form.wait_width(h.WIDE_WIDTH)
    h.expect_equal(form.values(), {"Konzentration": "12", "Menge": "200", "Wasser": "176",
                                   "Konzentrat": "24", "Dauer": "12,5"}, "results")
    form.click_button("&Löschen")
    form.wait_width(h.COMPACT_WIDTH)
    form.enter_inputs(["1000", "200", "8", "7"])
    form.click_button("&Berechnen")
    h.wait_until(lambda: form.value("Menge") == "200", 5, what="the results")
    return form


def test(app):
    if os.geteuid() != 0:
        raise h.E2ESkip("a mount namespace with another font folder needs root")
    if not os.path.exists(TAHOMA):
        raise h.E2ESkip(f"{TAHOMA} is missing, so there is no reference run")
    with h.Session(app, name="no-tahoma", start_app=False) as s:
        run_once(s, [])
        with_tahoma = digit_sizes(h.Form1(s))
        h.expect(TAHOMA in mapped_fonts(s.app_pid), f"Tahoma is not in use: {mapped_fonts(s.app_pid)}")

        empty = s._dir("no-wine-fonts")
        form = run_once(s, ["/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh",
                            "-c", 'mount --bind "$0" "$1" && shift && exec "$@"', empty,
                            WINE_FONTS])
        # The program really saw the empty folder (its own view of the file system).
        h.expect_equal(os.listdir(f"/proc/{s.app_pid}/root{WINE_FONTS}"), [],
                       "the wine font folder as the program sees it")
        fonts = mapped_fonts(s.app_pid)
        s._log(f"fonts in use without Tahoma: {fonts}")
        h.expect(not any(os.path.basename(p).lower().startswith("tahoma") for p in fonts),
                 f"a Tahoma is in use: {fonts}")
        h.expect(any("sans" in os.path.basename(p).lower() for p in fonts),
                 f"no sans fallback font is in use: {fonts}")
        without = digit_sizes(form)
        s._log(f"digit sizes: with Tahoma {with_tahoma}, without {without}")
        h.expect(all(w > 0 and hgt > 0 for w, hgt in without), f"invisible digits: {without}")
        h.expect(without != with_tahoma, "the digits have Tahoma's sizes without Tahoma")
        s.screenshot(h.MAIN_CAPTION, "e2e-no-tahoma.png")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 60))
