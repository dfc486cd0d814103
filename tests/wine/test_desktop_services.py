#!/usr/bin/python3
# Kolvaron.exe's desktop services under Wine, the way Windows provides them:
# - printing through the Windows print system to the default printer, which Wine takes from the
#   private CUPS (its CUPS-PDF queue): one complete one-page PDF per press, showing the window at
#   its size;
# - a link through the Windows shell: the address Wine hands to the desktop arrives byte for
#   byte at the capture script that stands in for the browser;
# - no printer, and no browser registered for web addresses: the same German messages in the
#   same boxes as the Linux program shows.
import os
import subprocess

import compare
import winetools as w
from winetools import h
import test_print as printing  # noqa: E402 (found through winetools' path)
import test_window_like_linux as window

AKTION = "/AktuelleAktion/Aktion.pdf"


def same_message(linux, windows, what):
    h.expect_equal(windows.width, linux.width, f"width of the {what} box")
    a, b = window.message_band(linux, windows)
    n = compare.shifted_differing(a, b, reach=2)
    h.expect(n <= window.tolerance(a), f"the {what} box differs from Linux's in {n} px")
    print(f"{what}: the Windows box matches the Linux one ({n} px differ)")


def press(s, xid, keys):
    s.run(["/usr/bin/xdotool", "windowfocus", "--sync", str(xid), "key", keys])


def linux_messages():
    """The Linux program's boxes for a missing printer and a missing browser."""
    with h.Session(w.need(w.LINUX_GUI, "the Linux kolvaron"), name="linux-services") as s:
        bin_dir = s._dir("empty-bin")
        s.app_env = {"PATH": bin_dir, "BROWSER": None}
        s.stop_app()
        s.start_app()
        xid = s.xid(h.MAIN_CAPTION, 30)
        press(s, xid, "alt+d")
        printer = window.shot(s, "Kolvaron", "linux-no-printer.png")
        press(s, s.xid("Kolvaron"), "Return")
        window.wait_gone(s, "Kolvaron")
        press(s, xid, "alt+k")
        browser = window.shot(s, "Kolvaron", "linux-no-browser.png")
        form = h.Form1(s)
        _, text = form.message()
        h.expect(AKTION in text, f"the Linux message names no address: {text!r}")
    return printer, browser


def printing_and_links():
    with w.WineSession(w.need(w.WINDOWS_GUI, "Kolvaron.exe"), name="wine-print",
                                  cups=True) as s:
        xid = s.xid(h.MAIN_CAPTION, 90)
        for press_number in (1, 2):
            press(s, xid, "alt+d")
            h.wait_until(lambda: len(s.pdfs()) >= press_number and not s.jobs_pending(), 60,
                         0.2, f"PDF number {press_number}")
        pdfs = s.pdfs()
        h.expect_equal(len(pdfs), 2, "PDFs after two presses")
        for page in pdfs:
            h.expect_equal(printing.pdf_pages(page), 1, f"pages of {os.path.basename(page)}")
        # Wine's PostScript printer driver draws no synthetic bold, and the test prefix has only
        # Tahoma's regular face: bold captions come out regular on paper (a real Windows prints
        # them in Tahoma Bold). Hence a wider margin than on Linux, which still catches a page
        # that is not the window, is cut or is scaled.
        printing.check_layout(s, "wine-compact", pdfs[-1], (h.COMPACT_WIDTH, h.WINDOW_HEIGHT),
                              mean_limit=10, off_limit=0.06)
        ppis = printing.image_ppis(pdfs[-1])
        s._log(f"printed page: pictures at {sorted(set(ppis))} ppi, "
               f"fonts {printing.embedded_fonts(pdfs[-1])}")

        press(s, xid, "alt+k")
        opened = s.wait_opened(1, 30)
        h.expect_equal(opened, [s.base + AKTION], "the address handed to the browser")


def missing_printer_and_browser(linux_printer, linux_browser):
    with w.WineSession(w.need(w.WINDOWS_GUI, "Kolvaron.exe"), name="wine-nothing",
                                  start_app=False) as s:
        # No browser registered for web addresses, as on a Windows without one.
        for scheme in ("http", "https"):
            w.run_windows(["reg", "delete", f"HKCR\\{scheme}", "/f"], s.prefix, timeout=60)
        w.end_wine(s.prefix, s.env)
        s.start_app()
        xid = s.xid(h.MAIN_CAPTION, 90)
        press(s, xid, "alt+d")
        same_message(linux_printer, window.shot(s, "Kolvaron", "wine-no-printer.png"),
                     "no-printer")
        press(s, s.xid("Kolvaron"), "Return")
        window.wait_gone(s, "Kolvaron")
        press(s, xid, "alt+k")
        same_message(linux_browser, window.shot(s, "Kolvaron", "wine-no-browser.png"),
                     "no-browser")
        h.expect_equal(s.opened_urls(), [], "addresses that reached a browser")
        press(s, s.xid("Kolvaron"), "Return")
        window.wait_gone(s, "Kolvaron")
        h.expect(s.app.poll() is None, "the program ended")


def test():
    printing_and_links()
    missing_printer_and_browser(*linux_messages())


if __name__ == "__main__":
    raise SystemExit(h.main_guard(lambda _exe: test(), 280))
