#!/usr/bin/python3
"""Draws the CMYK swatch pane's pictures and writes them as C++ byte arrays
of 24-bit bottom-up device-independent bitmaps, one kSwatchPicture<id> array
each, and the LUMARO_SWATCH_PICTURES table of blob resources.

  1506-1509  the axis pop-ups' entries, C, M, Y and K: a swatch of the ink
             and its letter, 20 x 8 on white
  1510       the scale over the field, 106 x 14: a tick every ten percent
             (one pixel a percent from its left), longer at 0, 50 and 100
  1511       the scale beside the field, 17 x 119: the same down its right,
             from 14 pixels below its top
  1512       the field's bottom edge, 106 x 4, and 1513 its right edge, 5 x 105

  make_swatch_pictures.py OUT.inc
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

WHITE, BLACK, GREY = (255, 255, 255), (0, 0, 0), (128, 128, 128)
INKS = (("C", (0, 160, 224)), ("M", (224, 0, 128)), ("Y", (255, 224, 0)), ("K", (0, 0, 0)))
LETTERS = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
}


def axis(letter, ink):
    p = resource_pictures.Picture(20, 8, WHITE)
    for y in range(8):
        for x in range(8):
            edge = x in (0, 7) or y in (0, 7)
            p.put(x, y, BLACK if edge else ink)
    for v, row in enumerate(LETTERS[letter]):
        for h, mark in enumerate(row):
            if mark == "#":
                p.put(11 + h, v, BLACK)
    return p


def tick_length(percent):
    return 5 if percent in (0, 50, 100) else 3


def across_scale():
    p = resource_pictures.Picture(106, 14, WHITE)
    for percent in range(0, 101, 10):
        for y in range(14 - tick_length(percent), 14):
            p.put(percent, y, BLACK)
    return p


def down_scale():
    p = resource_pictures.Picture(17, 119, WHITE)
    for percent in range(0, 101, 10):
        for x in range(17 - tick_length(percent), 17):
            p.put(x, 14 + percent, BLACK)
    return p


def edge(width, height, across):
    """A grey line along the side that meets the field, as long as the
    field's 101 pixels (past them 1512 and 1513 overlap, both white)."""
    p = resource_pictures.Picture(width, height, WHITE)
    for i in range(101):
        p.put(i if across else 0, 0 if across else i, GREY)
    return p


def main():
    made = {1506 + n: axis(letter, ink) for n, (letter, ink) in enumerate(INKS)}
    made.update({1510: across_scale(), 1511: down_scale(), 1512: edge(106, 4, True), 1513: edge(5, 105, False)})
    resource_pictures.write_blob_include(sys.argv[1], "make_swatch_pictures.py", "kSwatchPicture",
                                         "LUMARO_SWATCH_PICTURES", made)


if __name__ == "__main__":
    main()
