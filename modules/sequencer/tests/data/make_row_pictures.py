#!/usr/bin/env python3
"""Makes the Sequences palette's pictures as 24-bit DIBs in a C++ include:
the expand boxes, the set and sequence icons and the looks of the dialog and
enable columns, each drawn from a few primitives on a 20 x 18 grid; the
command buttons and the two column headers on a 22 x 22 grid."""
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


B = 22
FACE = (212, 208, 200)


def button(shape):
    p = resource_pictures.Picture(B, B, FACE)
    shape(p)
    return p


def disc(colour):
    def draw(p):
        for y in range(B):
            for x in range(B):
                if (x - 10.5) ** 2 + (y - 10.5) ** 2 <= 20:
                    p.put(x, y, colour)
    return draw


def triangle(p):
    for x in range(7, 16):
        for y in range(6 + (x - 7) // 2, 16 - (x - 7) // 2):
            p.put(x, y, GREEN)


def plus_on(base):
    def draw(p):
        base(p)
        p.line(14, 17, 20, 17, BLACK)
        p.line(17, 14, 17, 20, BLACK)
    return draw


def folder_shape(p):
    rect(p, 6, 3, 15, 17, DARK, True)
    rect(p, 4, 3, 6, 9, DARK, True)


def sheet_shape(p):
    rect(p, 3, 5, 16, 14, DARK)
    for y in (6, 9, 12):
        p.line(7, y, 12, y, DARK)


def can(p):
    rect(p, 7, 6, 18, 16, DARK)
    p.line(5, 5, 17, 5, DARK)
    for x in (9, 11, 13):
        p.line(x, 8, x, 17, DARK)


def header(colour):
    def draw(p):
        rect(p, 6, 6, 16, 16, colour, True)
    return draw


def pictures():
    return {
        140: box(True), 150: box(False), 170: folder(), 180: sheet(),
        190: mark(BLACK, True), 220: mark(GREY, True), 200: mark(BLACK, False),
        240: mark(GREEN, True), 260: mark(GREY, True), 250: mark(RED, False),
        110: button(plus_on(folder_shape)), 160: button(plus_on(sheet_shape)), 120: button(disc(RED)),
        130: button(header(BLACK)), 210: button(triangle), 230: button(can),
        600: button(header(GREEN)), 601: button(header(DARK)),
    }


resource_pictures.write_blob_include(sys.argv[1], "make_row_pictures.py", "kRowPicture", "SEQUENCE_ROW_PICTURES",
                                     pictures())
