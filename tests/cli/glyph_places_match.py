#!/usr/bin/python3
"""Whether the glyphs of a line of text sit where the host drew them.

usage: glyph_places_match.py HOST.png OTHER.png
Both pictures show one line of text on white. The band of rows holding the
host's ink is cut from both; in it every run of inked columns (a glyph, or
glyphs touching) must start and end within a pixel of the host's, and the
inked rows must begin and end within a pixel too. A glyph missing, added,
moved or drawn at another width fails. Prints the runs and exits 1 on a fault.
"""
import sys

import numpy
from PIL import Image


def ink(path):
    return 255 - numpy.asarray(Image.open(path).convert("L")).astype(float)


def runs(columns):
    out, start = [], None
    for x, on in enumerate(list(columns) + [False]):
        if on and start is None:
            start = x
        elif not on and start is not None:
            out.append((start, x - 1))
            start = None
    return out


def main():
    host, other = ink(sys.argv[1]), ink(sys.argv[2])
    rows = numpy.nonzero(host.sum(axis=1) > 30)[0]
    other_rows = numpy.nonzero(other.sum(axis=1) > 30)[0]
    if len(rows) == 0 or len(other_rows) == 0:
        print("no ink")
        return 1
    top, bottom = rows.min(), rows.max()
    faults = []
    if abs(int(other_rows.min()) - int(top)) > 1 or abs(int(other_rows.max()) - int(bottom)) > 1:
        faults.append(f"rows {top}-{bottom} in the host's, {other_rows.min()}-{other_rows.max()} in the other")
    band = slice(top, bottom + 1)
    a, b = runs(host[band].sum(axis=0) > 30), runs(other[band].sum(axis=0) > 30)
    if len(a) != len(b):
        faults.append(f"{len(a)} glyph runs in the host's, {len(b)} in the other")
    else:
        faults += [f"run {ra} in the host's, {rb} in the other" for ra, rb in zip(a, b)
                   if abs(ra[0] - rb[0]) > 1 or abs(ra[1] - rb[1]) > 1]
    for fault in faults:
        print(fault)
    print(f"{len(a)} glyph runs, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
