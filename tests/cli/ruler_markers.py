#!/usr/bin/python3
"""Finds the text ruler's markers in a snapshot of its window, each by the
exact pixels of its picture as the module's picture script draws it
(modules/fontstyler/tests/data/make_type_pictures.py), ANDed onto the
ruler's white strip. The right margin (at the text's end, its stem in the
picture's last column) tells where the text starts on the ruler; the other
markers are told from there, in pixels (one point a pixel). The vertical
ruler's item (1206) stands: its pictures are the others turned on the
diagonal, so the snapshot is turned too.

  ruler_markers.py PICTURE ITEM LENGTH

prints "start S" (in the item's pixels, from the text's length LENGTH and
the item's place in the list beside the picture), then whether the first-line indent and the left margin
stand at the start ("indents at start"), the default tab marks and the tab
stops ("KIND@POSITION", "mixed" for the grey ones), by their stems."""
import json
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "fontstyler",
                                "tests", "data"))
import make_type_pictures  # noqa: E402


def grey(picture):
    return np.array([[sum(p) // 3 for p in row] for row in picture.pixels])


def found(shot, picture):
    """The top left corners where the snapshot shows the picture's ink, and
    no more of that ink, over the picture's box: ANDed onto the ruler, its
    ink stays as dark (a marker drawn over it may darken a little of it) and its white
    leaves the ruler's face, lines and strip as they were."""
    want = grey(picture)
    ink = want.min()
    h, w = want.shape
    windows = np.lib.stride_tricks.sliding_window_view(shot, (h, w))
    drawn = np.where(want == ink, windows <= ink, windows != ink).all(axis=(2, 3))
    # Most of the ink its own: a grey marker is not any black shape's part.
    own = ((windows == ink) & (want == ink)).sum(axis=(2, 3)) * 2 > (want == ink).sum()
    ys, xs = np.nonzero(drawn & own)
    return sorted(zip(xs.tolist(), ys.tolist()))


def main():
    shot, item, width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    a = np.asarray(Image.open(shot).convert("RGB")).astype(int).sum(axis=2) // 3
    rect = [i["rect"] for i in json.load(open(shot[:-4] + ".json"))["items"] if i["id"] == item][0]
    standing = item == 1206
    # Only the ruler's item: the palette's other items have ink of their own.
    a = a[rect[1]:rect[3], rect[0]:rect[2]]
    if standing:
        a = a.T
    markers = make_type_pictures.ruler_markers()
    rights = found(a, markers[1362]) + found(a, markers[1462])
    if len(rights) != 1:
        print("right margins found:", rights)
        return
    x, top = rights[0]
    start = x + 6 - width
    print("start", start)
    # The first-line indent and the left margin share the start: their ink
    # together, and nothing else, over the first-line marker's box.
    first, left = grey(markers[1360]), grey(markers[1361])
    ink = np.zeros(first.shape, bool)
    ink |= first == 0
    ink[13 - 6:, :] |= left == 0
    box = a[top:top + 13, start:start + 7]
    print("indents at start:", "yes" if ((box == 0) == ink).all() else "no")
    marks = [p[0] + 2 - start for p in found(a, markers[1355]) if p[1] == top + 9]
    print("default marks:", " ".join(str(m) for m in marks))
    tabs = []
    for kind in range(5):
        for mixed in (0, 100):
            for p in found(a, markers[1350 + kind + mixed]):
                tabs.append((p[0] + 3 - start, kind, mixed))
    print("tabs:", " ".join("%d@%d%s" % (k, at, " mixed" if m else "") for at, k, m in sorted(tabs)))


if __name__ == "__main__":
    main()
