#!/usr/bin/python3
"""Draws the View Comment dialog's state pictures and writes them as C++ byte
arrays of 24-bit bottom-up device-independent bitmaps, one kCommentPicture<id>
array each, and the LUMARO_COMMENT_PICTURES table of blob resources:

  210  23 x 23 pencil: the comment may be changed
  209  the same pencil crossed out in a red circle: it may not

  make_comment_pictures.py OUT.inc
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
YELLOW = (240, 200, 40)
PINK = (230, 140, 150)
RED = (220, 0, 0)
SIZE = 23


def pencil():
    p = resource_pictures.Picture(SIZE, SIZE, WHITE)
    # The body runs from the lower left to the upper right, three pixels wide.
    for d in (-1, 0, 1):
        p.line(6 + d, 15 + d, 16 + d, 5 + d, YELLOW)
    p.line(5, 14, 15, 4)
    p.line(7, 16, 17, 6)
    # The rubber at the top, the point at the bottom.
    for d in (-1, 0, 1):
        p.line(16 + d, 5 + d, 18 + d, 3 + d, PINK)
    p.line(5, 14, 3, 19)
    p.line(7, 16, 3, 19)
    p.put(3, 19)
    p.put(4, 18)
    return p


def crossed():
    p = pencil()
    for i in range(720):
        a = math.radians(i / 2)
        for r in (9.5, 10.5):
            p.put(int(round(11 + r * math.cos(a))), int(round(11 + r * math.sin(a))), RED)
    for d in (-1, 0, 1):
        p.line(4 + d, 4, 18 + d, 18, RED)
    return p


def main():
    resource_pictures.write_blob_include(sys.argv[1], "make_comment_pictures.py", "kCommentPicture",
                                         "LUMARO_COMMENT_PICTURES", {209: crossed(), 210: pencil()})


main()
