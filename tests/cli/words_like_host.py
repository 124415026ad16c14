#!/usr/bin/python3
"""Whether another rasteriser's picture of a page of text shows the host's
words where the host shows them.

usage: words_like_host.py HOST.png OTHER.png
Two rasterisers set the same text with their own advances and rounding, so
the ends of long lines drift apart by up to two pixels and a pixel-by-pixel
count says little. Instead the host's picture is cut into words (inked
pixels joined across gaps of up to two pixels along the line); for each
word, within its box grown by two pixels, the other picture must hold as
much ink (within 20 %) with its centre within 4 pixels of the host's and
within 2.5 pixels of where the word before it on its line moved; and the
other picture may have at most 20 dark pixels outside every grown word box.
So a word left out, added, or moved by 4 pixels or more against its line
fails.
Prints one line per fault and a summary; exits 1 on any fault.
"""
import sys

import numpy
from PIL import Image
from scipy import ndimage

GROW = 2
DRIFT = 4.0
STEP = 2.5


def main():
    host = 255.0 - numpy.asarray(Image.open(sys.argv[1]).convert("L"), float)
    other = 255.0 - numpy.asarray(Image.open(sys.argv[2]).convert("L"), float)
    if host.shape != other.shape:
        print("sizes differ: %s and %s" % (host.shape, other.shape))
        sys.exit(1)
    ink = host > 64
    joined = ndimage.binary_dilation(ink, numpy.ones((1, 3), bool))
    labels, count = ndimage.label(joined, numpy.ones((3, 3), bool))
    covered = numpy.zeros(host.shape, bool)
    faults = 0
    placed = []  # (centre row, centre column, shift) of each word compared
    for box in ndimage.find_objects(labels):
        top, left = max(box[0].start - GROW, 0), max(box[1].start - GROW, 0)
        area = (slice(top, box[0].stop + GROW), slice(left, box[1].stop + GROW))
        covered[area] = True
        mine, theirs = host[area], other[area]
        a, b = mine.sum(), theirs.sum()
        if a < 255 * 8:  # a dot or a sliver of a turned glyph
            continue
        if abs(b - a) > 0.2 * a:
            print("word at (%d, %d): %.0f %% of the host's ink" % (left, top, 100 * b / a))
            faults += 1
            continue
        ca, cb = ndimage.center_of_mass(mine), ndimage.center_of_mass(theirs)
        shift = (cb[0] - ca[0], cb[1] - ca[1])
        if max(abs(shift[0]), abs(shift[1])) > DRIFT:
            print("word at (%d, %d): its ink's centre %.1f, %.1f px from the host's" %
                  (left, top, shift[1], shift[0]))
            faults += 1
            continue
        placed.append((top + ca[0], left + ca[1], shift, (left, top)))
    # Along a line the shift grows slowly; a word moved on its own stands out
    # against the word before it.
    for row, column, shift, corner in placed:
        before = [p for p in placed if abs(p[0] - row) < 3 and p[1] < column]
        if not before:
            continue
        near = max(before, key=lambda p: p[1])
        if column - near[1] > 120:
            continue
        if abs(shift[1] - near[2][1]) > STEP or abs(shift[0] - near[2][0]) > STEP:
            print("word at (%d, %d): moved %.1f, %.1f px against the word before it" %
                  (corner[0], corner[1], shift[1] - near[2][1], shift[0] - near[2][0]))
            faults += 1
    stray = int((other[~covered] > 128).sum())
    if stray > 20:
        print("%d dark pixels outside the host's words" % stray)
        faults += 1
    print("%d words, %d faults" % (count, faults))
    sys.exit(1 if faults or count == 0 else 0)


if __name__ == "__main__":
    main()
