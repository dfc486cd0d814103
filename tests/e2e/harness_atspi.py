# End-to-end harness, reading the program through the accessibility bus: the session's D-Bus and
# AT-SPI bus, its windows on that bus, and free helpers that work on any accessible.

import os
import re

from harness_processes import MAIN_CAPTION, E2EFailure, wait_until


class AccessibilityBus:
    """The session's D-Bus and accessibility bus and the program's windows on it; mixed into
    Session."""

    def _start_dbus(self):
        address = f"unix:path={self.tmp}/session-bus"
        read_fd, write_fd = os.pipe()
        self._spawn("dbus", ["/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                             f"--address={address}", f"--print-address={write_fd}"],
                    pass_fds=(write_fd,))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            printed = f.readline().strip()
        if not printed:
            raise E2EFailure("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = printed

    def _start_a11y_bus(self):
        # Asking for the address starts at-spi-bus-launcher by D-Bus activation.
        out = self.run(["/usr/bin/dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                        "/org/a11y/bus", "org.a11y.Bus.GetAddress"], timeout=20).stdout
        match = re.search(r'string "([^"]+)"', out)
        if not match:
            raise E2EFailure(f"no accessibility bus address in {out!r}")
        self.a11y_address = match.group(1)
        # pyatspi connects on import, from this process's environment.
        for key in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR", "HOME",
                    "GSETTINGS_BACKEND"):
            os.environ[key] = self.env[key]
        os.environ["AT_SPI_BUS_ADDRESS"] = self.a11y_address

    def atspi_app(self, timeout=20):
        import pyatspi

        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                child = desktop.getChildAtIndex(i)
                try:
                    if child is not None and child.get_process_id() == self.app_pid:
                        return child
                except Exception:
                    continue
            return None

        if self._atspi_app is None:
            self._atspi_app = wait_until(find, timeout, 0.1, "the program on the a11y bus")
        return self._atspi_app

    def windows(self):
        app = self.atspi_app()
        return [app.getChildAtIndex(i) for i in range(app.childCount)]

    def window(self, caption, timeout=10):
        """The top-level window (frame, filler or alert) with this caption, once it shows."""

        def find():
            for w in self.windows():
                if w is not None and w.name == caption and is_showing(w):
                    return w
            return None

        return wait_until(find, timeout, 0.05, f"window {caption!r}")

    def main_window(self, timeout=20):
        return self.window(MAIN_CAPTION, timeout)

    def window_gone(self, caption, timeout=10):
        wait_until(lambda: not any(w is not None and w.name == caption and is_showing(w)
                                   for w in self.windows()),
                   timeout, 0.05, f"window {caption!r} to close")

    def press(self, acc):
        """The AT-SPI "Press" action: ignores modality, so use it only where none is open."""
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i).lower() in ("press", "click"):
                action.doAction(i)
                return
        raise E2EFailure(f"{describe(acc)} offers no press action")


# ----- AT-SPI helpers (free functions: they work on any accessible) -------------------------------

def role_name(acc):
    return acc.getRoleName()


def is_showing(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def is_enabled(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_ENABLED)


def is_focused(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_FOCUSED)


def extents(acc):
    import pyatspi
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def describe(acc):
    try:
        return f"<{role_name(acc)} {acc.name!r} at {extents(acc)}>"
    except Exception:
        return "<vanished accessible>"


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find_all(root, role=None, name=None, description=None, predicate=None):
    found = []
    for acc in walk(root):
        try:
            if role is not None and role_name(acc) != role:
                continue
            if name is not None and acc.name != name:
                continue
            if description is not None and acc.description != description:
                continue
            if predicate is not None and not predicate(acc):
                continue
        except Exception:
            continue
        found.append(acc)
    return found


def find(root, role=None, name=None, description=None, predicate=None, timeout=5):
    """Exactly one match, waited for; fails loudly on none or several."""
    what = f"role={role!r} name={name!r} description={description!r}"

    def once():
        hits = find_all(root, role, name, description, predicate)
        if len(hits) > 1:
            raise E2EFailure(f"{len(hits)} controls match {what}: "
                             + ", ".join(describe(h) for h in hits))
        return hits[0] if hits else None

    return wait_until(once, timeout, 0.05, what)


def button(window, caption):
    """A push button by its caption; Qt exposes it without the access-key ampersand."""
    return find(window, role="push button", name=caption.replace("&", ""))


def text_of(acc):
    """The shown text of a label or box: its text interface when it has one, else its name."""
    try:
        text = acc.queryText()
        return text.getText(0, -1)
    except NotImplementedError:
        return acc.name
    except Exception:
        return acc.name


def set_text_boxes(session, texts):
    """Types the inputs with Enter after each, starting where the focus is (tfBehälter)."""
    for text in texts:
        if text:
            session.type_text(text)
        session.key("Return")


def message_text(alert):
    """The text of a message box: the labels inside the alert, joined."""
    parts = [text_of(a) for a in find_all(alert, role="label")]
    return "\n".join(p for p in parts if p)


def expect(condition, message):
    if not condition:
        raise E2EFailure(message)


def expect_equal(actual, expected, what):
    if actual != expected:
        raise E2EFailure(f"{what}: expected {expected!r}, got {actual!r}")
