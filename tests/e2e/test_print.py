#!/usr/bin/python3
# End to end: "Drucken" through a private CUPS into a CUPS-PDF queue. Each press must give one
# complete one-page job, and the page must show the window at its current width and size, with
# its text sharp on paper rather than a screen-resolution bitmap, and the job made at the
# printer's resolution rather than the screen's.
import os
import re
import subprocess
import zlib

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


def poppler(tool, *args):
    return subprocess.run([f"/usr/bin/{tool}", *args], capture_output=True, text=True,
                          check=True, timeout=30).stdout


def pdf_words(path):
    return set(poppler("pdftotext", path, "-").split())


def embedded_fonts(path):
    """Names of the fonts embedded in a PDF (pdffonts: name, type..., emb, sub, uni, id)."""
    rows = poppler("pdffonts", path).splitlines()[2:]
    return [row.split()[0] for row in rows if row.split()[-5:-4] == ["yes"]]


def image_ppis(path):
    """The lower of x- and y-resolution of every picture placed on the page (masks left out)."""
    rows = poppler("pdfimages", "-list", path).splitlines()[2:]
    return [min(int(f[12]), int(f[13])) for f in (row.split() for row in rows) if f[2] == "image"]


def spooled_documents(s):
    """The documents as the program handed them to the spooler, before any filter ran."""
    spool = os.path.join(s.tmp, "cups", "spool")
    return sorted(os.path.join(spool, e) for e in os.listdir(spool) if re.match(r"d\d+-001$", e))


def job_resolution(document):
    """The resolution the program made the job at, from the document it spooled: Qt's PDF
    writer opens each page by scaling from the job's dots to points (72 / dpi)."""
    with open(document, "rb") as f:
        data = f.read()
    for match in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
        try:
            content = zlib.decompress(match.group(1))
        except zlib.error:
            content = match.group(1)
        page = re.match(rb"(?:[^\n]* gs[^\n]*\n)?([\d.]+) 0 0 -([\d.]+) [\d.-]+ [\d.-]+ cm\n",
                        content)
        if page:
            return round(72 / float(page.group(1))), round(72 / float(page.group(2)))
    raise h.E2EFailure(f"no page in the spooled document {document}")


def queue_resolution(s):
    """The queue's own default resolution, from its PPD."""
    with open(os.path.join(s.tmp, "cups", "ppd", f"{s.queue}.ppd"), encoding="latin-1") as f:
        found = re.search(r"^\*DefaultResolution:\s*(\d+)", f.read(), re.M)
    return int(found.group(1))


def check_resolution(s, label, document):
    """The job is made at a printer's resolution, never at the screen's 96 dpi."""
    dpi, printer = job_resolution(document), queue_resolution(s)
    s._log(f"{label}: job made at {dpi[0]}x{dpi[1]} dpi, the queue's default {printer} dpi")
    h.expect(min(dpi) >= printer, f"{label}: the job is made at {dpi} dpi, below the "
                                  f"printer's {printer} dpi")


def block_means(width, height, pixels, block=8):
    return [[sum(pixels[y * width + x] for y in range(by, by + block)
                 for x in range(bx, bx + block)) / block ** 2
             for bx in range(0, width - block + 1, block)]
            for by in range(0, height - block + 1, block)]


def check_sharp(s, label, page, document, words, absent):
    """The window's text is sharp on paper: the program sends it as text in an embedded font, and
    what the filters make of it is either text still or a picture of at least 300 ppi."""
    h.expect(embedded_fonts(document), f"{label}: the document sent to the spooler embeds no font")
    sent = pdf_words(document)
    h.expect(words <= sent, f"{label}: the document sent lacks the texts {sorted(words - sent)}")
    h.expect(not absent & sent, f"{label}: the document shows {sorted(absent & sent)}, which lie "
                                "outside the window")
    ppis = image_ppis(page)
    s._log(f"{label}: fonts {embedded_fonts(page)}, pictures at {sorted(set(ppis))} ppi on paper")
    if not words <= pdf_words(page):
        h.expect(ppis and min(ppis) >= 300,
                 f"{label}: the page holds its text as pictures of {sorted(set(ppis))} ppi")


