#!/usr/bin/python3
# Kolvaron.exe under Wine shows what the Linux program shows. Both are driven by the same real
# key presses on a private Xvfb: the calculation 1000 / 200 / 8 / 7 in the compact and the wide
# window, a failed input check and an overflow. The Linux program's results are read through the
# accessibility bus; Wine has no such bridge, so the Windows program's screen is compared with
# the Linux program's, control by control. To show the comparison can see a wrong number, the
# Windows results are also compared with the Linux window showing another calculation's results,
# and must differ there.
import os
import time

import compare
import winetools as w
from winetools import h

STEPS_TIMEOUT = 30


def click_at(s, xid, x, y):
    s.run(["/usr/bin/xdotool", "mousemove", "--window", str(xid), str(x), str(y), "click", "1"])


def shot(s, caption, name, previous=None, timeout=STEPS_TIMEOUT):
    """A screenshot once the window has stopped changing (and differs from previous, if given)."""
    path = os.path.join(s.screenshots or s._dir("shots"), name)
    last = None
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        s.run(["/usr/bin/import", "-window", str(s.xid(caption, timeout)), path])
        now = compare.Grey.load(path).pixels
        if now == last and (previous is None or now != previous.pixels):
            return compare.Grey.load(path)
        last = now
        time.sleep(0.25)
    raise h.E2EFailure(f"{name}: the window did not settle within {timeout} s")


def type_calculation(s, xid, texts):
    """Into tfBehälter by a click, then each input with Return, as a user types it. Return in
    the last box moves to "Berechnen", and Return there calculates."""
    x, y, wd, ht = (h.px(v) for v in h.FORM1_BOXES["tfBehälter"])
    click_at(s, xid, x + wd // 2, y + ht // 2)
    for text in texts:
        s.run(["/usr/bin/xdotool", "type", "--delay", "20", text])
        s.run(["/usr/bin/xdotool", "key", "Return"])
    s.run(["/usr/bin/xdotool", "key", "Return"])


def drive(s, shots, first_inputs=("1000", "200", "8", "7")):
    """The same key presses for both programs; returns the screenshots by name."""
    caption = h.MAIN_CAPTION
    xid = s.xid(caption, 60)
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid)])
    shots["start"] = shot(s, caption, f"{s.name}-start.png")
    type_calculation(s, xid, first_inputs)
    shots["compact"] = shot(s, caption, f"{s.name}-compact.png", shots["start"])
    s.run(["/usr/bin/xdotool", "key", "Return"])  # the focus is on "Auswertung der Berechung"
    h.wait_until(lambda: s.x_geometry(s.xid(caption))[2] == h.WIDE_WIDTH, 10,
                 what="the wide window")
    shots["wide"] = shot(s, caption, f"{s.name}-wide.png")
    s.run(["/usr/bin/xdotool", "key", "Return"])  # "Löschen" has the focus now
    h.wait_until(lambda: s.x_geometry(s.xid(caption))[2] == h.COMPACT_WIDTH, 10,
                 what="the compact window after Löschen")
    # Berechnen with nothing typed: the input check's message.
    s.run(["/usr/bin/xdotool", "key", "alt+b"])
    shots["message-empty"] = shot(s, "Kolvaron", f"{s.name}-message-empty.png")
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(s.xid("Kolvaron"))])
    s.run(["/usr/bin/xdotool", "key", "Return"])
    wait_gone(s, "Kolvaron")
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid)])
    # An overflow: the warning, over a window that has already been reset.
    type_calculation(s, xid, ("100", "150", "8", "7"))
    shots["message-overflow"] = shot(s, "Kolvaron", f"{s.name}-message-overflow.png")
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(s.xid("Kolvaron"))])
    s.run(["/usr/bin/xdotool", "key", "Return"])
    wait_gone(s, "Kolvaron")
    shots["after-overflow"] = shot(s, caption, f"{s.name}-after-overflow.png")
    # The two information windows, then "Ende" and "Ja": the program ends with status 0.
    for keys, other, name in (("alt+i", h.FORM2_CAPTION, "imprint"),
                              ("alt+t", h.FORM3_CAPTION, "device")):
        s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid), "key", keys])
        shots[name] = shot(s, other, f"{s.name}-{name}.png")
        # "Schließen" has the focus: Return closes the window again.
        s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(s.xid(other)), "key", "Return"])
        wait_gone(s, other)
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid), "key", "alt+e"])
    shots["quit"] = shot(s, "Beenden ?", f"{s.name}-quit.png")
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(s.xid("Beenden ?")), "key", "alt+j"])
    h.wait_until(lambda: s.app.poll() is not None, 20, 0.1, what="the program to end after Ja")
    h.expect_equal(s.app.returncode, 0, f"{s.name}: exit status after Ende and Ja")
    return xid


def wait_gone(s, caption):
    h.wait_until(lambda: w.find_x_window(s, caption) is None, 10, 0.1, f"{caption!r} to close")


def controls_of(form_window, origin):
    """Every control of the Linux window with its box relative to the window."""
    found = []
    for acc in h.walk(form_window):
        try:
            role = h.role_name(acc)
            if role not in h.CONTROL_ROLES or acc is form_window:
                continue
            x, y, wd, ht = h.extents(acc)
        except Exception:
            continue
        if wd > 0 and ht > 0:
            found.append((f"{role} {acc.name!r}", (x - origin[0], y - origin[1], wd, ht)))
    return found


EXPECTED = {"Konzentration": "12", "Menge": "200", "Wasser": "176", "Konzentrat": "24",
            "Dauer": "12,5"}


def wide(form, texts, menge):
    """A calculation in the Linux window, then its evaluation in the wide layout."""
    form.calculate(texts, (("Menge", menge),))
    form.click_button("&Auswertung der Berechung")
    form.wait_width(h.WIDE_WIDTH)


