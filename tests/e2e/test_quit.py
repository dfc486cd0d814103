#!/usr/bin/python3
# End to end: "Ende" asks first. "Nein" leaves everything as it was; "Ja" closes the information
# windows and the calculator and the process ends with status 0. Screenshots of both info windows.
import harness as h

QUIT_CAPTION = "Beenden ?"


def answer(s, form, caption_of_button):
    alert, text = form.message(QUIT_CAPTION)
    h.expect_equal(text, "Wirklich beenden ?", "quit question")
    s.click(h.button(alert, caption_of_button))


def test(app):
    with h.Session(app, name="quit") as s:
        form = h.Form1(s)
        form.enter_inputs(["1000", "200", "8", "7"])
        form.click_button("&Berechnen")
        h.wait_until(lambda: form.value("Menge") == "200", 5, what="the results")
        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        form.click_button("&Impressum")
        s.window(h.FORM2_CAPTION)
        s.run(["/usr/bin/xdotool", "windowmove", "--sync", s.xid(h.FORM2_CAPTION), "560", "0"])
        form.click_button("Info &Tavelo")
        s.window(h.FORM3_CAPTION)
        s.run(["/usr/bin/xdotool", "windowmove", "--sync", s.xid(h.FORM3_CAPTION), "560", "300"])
        # Two presses give one window.
        form.click_button("&Impressum")
        h.expect_equal(sum(1 for w in s.windows() if w is not None and w.name == h.FORM2_CAPTION
                           and h.is_showing(w)), 1, "imprint windows after two presses")
        for caption in (h.FORM2_CAPTION, h.FORM3_CAPTION):
            h.expect_equal(s.x_names(s.xid(caption)), (caption, caption), f"X names of {caption!r}")
        s.screenshot(h.FORM2_CAPTION, "e2e-impressum.png")
        s.screenshot(h.FORM3_CAPTION, "e2e-info.png")
        before = (form.box_texts(), form.values(), form.width())

        form.click_button("&Ende")
        answer(s, form, "Nein")
        s.window_gone(QUIT_CAPTION)
        h.expect_equal((form.box_texts(), form.values(), form.width()), before,
                       "inputs, results and width after Nein")
        for caption in (h.MAIN_CAPTION, h.FORM2_CAPTION, h.FORM3_CAPTION):
            s.window(caption, timeout=2)
        h.expect(s.app.poll() is None, "the program ended after Nein")

        s.focus_window(h.MAIN_CAPTION)
        form.click_button("&Ende")
        answer(s, form, "Ja")
        status = s.wait_app_exit(10)
        h.expect_equal(status, 0, "exit status after Ja")
        left = s.run(["/usr/bin/xdotool", "search", "--pid", str(s.app.pid), "--name", "."],
                     check=False).stdout.split()
        h.expect_equal(left, [], "windows of the program after it ended")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 90))