def check_layout(s, label, page, window_size, mean_limit=6, off_limit=0.03):
    """Rendered at the screen's 96 dpi, the page shows the window at its size and looks like it:
    8-px blocks differ from the screen by less than mean_limit on average, and fewer than
    off_limit of them by more than 40 grey levels."""
    stem = os.path.join(s.tmp, f"page96-{label}")
    subprocess.run(["/usr/bin/pdftoppm", "-r", "96", "-gray", "-singlefile", page, stem],
                   check=True, capture_output=True, timeout=30)
    left, top, right, bottom = content_box(stem + ".pgm")
    size = (right - left, bottom - top)
    h.expect(all(abs(a - b) <= 2 for a, b in zip(size, window_size)),
             f"{label}: the page shows the window {size[0]}x{size[1]} px at 96 dpi, "
             f"not {window_size[0]}x{window_size[1]}")

    shot = s.screenshot(h.MAIN_CAPTION, f"print-{label}.png")
    subprocess.run(["/usr/bin/convert", shot, "-colorspace", "Gray", "-depth", "8",
                    f"pgm:{stem}-shot.pgm"], check=True, capture_output=True, timeout=30)
    width, height, paper = read_pgm(stem + ".pgm")
    shot_w, shot_h, screen = read_pgm(stem + "-shot.pgm")
    w, hgt = min(size[0], shot_w), min(size[1], shot_h)
    paper = bytes(paper[(top + y) * width + left + x] for y in range(hgt) for x in range(w))
    screen = bytes(screen[y * shot_w + x] for y in range(hgt) for x in range(w))
    # Compared in 8-pixel blocks: glyphs are drawn at another resolution on paper, but every
    # control, picture and text must be where the window has it.
    diffs = [abs(p - q) for row_a, row_b in zip(block_means(w, hgt, paper),
                                                block_means(w, hgt, screen))
             for p, q in zip(row_a, row_b)]
    mean = sum(diffs) / len(diffs)
    off = sum(d > 40 for d in diffs) / len(diffs)
    s._log(f"{label}: page against window in 8-px blocks: mean {mean:.1f}, "
           f"{100 * off:.1f} % differ by more than 40, the most {max(diffs):.1f}")
    h.expect(mean < mean_limit and off < off_limit,
             f"{label}: the page does not look like the window (8-px blocks differ by {mean:.1f} "
             f"on average, {100 * off:.1f} % by more than 40 grey levels)")


def print_once(s, form, before, label):
    """Presses "Drucken" and returns the one new PDF and the document the program spooled for it,
    after its job has finished."""
    spooled = spooled_documents(s)
    form.click_button("&Drucken")
    new = h.wait_until(lambda: [p for p in s.pdfs() if p not in before], 30, 0.1,
                       f"the PDF of the {label} print")
    h.wait_until(lambda: not s.jobs_pending() and pdf_pages(new[0]) is not None, 30, 0.1,
                 f"the {label} job to finish")
    h.expect_equal(len([p for p in s.pdfs() if p not in before]), 1, f"new PDFs after {label}")
    path = new[0]
    h.expect_equal(pdf_pages(path), 1, f"pages of the {label} print")
    documents = [d for d in spooled_documents(s) if d not in spooled]
    h.expect_equal(len(documents), 1, f"documents spooled for the {label} print")
    stem = os.path.join(s.tmp, f"page-{label}")
    subprocess.run(["/usr/bin/pdftoppm", "-r", "50", "-gray", "-singlefile", path, stem],
                   check=True, capture_output=True, timeout=30)
    left, top, right, bottom = content_box(stem + ".pgm")
    ratio = (right - left) / (bottom - top)
    s._log(f"{label}: {os.path.basename(path)} content box {(left, top, right, bottom)}, "
           f"width/height {ratio:.3f}")
    return path, documents[0], ratio


COMPACT_WORDS = {"Gesamtmenge", "Sollkonzentration", "Mischung", "Berechnen", "1000", "200", "12"}
WIDE_WORDS = {"Auswertungsdaten:", "Wassermenge:", "176", "24", "12,5", "Skalaro:"}


def test(app):
    with h.Session(app, name="print", cups=True) as s:
        form = h.Form1(s)
        form.enter_inputs(["1000", "200", "8", "7"])
        form.click_button("&Berechnen")
        h.wait_until(lambda: form.value("Menge") == "200", 5, what="the results")

        page, document, compact = print_once(s, form, s.pdfs(), "compact")
        h.expect(abs(compact - COMPACT_RATIO) < 0.04,
                 f"compact print shows width/height {compact:.3f}, not {COMPACT_RATIO:.3f}")
        # No question or message comes with a print.
        h.expect_equal([w.name for w in s.windows() if w is not None and h.is_showing(w)],
                       [h.MAIN_CAPTION], "windows after printing")
        check_sharp(s, "compact", page, document, COMPACT_WORDS, WIDE_WORDS)
        check_resolution(s, "compact", document)
        check_layout(s, "compact", page, (h.COMPACT_WIDTH, h.WINDOW_HEIGHT))

        form.click_button("&Auswertung der Berechung")
        form.wait_width(h.WIDE_WIDTH)
        page, document, wide = print_once(s, form, s.pdfs(), "wide")
        h.expect(abs(wide - WIDE_RATIO) < 0.04,
                 f"wide print shows width/height {wide:.3f}, not {WIDE_RATIO:.3f}")
        h.expect_equal(len(s.pdfs()), 2, "PDFs after two presses")
        check_sharp(s, "wide", page, document, COMPACT_WORDS | WIDE_WORDS, set())
        check_resolution(s, "wide", document)
        check_layout(s, "wide", page, (h.WIDE_WIDTH, h.WINDOW_HEIGHT))


if __name__ == "__main__":
    raise SystemExit(h.main_guard(test, 120))