def linux_reference():
    shots = {}
    with h.Session(w.need(w.LINUX_GUI, "the Linux kolvaron"), name="linux") as s:
        s.screenshots = w.SCREENSHOTS or None
        form = h.Form1(s)
        # The reference must itself be right: read the Linux results and the controls' boxes.
        wide(form, ("1000", "200", "8", "7"), "200")
        h.expect_equal(form.values(), EXPECTED, "Linux results")
        origin = s.x_geometry(s.xid(h.MAIN_CAPTION))[:2]
        controls = controls_of(form.win, origin)
        # Another calculation's results in the same window, for the sensitivity check.
        form.click_button("&Löschen")
        form.wait_width(h.COMPACT_WIDTH)
        wide(form, ("1000", "250", "9", "7"), "250")
        other = form.values()
        shots["wide-other"] = shot(s, h.MAIN_CAPTION, "linux-wide-other.png")
        # Then the same key presses as for the Windows program, in a fresh start.
        s.stop_app()
        s.start_app()
        drive(s, shots)
    return shots, controls, other


def windows_run():
    shots = {}
    with w.WineSession(w.need(w.WINDOWS_GUI, "Kolvaron.exe"), name="wine") as s:
        xid = s.xid(h.MAIN_CAPTION, 90)
        h.expect_equal(s.x_geometry(xid)[2:], (h.COMPACT_WIDTH, h.WINDOW_HEIGHT),
                       "size of the calculator window under Wine")
        drive(s, shots)
    return shots


def message_band(a, b):
    """A message box is the platform's own (Windows puts its buttons on a band of their own):
    what must match is the message at its top, over the width both boxes have."""
    band, width = min(a.height, b.height) - 36, min(a.width, b.width)
    return a.crop(0, 0, width, band), b.crop(0, 0, width, band)


def tolerance(region):
    """Clearly differing pixels allowed in a region: a few, and a few per cent of its ink."""
    return 4 + region.ink() // 25


def test():
    reference, controls, other = linux_reference()
    windows = windows_run()
    failures = []
    report = []
    for state, layout_width in (("start", h.COMPACT_WIDTH), ("compact", h.COMPACT_WIDTH),
                                ("wide", h.WIDE_WIDTH), ("after-overflow", h.COMPACT_WIDTH)):
        a, b = reference[state], windows[state]
        if (a.width, a.height) != (b.width, b.height):
            failures.append(f"{state}: Linux {a.width}x{a.height}, Windows {b.width}x{b.height}")
            continue
        for name, (x, y, wd, ht) in controls:
            if x < 0 or y < 0 or x + wd > a.width or y + ht > a.height:
                continue  # outside the compact window
            # Buttons and text boxes are drawn by each platform's own style (frame, focus and
            # hover marks differ, as they should): compare what is inside their frames.
            inset = 5 if name.startswith("push button") else 3 if name.startswith("text") else 0
            x, y, wd, ht = x + inset, y + inset, wd - 2 * inset, ht - 2 * inset
            ra, rb = a.crop(x, y, wd, ht), b.crop(x, y, wd, ht)
            n = compare.shifted_differing(ra, rb)
            report.append((n, state, name))
            if n > tolerance(ra):
                failures.append(f"{state}: {name} at {(x, y, wd, ht)} differs in {n} pixels "
                                f"(allowed {tolerance(ra)})")
    for state in ("imprint", "device"):
        a, b = reference[state], windows[state]
        if (a.width, a.height) != (b.width, b.height):
            failures.append(f"{state}: Linux {a.width}x{a.height}, Windows {b.width}x{b.height}")
            continue
        n = compare.shifted_differing(a, b)
        report.append((n, state, "whole window"))
        if n > tolerance(a):
            failures.append(f"{state}: the window differs in {n} pixels")
    for state in ("message-empty", "message-overflow", "quit"):
        # The box itself is the platform's (Windows puts the button on a band of its own): the
        # same width, and the same message in the same place at its top.
        # Linux's style puts icons on the question's buttons, which makes that box wider.
        a, b = reference[state], windows[state]
        if a.width != b.width and state != "quit":
            failures.append(f"{state}: Linux {a.width} px wide, Windows {b.width} px")
            continue
        a, b = message_band(a, b)
        n = compare.shifted_differing(a, b, reach=2)
        report.append((n, state, "whole box"))
        if n > tolerance(a):
            failures.append(f"{state}: the message box differs in {n} pixels")

    # The check can see a wrong number: the same boxes showing other values differ clearly.
    changed = [name for name, value in other.items() if value != EXPECTED[name]]
    h.expect(len(changed) == 5, f"the other calculation changed only {changed}")
    for name in changed:
        x, y, wd, ht = (h.px(v) for v in h.FORM1_VALUES[name])
        region = reference["wide-other"].crop(x, y, wd, ht)
        n = compare.shifted_differing(windows["wide"].crop(x, y, wd, ht), region)
        report.append((n, "wide vs other", name))
        if n <= tolerance(region):
            failures.append(f"{name}: {other[name]!r} and the Windows value look alike ({n} px)")

    for n, state, name in sorted(report, reverse=True)[:8]:
        print(f"  {n:5d} px differ: {state}: {name}")
    captions = [n for n, state, name in report if name.startswith(("label", "text"))]
    print(f"{len(report)} regions compared; of {len(captions)} captions, value labels and text "
          f"boxes {captions.count(0)} are identical, the others differ in at most "
          f"{max(captions)} px")
    if failures:
        raise h.E2EFailure("the Windows program does not show what the Linux one shows:\n  "
                           + "\n  ".join(failures))


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 280))
