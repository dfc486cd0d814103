#!/usr/bin/python3
# End to end: the messages a user meets when the inputs are incomplete, and the overflow warning
# that resets the window; each box is modal and closes with Return.
import harness as h

EMPTY_VOLUME = "Bitte noch das Volumen Ihres Kühlschmierstoffbehälters eingeben!"
OVERFLOW = ("Überlaufgefahr! Das Behältervolumen ist für Ihre gewünschte Nachfüllmenge zu gering! "
            "Bitte korrigieren Sie Ihre Eingabe")


def empty_inputs(s, form):
    form.click_button("&Berechnen")
    alert, text = form.message()
    h.expect_equal(text, EMPTY_VOLUME, "message for empty inputs")
    h.expect_equal(h.role_name(alert), "alert", "role of the message box")
    # The box is modal: a real click on the main window must not reach "Löschen" meanwhile.
    s.click(form.button("&Impressum"))
    h.expect(not any(w.name == h.FORM2_CAPTION for w in s.windows() if w is not None),
             "a click went through the modal message to the main window")
    form.close_message()
    h.wait_until(lambda: form.focused_box() == "tfBehälter", 3, what="focus back in tfBehälter")
    h.expect(not h.is_enabled(form.button("&Auswertung der Berechung")),
             "the evaluation button is enabled after a failed check")
    h.expect_equal(set(form.values().values()), {""}, "results after a failed check")


def overflow(s, form):
    form.enter_inputs(["100", "150", "8", "7"])
    form.click_button("&Berechnen")
    alert, text = form.message()
    h.expect_equal(text, OVERFLOW, "overflow warning")
    # The warning stands over a window that has already been reset.
    h.expect_equal(form.box_texts(), ["", "", "", ""], "inputs while the warning is open")
    form.close_message()
    h.expect_equal(form.box_texts(), ["", "", "", ""], "inputs after the overflow")
    h.expect_equal(set(form.values().values()), {""}, "results after the overflow")
    h.expect(not h.is_enabled(form.button("&Auswertung der Berechung")),
             "the evaluation button is enabled after an overflow")
    h.expect_equal(form.width(), h.COMPACT_WIDTH, "width after the overflow")
    h.wait_until(lambda: form.focused_box() == "tfBehälter", 3, what="focus in tfBehälter")


def test(app):
    with h.Session(app, name="input-check") as s:
        form = h.Form1(s)
        empty_inputs(s, form)
        overflow(s, form)


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 90))
