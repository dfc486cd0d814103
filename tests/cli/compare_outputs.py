#!/usr/bin/env python3
"""Compares two kolvaron-cli builds byte for byte: standard output, standard error and exit status
on generated --batch lines in four regional formats (with and without --plan and
--refraktometer), on single calculations in text and JSON form, and on --help, --version and the
usage and write-failure messages. For a change that must not change what the tool writes, such
as moving its texts into the catalogue:

    tests/cli/compare_outputs.py OLD/kolvaron-cli NEW/kolvaron-cli [--lines 200000] [--seed 1]
                                 [--without-plan-options]

--without-plan-options leaves out --plan and --refraktometer, for a comparison with a build from
before a change that meant to change those outputs. Prints what differs and exits 1, or says how
much was compared and exits 0.
"""
import argparse
import os
import random
import subprocess
import sys

REGIONS = ["de_DE", "en_US", "de_CH", "fr_FR"]
FACTOR = {"de_DE": "1,1", "en_US": "1.1", "de_CH": "1.1", "fr_FR": "1,1"}


def number(rng):
    """A number text as someone might type it, in one of the formats or none."""
    kind = rng.random()
    if kind < 0.55:
        whole = rng.choice([0, 1, 2, 5, 7, 8, 10, 12, 15, 20, 50, 100, 200, 250, 500, 999, 1000,
                            1500, 2000, 10000, rng.randint(0, 5000), rng.randint(0, 10 ** 6)])
        if rng.random() < 0.6:
            sep = rng.choice([",", "."])
            return f"{whole}{sep}{rng.randint(0, 999):0{rng.randint(1, 3)}d}"
        return str(whole)
    if kind < 0.65:
        group = rng.choice([".", ",", "’", "'", "\u202f", "\u00a0", " "])
        return f"{rng.randint(1, 99)}{group}{rng.randint(0, 999):03d}" + (
            rng.choice([",5", ".5", ""]))
    if kind < 0.72:
        return rng.choice(["-5", "-0", "+3", "1e3", "1E-2", "2,5e1", "3.4e38", "1e39", "-1e39",
                           "0,0", "0.0001", "99999999999999999999", "1e-50", ".5", ",5", "5,",
                           "5.", "0x10", "inf", "nan"])
    if kind < 0.8:
        return rng.choice(["", " ", " 5", "5 ", "abc", "12,5,5", "1..2", "€", "١٢", "5%",
                           "\x01", "\u200b5", "ü"])
    # concentrations in and out of range, with two decimals
    return f"{rng.uniform(0, 30):.2f}".replace(".", rng.choice([",", "."]))


def line(rng):
    kind = rng.random()
    if kind < 0.003:
        return "x" * rng.choice([65536, 65537, 70000])  # at and over the line limit
    if kind < 0.01:
        return "\t".join(number(rng) for _ in range(rng.choice([0, 1, 3, 5, 6])))
    if kind < 0.02:
        return rng.choice(["", "\t\t\t", "a\tb\tc\td", "1\t2\t3\t4\r", "\udcff\t1\t2\t3"])
    fields = [number(rng) for _ in range(4)]
    # The shop floor's sort: a tank, a smaller refill, a target and a measurement near it.
    if rng.random() < 0.5:
        tank = rng.choice([100, 200, 500, 1000, 1500, 3000, rng.randint(1, 10000)])
        refill = max(1, int(tank * rng.uniform(0.01, 1.2)))
        target = rng.choice([3, 4, 5, 6, 7, 8, 10, 12])
        fields = [str(tank), str(refill), str(target),
                  f"{target * rng.uniform(0.5, 1.6):.1f}".replace(".", rng.choice([",", "."]))]
    return "\t".join(fields)


