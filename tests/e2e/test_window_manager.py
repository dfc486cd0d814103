#!/usr/bin/python3
# End to end under a real window manager from Debian (openbox, or the one KOLVARON_E2E_WM names:
# xfwm4) on the private Xvfb: the message boxes belong to the calculator window. The input message, the no-printer message and the
# quit question each open centred over the calculator (moved away from the middle of the
# screen first), hold the keyboard focus, keep real clicks and keys from the calculator, and
# give the focus back to it when they close. A box that is minimised takes the calculator with
# it, so the program is never left blocked with nothing on the screen; restoring the calculator
# brings the box back. Widened near the screen's right edge, the calculator stays on the
# screen. Screenshots e2e-<wm>-message.png, -widened.png and -quit.png (whole screen).
import os
import re
import time

import harness as h

SCREEN = (1280, 1024)
QUIT_CAPTION = "Beenden ?"


def centre(geometry):
    x, y, w, h_ = geometry
    return (x + w / 2, y + h_ / 2)


def viewable(s, xid):
    out = s.run(["/usr/bin/xwininfo", "-id", str(xid)], check=False).stdout
    return re.search(r"Map State:\s*IsViewable", out) is not None


def focused_xid(s):
    out = s.run(["/usr/bin/xdotool", "getwindowfocus"], check=False).stdout.strip()
    return int(out) if out.isdigit() else None


def wait_focus(s, xid, what, timeout=10):
    h.wait_until(lambda: focused_xid(s) == int(xid), timeout, 0.05, f"the keyboard focus on {what}")


def over(box, main):
    """The box's centre lies on the calculator, about in its middle. (A window manager centres
    the frames; borders and title bars differ between the two, hence the slack.)"""
    (bx, by), (mx, my) = centre(box), centre(main)
    x, y, w, h_ = main
    return abs(bx - mx) <= 8 and abs(by - my) <= 40 and x <= bx <= x + w and y <= by <= y + h_


def open_box(s, main, caption, click):
    """Clicks, waits for the box, checks where it stands and that it has the focus."""
    click()
    s.window(caption)
    box = s.xid(caption)
    h.wait_until(lambda: over(s.x_geometry(box), s.x_geometry(main)), 10, 0.05,
                 f"box {caption!r} over the calculator "
                 f"(box {s.x_geometry(box)}, calculator {s.x_geometry(main)})")
    wait_focus(s, box, f"box {caption!r}")
    return box


def expect_modal(s, form, box, caption):
    """A real click into tfBehälter and a typed digit must not reach the calculator."""
    s.click(form.box("tfBehälter"))
    s.run(["/usr/bin/xdotool", "type", "--delay", "30", "5"])
    h.expect_equal(h.text_of(form.box("tfBehälter")), "", f"tfBehälter while {caption!r} is open")
    s.window(caption, timeout=2)
    wait_focus(s, box, f"box {caption!r} after the click on the calculator")


def close_box(s, main, caption, key, focused_control):
    s.run(["/usr/bin/xdotool", "key", key])  # to whatever has the focus: the box
    s.window_gone(caption)
    wait_focus(s, main, f"the calculator after {caption!r} closed")
    h.wait_until(lambda: h.is_focused(focused_control), 5, 0.05,
                 f"{h.describe(focused_control)} focused again")


def allowed_actions(s, xid):
    """What the window manager lets a user do with the window (_NET_WM_ALLOWED_ACTIONS), or
    None when it does not say."""
    out = s.run(["/usr/bin/xprop", "-id", str(xid), "_NET_WM_ALLOWED_ACTIONS"],
                check=False).stdout
    return set(re.findall(r"_NET_WM_ACTION_\w+", out)) if "=" in out else None


def expect_minimised_together(s, main, box):
    # A window manager that heeds the box's hints offers the user no way to minimise it (a
    # request sent behind its back proves nothing then: xfwm4 may follow it at one time and
    # not at another). One that offers it anyway may minimise the box only together with the
    # calculator, and must bring both back together.
    actions = allowed_actions(s, box)
    if actions is not None and "_NET_WM_ACTION_MINIMIZE" not in actions:
        s._log(f"the window manager offers no minimise for the box: {sorted(actions)}")
        return
    s.run(["/usr/bin/xdotool", "windowminimize", str(box)])
    try:
        h.wait_until(lambda: not viewable(s, box), 5, 0.05, "the box to be minimised")
    except h.E2EFailure:
        s._log("the window manager kept the box on the screen")
        return
    h.wait_until(lambda: not viewable(s, main), 5, 0.05,
                 "the calculator to be minimised with its box (else it stays blocked, with "
                 "nothing on the screen that says why)")
    s.run(["/usr/bin/xdotool", "windowactivate", "--sync", str(main)])
    h.wait_until(lambda: viewable(s, main) and viewable(s, box), 10, 0.05,
                 "calculator and box back on the screen")
    wait_focus(s, box, "the box after restoring the calculator")


def frame_extents(s, xid):
    """(left, right, top, bottom) of the window manager's frame around the window."""
    out = s.run(["/usr/bin/xprop", "-id", str(xid), "_NET_FRAME_EXTENTS"], check=False).stdout
    found = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
    return tuple(int(n) for n in found) if len(found) == 4 else (0, 0, 0, 0)


def frame(s, xid):
    """The frame's left, top, right and bottom edges on the screen."""
    x, y, w, h_ = s.x_geometry(xid)
    left, right, top, bottom = frame_extents(s, xid)
    return (x - left, y - top, x + w + right, y + h_ + bottom)


