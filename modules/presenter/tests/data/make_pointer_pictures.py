#!/usr/bin/python3
"""Draws the show's pointers and the panel's pointer chooser and writes them
as C++ byte arrays, kPointerPicture<id> and kPointerCursor<id>, with the
LUMARO_POINTER_PICTURES table of blob resources:

  333      30 x 18 frame of the chooser, its arrow on the right
  701-712  16 x 16 pictures of the twelve pointers: black, outlined in white,
           on the panel's grey
  501-512  the same pointers as 32 x 32 cursors (each pixel doubled): hot
           spot, size, then the AND and the XOR plane

  make_pointer_pictures.py OUT.inc
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

GREY = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
SIZE = 16


def inside_arrow(x, y):
    return (y <= 10 and x <= y * 0.7) or (6 <= y <= 14 and 3 <= x <= 5 and x >= (y - 8) * 0.5)


def inside_right_arrow(x, y):
    return (2 <= x <= 8 and 6 <= y <= 9) or (8 <= x <= 14 and abs(y - 7.5) <= (14 - x) * 0.9)


def distance(x, y):
    return math.hypot(x - 7.5, y - 7.5)


# The twelve pointers, in choice order: is (x, y) of the 16 x 16 grid inked.
SHAPES = [
    inside_arrow,
    lambda x, y: (7 <= x <= 8 and 1 <= y <= 14) or (7 <= y <= 8 and 1 <= x <= 14),
    lambda x, y: 5.5 <= distance(x, y) <= 6.8 or (x in (7, 8) and 5 <= y <= 10) or (y in (7, 8) and 5 <= x <= 10),
    lambda x, y: distance(x, y) <= 4.5,
    lambda x, y: 4.5 <= distance(x, y) <= 6.5,
    lambda x, y: abs(x - 7.5) + abs(y - 7.5) <= 6.5,
    lambda x, y: 2 <= x <= 13 and 2 <= y <= 13 and not (4 <= x <= 11 and 4 <= y <= 11),
    lambda x, y: 4 <= x <= 11 and 4 <= y <= 11,
    lambda x, y: (abs(x - y) <= 1 or abs(x + y - 15) <= 1) and 1 <= x <= 14 and 1 <= y <= 14,
    lambda x, y: 2 <= y <= 13 and abs(x - 7.5) <= (y - 2) * 0.55,
    lambda x, y: distance(x, y) <= 2 or 5 <= distance(x, y) <= 6.5,
    inside_right_arrow,
]
HOT_SPOTS = {1: (1, 1), 12: (28, 15)}  # in cursor pixels; the others point with their centre


def ink(shape):
    """The grid of 0 (clear), 1 (white outline) and 2 (black) of a shape."""
    cells = [[2 if shape(x, y) else 0 for x in range(SIZE)] for y in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if cells[y][x] == 0 and any(
                    0 <= y + dy < SIZE and 0 <= x + dx < SIZE and cells[y + dy][x + dx] == 2
                    for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                cells[y][x] = 1
    return cells


def picture(cells):
    p = resource_pictures.Picture(SIZE, SIZE, GREY)
    for y, row in enumerate(cells):
        for x, cell in enumerate(row):
            if cell:
                p.put(x, y, BLACK if cell == 2 else WHITE)
    return p


def cursor(cells, hot):
    """32 x 32: where the AND bit is clear the XOR bit's colour shows (1 white,
    0 black); elsewhere the screen."""
    width = 2 * SIZE
    and_plane, xor_plane = bytearray(), bytearray()
    for y in range(width):
        and_row, xor_row = 0, 0
        for x in range(width):
            cell = cells[y // 2][x // 2]
            and_row = (and_row << 1) | (1 if cell == 0 else 0)
            xor_row = (xor_row << 1) | (1 if cell == 1 else 0)
        and_plane += and_row.to_bytes(width // 8, "big")
        xor_plane += xor_row.to_bytes(width // 8, "big")
    return struct.pack("<4H", hot[0], hot[1], width, width) + bytes(and_plane) + bytes(xor_plane)


def chooser_frame():
    p = resource_pictures.Picture(30, 18, GREY)
    for x in range(30):
        p.put(x, 0)
        p.put(x, 17)
    for y in range(18):
        p.put(0, y)
        p.put(29, y)
    for row in range(4):
        for x in range(21 + row, 28 - row):
            p.put(x, 7 + row)
    return p


def pictures():
    """{resource id: Picture} of the frame and the pointers' pictures."""
    made = {333: chooser_frame()}
    for n, shape in enumerate(SHAPES, 1):
        made[700 + n] = picture(ink(shape))
    return made


def main():
    made = pictures()
    cursors = [("platform::kCursorResourceType", 500 + n, "kPointerCursor%d" % (500 + n),
                cursor(ink(shape), HOT_SPOTS.get(n, (15, 15)))) for n, shape in enumerate(SHAPES, 1)]
    resource_pictures.write_blob_include(sys.argv[1], "make_pointer_pictures.py", "kPointerPicture",
                                         "LUMARO_POINTER_PICTURES", made, cursors)


if __name__ == "__main__":
    main()