def run(binary, args, stdin=b"", env=None, stdout_path=None):
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C"}
    environment.update(env or {})
    if stdout_path:
        with open(stdout_path, "wb") as out:
            result = subprocess.run([binary, *args], input=stdin, stdout=out,
                                    stderr=subprocess.PIPE, env=environment)
        return (b"", result.stderr, result.returncode)
    result = subprocess.run([binary, *args], input=stdin, capture_output=True, env=environment)
    return (result.stdout, result.stderr, result.returncode)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--lines", type=int, default=200000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--singles", type=int, default=150,
                        help="single calculations per region and option set")
    parser.add_argument("--without-plan-options", action="store_true")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    lines = [line(rng) for _ in range(args.lines)]
    batch = ("\n".join(lines) + "\n").encode("utf-8", "surrogateescape")
    option_sets = [[]] if args.without_plan_options else [
        [], ["--plan"], ["--refraktometer", None], ["--plan", "--refraktometer", None]]

    differences = []
    compared = 0

    def compare(what, call_args, **kw):
        nonlocal compared
        compared += 1
        old = run(args.old, call_args, **kw)
        new = run(args.new, call_args, **kw)
        if old != new:
            for name, a, b in zip(("stdout", "stderr", "status"), old, new):
                if a != b:
                    if isinstance(a, bytes):
                        at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y),
                                  min(len(a), len(b)))
                        detail = f"first difference at byte {at}: {a[at - 40:at + 80]!r} / {b[at - 40:at + 80]!r}"
                    else:
                        detail = f"{a} / {b}"
                    differences.append(f"{what} {call_args!r}: {name} differs, {detail}")

    answered = 0
    for region in REGIONS:
        for options in option_sets:
            opts = [FACTOR[region] if o is None else o for o in options]
            compare(f"--batch, {len(lines)} lines", ["--locale", region, *opts, "--batch"],
                    stdin=batch)
            answered += len(lines)
            for text in rng.sample(lines, args.singles):
                fields = text.split("\t")
                compare("one calculation", ["--locale", region, *opts, "--", *fields])
                if len(fields) == 4:
                    compare("one calculation as JSON", ["--locale", region, *opts, "--json", "--",
                                                        *fields])
    # The user's own format, from the environment.
    compare("--batch from LC_ALL", ["--batch"], stdin=batch[:200000],
            env={"LC_ALL": "de_DE.UTF-8"})
    compare("text from LANG", ["1000", "200", "8", "7"], env={"LANG": "de_CH.UTF-8"})

    long_name = "de_DE" + "\u202e\x1b[31m" + "x" * 100
    for call in [
        [], ["--help"], ["--version"], ["--help", "--bogus"], ["--bogus", "--help"],
        ["1", "2", "3"], ["1", "2", "3", "4", "5"], ["--json=1"], ["--bogus=1"], ["--"],
        ["--locale"], ["--locale="], ["--locale", "x"], ["--locale", "xx_YY"],
        ["--locale", "de-CH", "1000", "200", "8", "7"], ["--locale=de_DE", "1000", "200", "8", "7"],
        ["--locale", long_name], ["--locale", "de_DE", "--refraktometer"],
        ["--locale", "de_DE", "--refraktometer", "0"], ["--locale", "de_DE", "--refraktometer=11"],
        ["--locale", "de_DE", "--refraktometer", "x" * 80],
        ["--batch", "1"], ["--locale", "de_DE", "--", "-1", "2", "3", "4"],
        ["--locale", "de_DE", "1000", "0", "8", "7"], ["--locale", "de_DE", "1", "1e39", "8", "7"],
        ["--locale", "de_DE", "", "200", "8", "7"], ["--locale", "de_DE", "1000", "2000", "8", "7"],
        ["--locale", "de_DE", "--json", "1000", "200", "8", "x"],
    ]:
        if args.without_plan_options and "--refraktometer" in " ".join(call):
            continue
        compare("message", call)
    if os.path.exists("/dev/full"):
        for call in [["--help"], ["--locale", "de_DE", "1000", "200", "8", "7"]]:
            compared += 1
            old = run(args.old, call, stdout_path="/dev/full")
            new = run(args.new, call, stdout_path="/dev/full")
            if old != new:
                differences.append(f"write failure {call!r}: {old!r} / {new!r}")

    if differences:
        print(f"{len(differences)} of {compared} runs differ:")
        for d in differences[:50]:
            print("  " + d)
        return 1
    print(f"identical: {compared} runs, {answered} --batch lines in {len(REGIONS)} regions with "
          f"{len(option_sets)} option sets, plus single calls, --help and messages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