def place_frame(s, xid, right_edge, top):
    """Moves the window so that its frame's right edge is at right_edge. Window managers differ
    in whether a move places the frame or the window inside it: corrected once if needed."""
    target = None
    for _ in range(2):
        left_now = frame(s, xid)[0]
        width = frame(s, xid)[2] - left_now
        x, y, _, _ = s.x_geometry(xid)
        shift = right_edge - width - left_now
        target = (x + shift - frame_extents(s, xid)[0], y)
        s.run(["/usr/bin/xdotool", "windowmove", "--sync", str(xid), str(x + shift), str(top)],
              check=False)
        try:
            h.wait_until(lambda: frame(s, xid)[2] == right_edge, 3, 0.05, "the move")
            return
        except h.E2EFailure:
            continue
    raise h.E2EFailure(f"could not put the frame's right edge at {right_edge}: {frame(s, xid)}, "
                       f"last aim {target}")


def widen(s, form, main):
    """Calculates and widens; returns the frame once the window manager has followed."""
    compact = frame(s, main)
    form.calculate()
    form.click_button("&Auswertung der Berechung")
    form.wait_width(h.WIDE_WIDTH)
    h.wait_until(lambda: frame(s, main)[2] - frame(s, main)[0] > compact[2] - compact[0], 5,
                 0.05, "the frame to widen")
    # A move the program asks for may follow the resize a moment later.
    time.sleep(0.5)
    return frame(s, main)


def check_widening_stays_on_screen(s, form, main):
    """Widened with room to the right, the window keeps its left edge; widened 30 px from the
    screen's right edge, it moves left just as far as its frame needs to stay on the screen."""
    before = frame(s, main)
    after = widen(s, form, main)
    h.expect_equal(after[:2], before[:2], "the frame's top left corner after widening with room")
    form.click_button("&Löschen")
    form.wait_width(h.COMPACT_WIDTH)

    place_frame(s, main, SCREEN[0] - 30, before[1])
    compact = frame(s, main)
    wide = widen(s, form, main)
    s._log(f"widened near the right edge: frame {compact} -> {wide}")
    h.expect(wide[2] <= SCREEN[0], f"the widened frame ends at x={wide[2]}, beyond the screen's "
                                   f"{SCREEN[0]} px")
    h.expect(wide[2] >= SCREEN[0] - 2, f"the widened frame moved further left than needed "
                                       f"(right edge at {wide[2]})")
    h.expect_equal(wide[1], compact[1], "the frame's top after widening")
    form.click_button("&Löschen")
    form.wait_width(h.COMPACT_WIDTH)
    time.sleep(0.3)
    h.expect_equal(frame(s, main)[:2], wide[:2], "the compact frame's top left corner")
    screenshot(s, f"e2e-{s.wm}-widened.png")


def screenshot(s, name):
    folder = s.screenshots or s._dir("shots")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    s.run(["/usr/bin/import", "-window", "root", path])
    s._log(f"screenshot {path}")


def test(app):
    wm = os.environ.get("KOLVARON_E2E_WM", "openbox")
    with h.Session(app, name=f"window-manager-{wm}", start_app=False) as s:
        s.start_window_manager(wm)
        s.start_app()
        form = h.Form1(s)
        main = s.xid(h.MAIN_CAPTION)
        # Away from the middle of the screen, where a box without an owner opens anyway.
        s.run(["/usr/bin/xdotool", "windowmove", "--sync", main, "150", "80"])
        h.wait_until(lambda: centre(s.x_geometry(main))[0] < SCREEN[0] / 2 - 200, 10, 0.05,
                     "the calculator moved to the left")
        s.run(["/usr/bin/xdotool", "windowactivate", "--sync", main])
        wait_focus(s, main, "the calculator")

        # The input check's message, with the four boxes empty.
        box = open_box(s, main, "Kolvaron", lambda: form.click_button("&Berechnen"))
        _, text = form.message()
        h.expect(text.startswith("Bitte noch das Volumen"), f"unexpected message {text!r}")
        screenshot(s, f"e2e-{wm}-message.png")
        expect_modal(s, form, box, "Kolvaron")
        expect_minimised_together(s, main, box)
        close_box(s, main, "Kolvaron", "Return", form.box("tfBehälter"))

        # No spooler in this session: printing says so.
        open_box(s, main, "Kolvaron", lambda: form.click_button("&Drucken"))
        _, text = form.message()
        h.expect("Drucker" in text, f"the message does not mention the printer: {text!r}")
        close_box(s, main, "Kolvaron", "Return", form.button("&Drucken"))

        s.wm = wm
        check_widening_stays_on_screen(s, form, main)

        # The quit question; Escape answers No.
        box = open_box(s, main, QUIT_CAPTION, lambda: form.click_button("&Ende"))
        screenshot(s, f"e2e-{wm}-quit.png")
        expect_modal(s, form, box, QUIT_CAPTION)
        close_box(s, main, QUIT_CAPTION, "Escape", form.button("&Ende"))
        h.expect(s.app.poll() is None, "the program ended after No")

        open_box(s, main, QUIT_CAPTION, lambda: form.click_button("&Ende"))
        s.run(["/usr/bin/xdotool", "key", "Return"])
        h.expect_equal(s.wait_app_exit(10), 0, "exit status after Ja")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 120))
