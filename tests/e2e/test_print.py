#!/usr/bin/python3
# End to end: "Drucken" through a private CUPS into a CUPS-PDF queue. Each press must give one
# complete one-page job, and the page must show the window at its current width.
import os
import subprocess

import harness as h

COMPACT_RATIO = 4695 / 8835
WIDE_RATIO = 7800 / 8835


def read_pgm(path):
    """Width, height and grey bytes of a binary PGM, as pdftoppm -gray writes it."""
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    h.expect_equal(fields[0], b"P5", f"PGM magic of {path}")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height]


def content_box(pgm_path, threshold=250):
    """Bounding box (left, top, right, bottom) of the page's non-white pixels."""
    width, height, pixels = read_pgm(pgm_path)
    rows = [y for y in range(height) if min(pixels[y * width:(y + 1) * width]) < threshold]
    h.expect(rows, f"{pgm_path} is blank")
    cols = [x for x in range(width) if min(pixels[x::width]) < threshold]
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1


def pdf_pages(path):
    out = subprocess.run(["/usr/bin/pdfinfo", path], capture_output=True, text=True,
                         timeout=20).stdout
    for line in out.splitlines():
        if line.startswith("Pages:"):
            return int(line.split()[1])
    return None


def print_once(s, form, before, label):
    """Presses "Drucken" and returns the one new PDF, after its job has finished."""
    form.click_button("&Drucken")
    new = h.wait_until(lambda: [p for p in s.pdfs() if p not in before], 30, 0.1,
                       f"the PDF of the {label} print")
    h.wait_until(lambda: not s.jobs_pending() and pdf_pages(new[0]) is not None, 30, 0.1,
                 f"the {label} job to finish")
    h.expect_equal(len([p for p in s.pdfs() if p not in before]), 1, f"new PDFs after {label}")
    path = new[0]
    h.expect_equal(pdf_pages(path), 1, f"pages of the {label} print")
    stem = os.path.join(s.tmp, f"page-{label}")
    subprocess.run(["/usr/bin/pdftoppm", "-r", "50", "-gray", "-singlefile", path, stem],
                   check=True, capture_output=True, timeout=30)
    left, top, right, bottom = content_box(stem + ".pgm")
    ratio = (right - left) / (bottom - top)
    s._log(f"{label}: {os.path.basename(path)} content box {(left, top, right, bottom)}, "
           f"width/height {ratio:.3f}")
    return path, ratio


def test(app):
    with h.Session(app, name="print", cups=True) as s:
        form = h.Form1(s)
        form.enter_inputs(["1000", "200", "8", "7"])
        form.click_button("&Berechnen")
        h.wait_until(lambda: form.value("Menge") == "200", 5, what="the results")

        _, compact = print_once(s, form, s.pdfs(), "compact")
        h.expect(abs(compact - COMPACT_RATIO) < 0.04,
                 f"compact print shows width/height {compact:.3f}, not {COMPACT_RATIO:.3f}")
        # No question or message comes with a print.
        h.expect_equal([w.name for w in s.windows() if w is not None and h.is_showing(w)],
                       [h.MAIN_CAPTION], "windows after printing")

        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        _, wide = print_once(s, form, s.pdfs(), "wide")
        h.expect(abs(wide - WIDE_RATIO) < 0.04,
                 f"wide print shows width/height {wide:.3f}, not {WIDE_RATIO:.3f}")
        h.expect_equal(len(s.pdfs()), 2, "PDFs after two presses")


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 120))
