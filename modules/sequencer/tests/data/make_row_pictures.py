#!/usr/bin/env python3
"""Makes the Sequences palette's row pictures as 24-bit DIBs in a C++ include:
the expand boxes, the set and sequence icons and the looks of the dialog and
enable columns, each drawn from a few primitives on a 20 x 18 grid."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

W, H = 20, 18
WHITE, BLACK, GREY, DARK = (255, 255, 255), (0, 0, 0), (192, 192, 192), (96, 96, 96)
RED, GREEN = (204, 0, 0), (0, 153, 0)


def rect(p, top, left, bottom, right, colour, fill=False):
    for y in range(top, bottom):
        for x in range(left, right):
            if fill or y in (top, bottom - 1) or x in (left, right - 1):
                p.put(x, y, colour)


def box(plus):
    p = resource_pictures.Picture(W, H, WHITE)
    rect(p, 4, 5, 13, 14, BLACK)
    p.line(7, 8, 11, 8)
    if plus:
        p.line(9, 6, 9, 10)
    return p


def folder():
    p = resource_pictures.Picture(W, H, WHITE)
    rect(p, 5, 3, 14, 17, DARK, True)
    rect(p, 3, 3, 5, 9, DARK, True)
    return p


def sheet():
    p = resource_pictures.Picture(W, H, WHITE)
    rect(p, 3, 5, 15, 15, DARK)
    for y in (6, 9, 12):
        p.line(7, y, 12, y, DARK)
    return p


def mark(colour, filled):
    p = resource_pictures.Picture(W, H, WHITE)
    rect(p, 4, 5, 14, 15, colour, filled)
    return p


def pictures():
    return {
        140: box(True), 150: box(False), 170: folder(), 180: sheet(),
        190: mark(BLACK, True), 220: mark(GREY, True), 200: mark(BLACK, False),
        240: mark(GREEN, True), 260: mark(GREY, True), 250: mark(RED, False),
    }


resource_pictures.write_blob_include(sys.argv[1], "make_row_pictures.py", "kRowPicture", "SEQUENCE_ROW_PICTURES",
                                     pictures())
