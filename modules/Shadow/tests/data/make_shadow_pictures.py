#!/usr/bin/python3
"""Draws the Shadow dialog's pictures and writes them as C++ byte arrays of
24-bit bottom-up device-independent bitmaps, one kShadowPicture<id> array
each, and the LUMARO_SHADOW_PICTURES table of blob resources:

  6615  60 x 60  an object casting a hard shadow (the Object type)
  6616  60 x 60  an object casting a soft, blurred shadow (the Image type)
  6501  20 x 20  distance: a slanted arrow from a corner
  6500  20 x 20  angle: two arms and the arc between them
  6612  16 x 16  offset: a double-headed arrow

  make_shadow_pictures.py OUT.inc
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

FACE = (192, 192, 192)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
BLUE = (40, 90, 200)


def object_picture(soft):
    p = resource_pictures.Picture(60, 60, WHITE)
    # The shadow first, offset down and right; a soft one fades at its rim.
    for y in range(60):
        for x in range(60):
            inside = 18 <= x < 52 and 18 <= y < 52
            if soft:
                edge = min(x - 14, 56 - x, y - 14, 56 - y)
                if edge >= 0:
                    level = max(0, 200 - min(edge, 8) * 15)
                    p.put(x, y, (level, level, level))
            elif inside:
                p.put(x, y, (96, 96, 96))
    for y in range(8, 42):
        for x in range(8, 42):
            p.put(x, y, BLUE)
    for a, b in ((8, 41), (41, 8)):
        p.line(8, a, 41, a)
        p.line(a, 8, a, 41)
    return p


def distance_picture():
    p = resource_pictures.Picture(20, 20, FACE)
    p.line(3, 16, 16, 3)
    for i in range(5):
        p.put(16 - i, 3)
        p.put(16, 3 + i)
    p.line(2, 17, 5, 17)
    p.line(2, 14, 2, 17)
    return p


def angle_picture():
    p = resource_pictures.Picture(20, 20, FACE)
    p.line(3, 16, 17, 16)
    p.line(3, 16, 14, 5)
    for i in range(25):
        a = math.radians(45 * i / 24)
        p.put(int(round(3 + 9 * math.cos(a))), int(round(16 - 9 * math.sin(a))), BLUE)
    return p


def offset_picture():
    p = resource_pictures.Picture(16, 16, FACE)
    p.line(2, 8, 13, 8)
    for i in range(1, 4):
        p.put(2 + i, 8 - i)
        p.put(2 + i, 8 + i)
        p.put(13 - i, 8 - i)
        p.put(13 - i, 8 + i)
    return p


def main():
    made = {6615: object_picture(False), 6616: object_picture(True), 6501: distance_picture(),
            6500: angle_picture(), 6612: offset_picture()}
    resource_pictures.write_blob_include(sys.argv[1], "make_shadow_pictures.py", "kShadowPicture",
                                         "LUMARO_SHADOW_PICTURES", made)


if __name__ == "__main__":
    main()
