"""Generated input lines for the browser tests, in a region's own number format: the texts a
user types (at most six characters, as the boxes take) and, for the calculation call, any text a
line of kolvaron-cli --batch can hold."""
import random

# (tag for the page, name for kolvaron-cli --locale, decimal separator, grouping separator)
REGIONS = [("de-DE", "de_DE", ",", "."), ("en-US", "en_US", ".", ","),
           ("de-CH", "de_CH", ".", "\u2019")]


def typed_text(rng, dec, grp):
    """One box's text as a user might type it, six characters at most."""
    kind = rng.random()
    if kind < 0.35:
        text = str(rng.choice([0, 1, 5, 8, 10, 50, 80, 100, 125, 150, 200, 500, 1000, 2500]))
    elif kind < 0.6:
        text = f"{rng.randint(0, 99)}{dec}{rng.randint(0, 99)}"
    elif kind < 0.68:
        text = f"{rng.randint(1, 9)}{grp}{rng.randint(0, 999):03d}"
    elif kind < 0.73:
        text = f"{rng.randint(1, 9)}E{rng.choice(['', '+', '-'])}{rng.randint(0, 3)}"
    elif kind < 0.78:
        text = f"-{rng.randint(1, 20)}"
    elif kind < 0.83:
        text = f"{rng.randint(1, 99)}{grp if dec != grp else ''}{rng.randint(1, 9)}"
    elif kind < 0.88:
        text = rng.choice(["", " ", "abc", "1,2,3", "1..5", "e5", "+", "12a", " 7 "])
    elif kind < 0.92:
        text = rng.choice([",5", ".5", "1E+39", "5,", "5.", "0,001", "0.001"])
    else:
        text = str(rng.randint(1, 999999))
    return text[:6]


def typed_lines(tag, count, seed):
    """Lines of four typed texts, with more valid lines than not so results get compared."""
    _, _, dec, grp = next(r for r in REGIONS if r[0] == tag)
    rng = random.Random(seed)
    lines = []
    while len(lines) < count:
        if rng.random() < 0.6:
            volume = rng.choice([100, 200, 500, 1000, 2000])
            refill = rng.choice([10, 50, 100, 150, 200, 250])
            target = f"{rng.randint(2, 9)}{dec}{rng.randint(0, 9)}"
            measured = f"{rng.randint(1, 9)}{dec}{rng.randint(0, 9)}"
            lines.append([str(volume), str(refill), target, measured])
        else:
            lines.append([typed_text(rng, dec, grp) for _ in range(4)])
    return lines


ODD = ["", " ", "\u00a0", "x", "1e", "E5", "--1", "+-1", "1e+", "١٢", "１２", "12%", "0x10", "∞",
       "NaN", "inf", "1_000", "1 000", "(5)", "5-", "\u200b5", "é", "\\", "\"", "\u0001"]


def any_text(rng, dec, grp):
    """Any text a batch line can hold: numbers of every length and form, and texts that are
    not numbers."""
    kind = rng.random()
    digits = lambda n: "".join(rng.choice("0123456789") for _ in range(n))
    if kind < 0.3:
        return typed_text(rng, dec, grp)
    if kind < 0.5:
        return f"{rng.choice(['', '-', '+'])}{digits(rng.randint(1, 12))}{dec}{digits(rng.randint(0, 12))}"
    if kind < 0.6:
        groups = grp.join(digits(3) for _ in range(rng.randint(1, 4)))
        return f"{rng.randint(1, 999)}{grp}{groups}{dec}{digits(rng.randint(0, 3))}"
    if kind < 0.72:
        return (f"{digits(rng.randint(1, 4))}{rng.choice(['e', 'E'])}"
                f"{rng.choice(['', '+', '-'])}{rng.randint(0, 45)}")
    if kind < 0.78:
        return f"{rng.choice(['', ' ', '  '])}{digits(rng.randint(1, 5))}{rng.choice(['', ' '])}"
    if kind < 0.83:
        return digits(rng.randint(30, 400))
    if kind < 0.86:
        return "0" + dec + "0" * rng.randint(30, 60) + digits(3)
    return rng.choice(ODD)


def any_lines(tag, count, seed):
    _, _, dec, grp = next(r for r in REGIONS if r[0] == tag)
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        if rng.random() < 0.5:
            # Plausible refills, in and out of the mixing range and overflowing now and then.
            volume = rng.choice(["100", "500", "1000", "2000", f"1{grp}500", "0"])
            refill = rng.choice(["10", "50", "100", "150", "200", "0", f"12{dec}5", f"13{dec}5"])
            lines.append([volume, refill, f"{rng.randint(0, 12)}{dec}{rng.randint(0, 99)}",
                          f"{rng.randint(0, 12)}{dec}{rng.randint(0, 99)}"])
        else:
            lines.append([any_text(rng, dec, grp) for _ in range(4)])
    return lines
