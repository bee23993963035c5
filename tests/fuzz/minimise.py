#!/usr/bin/env python3
"""Shrinks a fuzz finding towards the file it was made from: every line that differs from the seed file is
put back as the seed has it, one at a time and then in halves, as long as the finding stays. What is left is
the seed with only the lines that matter changed, which is what a regression fixture should be.

  tests/fuzz/minimise.py SEED FINDING OUT -- COMMAND...   (COMMAND gets the candidate file as its last word;
                                                          the finding stays while COMMAND exits 0)
"""
import difflib
import subprocess
import sys
import tempfile


def lines(data):
    return data.splitlines(keepends=True)


def build(seed, found, keep):
    """The seed with the changes of the hunks in keep applied."""
    out = []
    for i, (tag, a0, a1, b0, b1) in enumerate(hunks(seed, found)):
        out.extend(found[b0:b1] if tag == "equal" or i in keep else seed[a0:a1])
    return b"".join(out)


def hunks(seed, found):
    return difflib.SequenceMatcher(None, seed, found, autojunk=False).get_opcodes()


def holds(command, data):
    with tempfile.NamedTemporaryFile(delete=False) as f:
        f.write(data)
        name = f.name
    return subprocess.run(command + [name], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def main():
    if "--" not in sys.argv or len(sys.argv) < 6:
        print(__doc__)
        return 2
    cut = sys.argv.index("--")
    seed_path, found_path, out_path = sys.argv[1:cut]
    command = sys.argv[cut + 1:]
    seed = lines(open(seed_path, "rb").read())
    found = lines(open(found_path, "rb").read())
    changes = [i for i, h in enumerate(hunks(seed, found)) if h[0] != "equal"]
    if not holds(command, build(seed, found, set(changes))):
        print("the finding does not hold for the file as given")
        return 1
    keep = list(changes)
    size = max(1, len(keep) // 2)
    while size >= 1:
        i = 0
        while i < len(keep):
            trial = keep[:i] + keep[i + size:]
            if holds(command, build(seed, found, set(trial))):
                keep = trial
            else:
                i += size
        size //= 2
    open(out_path, "wb").write(build(seed, found, set(keep)))
    print(f"{len(changes)} changed hunks, {len(keep)} kept: {out_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
