# End-to-end harness, the program's windows as page objects: where the layout puts each control,
# and the calculator window's boxes, values, buttons and messages.

from harness_atspi import (
    button,
    expect,
    extents,
    find,
    is_enabled,
    is_focused,
    message_text,
    role_name,
    set_text_boxes,
    text_of,
)
from harness_processes import MAIN_CAPTION, px, wait_until

# ----- the program's windows, located by their designed positions (twips) ---------------------
# Qt 6.4 exposes neither object names nor accessible ids over AT-SPI, so controls are found by
# role and by where the layout puts them inside their window.

FORM1_BOXES = {  # name: (left, top, width, height)
    "tfBehälter": (240, 1680, 3855, 285),
    "tfNachfüllmenge": (240, 2280, 3855, 285),
    "tfSollkonzentration": (240, 2880, 3855, 285),
    "tfIstkonzentration": (240, 3480, 3855, 285),
}
FORM1_VALUES = {
    "Konzentration": (2400, 4680, 1695, 255),
    "Menge": (2400, 5040, 1695, 255),
    "Wasser": (6360, 1920, 975, 255),
    "Konzentrat": (6360, 2520, 975, 255),
    "Dauer": (6360, 3120, 975, 255),
}
FORM1_VALUE_SPOKEN = {  # name: (the caption it is read with, its unit)
    "Konzentration": ("Mischung", "%"),
    "Menge": ("Menge", "L"),
    "Wasser": ("Benötigte Wassermenge", "L"),
    "Konzentrat": ("Benötigte Konzentratmenge", "L"),
    "Dauer": ("Durchschnittliche Anmischdauer", "min"),
}
FORM1_PICTURES = {
    "Image1 compact": (3369, 120, 1125, 1125),
    "Image1 wide": (6501, 120, 1125, 1125),
    "Image5": (240, 4680, 1200, 1200),
    "Image6": (4920, 4680, 1080, 1260),
    "Image7": (4920, 5880, 1095, 1215),
    "Image8": (4920, 7080, 1095, 1215),
}
FORM2_CAPTION = "Impressum"
FORM2_LINKS = {
    "Image4": (120, 480, 4410, 750),
    "Image1": (4680, 120, 1125, 1125),
    "Label7": (1200, 2760, 2535, 255),
}
FORM3_CAPTION = "Info - Mischgerät Tavelo"
FORM3_LINKS = {
    "Image3": (240, 0, 3000, 3480),
    "Label1": (360, 2760, 1575, 495),
    "Image1": (4680, 120, 1125, 1125),
}
COMPACT_WIDTH, WIDE_WIDTH, WINDOW_HEIGHT = px(4695), px(7800), px(8835)
CONTROL_ROLES = ("label", "image", "icon", "panel", "static", "filler", "text", "push button")


def control_at(window, box, roles=CONTROL_ROLES, tolerance=2, timeout=5):
    """The one control of these roles whose box is the designed one (left, top, width, height)."""
    left, top, width, height = box
    wx, wy, _, _ = extents(window)

    def matches(acc):
        if acc is window or role_name(acc) not in roles:
            return False
        x, y, w, h = extents(acc)
        return (abs(x - wx - px(left)) <= tolerance and abs(y - wy - px(top)) <= tolerance
                and abs(w - px(width)) <= tolerance and abs(h - px(height)) <= tolerance)

    return find(window, predicate=matches, timeout=timeout)


class Form1:
    """The calculator window as a user sees it: boxes, buttons, value labels, messages."""

    def __init__(self, session):
        self.s = session
        self.win = session.main_window()

    def box(self, name):
        return control_at(self.win, FORM1_BOXES[name], roles=("text", "entry", "password text"))

    def box_texts(self):
        return [text_of(self.box(name)) for name in FORM1_BOXES]

    def value(self, name):
        """The shown value of a result label. The program names these labels for screen readers
        as "<caption> <value> <unit>" (Qt 6.4 then hides the label's own text), so the value
        is taken from that name; a label without such a name gives its text."""
        spoken = text_of(control_at(self.win, FORM1_VALUES[name], roles=("label", "static")))
        caption, unit = FORM1_VALUE_SPOKEN[name]
        if spoken == caption:
            return ""
        if spoken.startswith(caption + " ") and spoken.endswith(" " + unit):
            return spoken[len(caption) + 1:-len(unit) - 1]
        return spoken

    def values(self):
        return {name: self.value(name) for name in FORM1_VALUES}

    def picture(self, name):
        return control_at(self.win, FORM1_PICTURES[name])

    def button(self, caption):
        return button(self.win, caption)

    def click_button(self, caption):
        target = self.button(caption)
        expect(is_enabled(target), f"button {caption!r} is disabled")
        self.s.click(target)

    def width(self):
        return self.s.x_geometry(self.s.xid(MAIN_CAPTION))[2]

    def wait_width(self, width, timeout=5):
        return wait_until(lambda: self.width() == width, timeout, 0.05, f"window width {width}")

    def enter_inputs(self, texts):
        """Types the four inputs with Enter after each, from tfBehälter on, as a user would."""
        self.s.focus_window(MAIN_CAPTION)
        self.s.click(self.box("tfBehälter"))
        set_text_boxes(self.s, texts)

    def calculate(self, texts=("1000", "200", "8", "7"), expected=(("Konzentration", "12"),
                                                                      ("Menge", "200"))):
        """Types a calculation, presses "Berechnen" and waits for the shown results."""
        self.enter_inputs(list(texts))
        self.click_button("&Berechnen")
        expected = dict(expected)
        wait_until(lambda: {name: self.value(name) for name in expected} == expected, 5, 0.05,
                   f"the results {expected}")

    def focused_box(self):
        for name in FORM1_BOXES:
            if is_focused(self.box(name)):
                return name
        return None

    def message(self, caption="Kolvaron", timeout=10):
        """Waits for the program's message box and returns (alert, its text)."""
        alert = self.s.window(caption, timeout)
        return alert, message_text(alert)

    def close_message(self, caption="Kolvaron", timeout=5):
        """Return on the box: it has the keyboard focus and OK is its default button."""
        self.s.key("Return", caption=caption)
        self.s.window_gone(caption, timeout)
        # No window manager gives the focus back after a modal box: do what one would do.
        self.s.focus_window(MAIN_CAPTION)
