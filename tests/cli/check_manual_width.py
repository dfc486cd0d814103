#!/usr/bin/env python3
"""kolvaron-cli(1) as man shows it in an 80-column console: no line wider than 79 characters,
and the options the tool has are described."""
import os
import subprocess
import sys

page = sys.argv[1]
env = dict(os.environ, MANWIDTH="80", LANG="C.UTF-8", LC_ALL="C.UTF-8")
env.pop("MANPAGER", None)
shown = subprocess.run(["man", "-l", page], env=env, check=True, capture_output=True,
                       text=True, encoding="utf-8").stdout
wide = [line for line in shown.splitlines() if len(line) > 79]
for line in wide:
    print(f"{len(line)} columns: {line}")
missing = [o for o in ("--locale", "--json", "--batch", "--plan", "--refraktometer FAKTOR",
                       "Systemsteuerung") if o not in shown]
if missing:
    print("not described:", ", ".join(missing))
sys.exit(1 if wide or missing else 0)
