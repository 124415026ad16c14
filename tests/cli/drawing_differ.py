#!/usr/bin/python3
"""How far two renderings of one drawing differ, for the command-line tests.

usage: drawing_differ.py A.png B.png [PERCENT [LEVELS]]
Both pictures are flattened on white and B is resized to A's size. A drawing
pixel is one that is not white in either picture; it differs when one of its
channels differs by more than LEVELS of 255 (default 64, a quarter of the
range). Prints the share of drawing pixels that differ and exits 1 when it
is above PERCENT (default 2).
"""
import sys

import numpy
from PIL import Image


def flat(path, size=None):
    image = Image.open(path).convert("RGBA")
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    image = Image.alpha_composite(white, image).convert("RGB")
    if size is not None and image.size != size:
        image = image.resize(size, Image.BILINEAR)
    return numpy.asarray(image, dtype=numpy.int32)


def main():
    a = flat(sys.argv[1])
    b = flat(sys.argv[2], (a.shape[1], a.shape[0]))
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 2.0
    levels = int(sys.argv[4]) if len(sys.argv) > 4 else 64
    drawing = (a.min(axis=2) < 250) | (b.min(axis=2) < 250)
    differ = (numpy.abs(a - b).max(axis=2) > levels) & drawing
    share = 100.0 * differ.sum() / max(1, drawing.sum())
    print(f"{share:.2f}% of {drawing.sum()} drawing pixels differ")
    sys.exit(0 if share <= limit else 1)


if __name__ == "__main__":
    main()
