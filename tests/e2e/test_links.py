#!/usr/bin/python3
# End to end: every link of the three windows, clicked with the real mouse, must hand exactly
# its address to the desktop's opener (captured here, never opened). The program sees the
# machine's own desktop entries, so that a browser installed here (Debian's chromium registers
# itself for web addresses) shows whether the capture still gets every address.
import os

import harness as h

# The system's lists of handlers, as xdg-open reads them when nothing narrows the search.
MACHINE_DATA_DIRS = ("/usr/local/share", "/usr/share")


def machine_handlers(scheme):
    """Desktop entries the machine registers for a URL scheme (its mimeinfo.cache files)."""
    found = []
    for folder in MACHINE_DATA_DIRS:
        try:
            with open(os.path.join(folder, "applications", "mimeinfo.cache"),
                      encoding="utf-8") as f:
                for line in f:
                    key, _, value = line.strip().partition("=")
                    if key == f"x-scheme-handler/{scheme}":
                        found += [entry for entry in value.split(";") if entry]
        except OSError:
            continue
    return found


def check_handler_lookup(s):
    """The lookup xdg-open makes names the capture entry, whatever the machine registers."""
    others = machine_handlers("https")
    s._log(f"the machine's own handlers for https: {others or 'none'}")
    for scheme in ("http", "https"):
        got = s.run(["xdg-mime", "query", "default", f"x-scheme-handler/{scheme}"],
                    env={"XDG_DATA_DIRS": ":".join(MACHINE_DATA_DIRS)}).stdout.strip()
        h.expect_equal(got, h.CAPTURE_ENTRY, f"the session's handler for {scheme}")


def click_and_capture(s, control, expected, opened):
    s.click(control)
    opened.append(expected)
    got = s.wait_opened(len(opened), timeout=10)
    h.expect_equal(got, opened, f"addresses after clicking {h.describe(control)}")


def park(s, caption, x, y):
    """Without a window manager every top-level opens where the program puts it; move the
    information windows beside the calculator so that clicks reach what they aim at."""
    s.run(["/usr/bin/xdotool", "windowmove", "--sync", s.xid(caption), str(x), str(y)])
    win = s.window(caption)
    h.wait_until(lambda: h.extents(win)[:2] == (x, y), 5, what=f"{caption!r} to move")
    return win


# The wide window's links, once the evaluation panel shows.
WIDE_LINKS = [("Image1 wide", ""), ("Image6", "/catalog/oelskimmer/skimmer.html"),
              ("Image7", "/catalog/oelskimmer/mikrobeluefter.html"),
              ("Image8", "/catalog/oelskimmer/pv.html")]
IMPRINT_LINKS = [("Image4", "/catalog/oelskimmer/impressum.html"), ("Image1", ""), ("Label7", "")]
DEVICE_LINKS = [("Image3", "/catalog/oelskimmer/tavelo.html"),
                ("Label1", "/catalog/oelskimmer/tavelo.html"), ("Image1", "")]


def click_wide_links(s, form, opened):
    for name, path in WIDE_LINKS:
        click_and_capture(s, form.picture(name), s.base + path, opened)
    click_and_capture(s, form.button("A&ktion"), s.base + "/AktuelleAktion/Aktion.pdf", opened)


def click_info_window_links(s, form, opened):
    """Opens both information windows beside the calculator and clicks each of their links."""
    form.click_button("&Impressum")
    imprint = park(s, h.FORM2_CAPTION, 560, 0)
    for name, path in IMPRINT_LINKS:
        click_and_capture(s, h.control_at(imprint, h.FORM2_LINKS[name]), s.base + path, opened)
    form.click_button("Info &Tavelo")
    info = park(s, h.FORM3_CAPTION, 560, 300)
    for name, path in DEVICE_LINKS:
        click_and_capture(s, h.control_at(info, h.FORM3_LINKS[name]), s.base + path, opened)


def test(app):
    machine = {"XDG_DATA_DIRS": None, "XDG_CONFIG_DIRS": None}
    with h.Session(app, name="links", app_env=machine) as s:
        check_handler_lookup(s)
        base = s.base
        form = h.Form1(s)
        opened = []
        s.run(["/usr/bin/xdotool", "windowmove", "--sync", s.xid(h.MAIN_CAPTION), "0", "0"])
        click_and_capture(s, form.picture("Image1 compact"), base, opened)
        click_and_capture(s, form.picture("Image5"), base + "/catalog/oelskimmer/tavelo.html",
                          opened)

        form.enter_inputs(["1000", "200", "8", "7"])
        form.click_button("&Berechnen")
        h.wait_until(lambda: form.value("Menge") == "200", 5, what="the results")
        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        click_wide_links(s, form, opened)
        # A click on a label that is no link opens nothing.
        s.click(h.control_at(form.win, (1560, 4680, 735, 255)))  # "Mischung"

        click_info_window_links(s, form, opened)

        # Links leave every window open, and nothing else was opened.
        for caption in (h.MAIN_CAPTION, h.FORM2_CAPTION, h.FORM3_CAPTION):
            s.window(caption, timeout=2)
        h.expect_equal(s.opened_urls(), opened, "all addresses opened")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 120))
