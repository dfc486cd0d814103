# Comparing what two programs show, region by region: screenshots are read as grey images
# through ImageMagick (no Python imaging library needed) and compared by how many pixels differ
# clearly. Anti-aliasing may differ by a few levels between two renderers of the same glyphs;
# another digit, a cut caption or a missing word changes dozens of pixels by half the scale.
import subprocess

CLEAR_DIFFERENCE = 96  # of 255 grey levels


class Grey:
    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    @classmethod
    def load(cls, path):
        data = subprocess.run(["/usr/bin/convert", path, "-colorspace", "Gray", "-depth", "8",
                               "pgm:-"], capture_output=True, check=True).stdout
        # P5 <w> <h> <max>\n<bytes>: four whitespace-separated fields, then the raster.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        pos += 1
        width, height = int(fields[1]), int(fields[2])
        return cls(width, height, data[pos:pos + width * height])

    def crop(self, x, y, w, h):
        rows = [self.pixels[(y + r) * self.width + x:(y + r) * self.width + x + w] for r in range(h)]
        return Grey(w, h, b"".join(rows))

    def ink(self):
        """Pixels clearly darker than the background (the most common level): text and lines."""
        counts = [0] * 256
        for p in self.pixels:
            counts[p] += 1
        background = max(range(256), key=counts.__getitem__)
        return sum(1 for p in self.pixels if abs(p - background) >= CLEAR_DIFFERENCE)


def differing(a, b):
    """The number of pixels at which two equal-sized images differ clearly."""
    if (a.width, a.height) != (b.width, b.height):
        raise ValueError(f"sizes differ: {a.width}x{a.height} and {b.width}x{b.height}")
    return sum(1 for p, q in zip(a.pixels, b.pixels) if abs(p - q) >= CLEAR_DIFFERENCE)


def shifted_differing(a, b, reach=1):
    """differing(), allowing the whole region to be shifted by up to reach pixels either way
    (a baseline one pixel lower is not a wrong text). Compares the overlap only."""
    best = None
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            w, h = a.width - abs(dx), a.height - abs(dy)
            pa = a.crop(max(dx, 0), max(dy, 0), w, h)
            pb = b.crop(max(-dx, 0), max(-dy, 0), w, h)
            n = differing(pa, pb)
            best = n if best is None else min(best, n)
    return best
