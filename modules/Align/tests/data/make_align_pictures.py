#!/usr/bin/python3
"""Draws the Align palette's button pictures and writes them as C++ byte
arrays of 24-bit bottom-up device-independent bitmaps, one kAlignPicture<id>
array each, and the LUMARO_ALIGN_PICTURES table of blob resources.

Each picture is 20 x 20: three objects (grey blocks of different sizes) and,
for an alignment, the line they meet on (black); a distribution shows the
equal steps as marks along the far edge. The normal look lies on the button
face, the chosen one (the button that is on) on white with blue objects:

  210/238  no change          211/239  right edges   212/240  centres across
  213/241  left edges         231/247  top edges     232/248  centres down
  233/249  bottom edges       218/255  one under another
  254/256  one beside another
  214/242, 215/243, 216/244, 217/245  spread down: equal gaps, tops, centres, bottoms
  234/250, 235/251, 236/252, 237/253  spread across: equal gaps, lefts, centres, rights

  make_align_pictures.py OUT.inc
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

SIZE = 20
# The normal look's ground and objects, then the chosen look's.
FACE, GREY = (192, 192, 192), (110, 110, 110)
WHITE, BLUE = (255, 255, 255), (40, 90, 200)

# The three objects of a row (across: x, width; down: y, height).
SPOTS = ((3, 4), (8, 6), (14, 3))
# Their lengths the other way.
LENGTHS = (9, 13, 6)


def blocks_down(where):
    """Three blocks side by side placed down the picture: "top", "centre",
    "bottom", "loose" (no common edge), "row" (one under another) or a
    spread ("gaps", "tops", "centres", "bottoms")."""
    out = []
    for i, ((x, w), h) in enumerate(zip(SPOTS, LENGTHS)):
        if where == "top":
            y = 3
        elif where == "centre":
            y = 10 - h // 2
        elif where == "bottom":
            y = 17 - h
        elif where == "loose":
            y = (2, 7, 11)[i]
        elif where == "row":
            h = 5
            y = 2 + 6 * i
            x, w = 6 + 2 * i, 8
        else:
            h = 4
            y = 2 + 6 * i
        out.append((x, y, w, h))
    return out


def draw(blocks, lines, ground, ink):
    p = resource_pictures.Picture(SIZE, SIZE, ground)
    for x, y, w, h in blocks:
        for v in range(y, y + h):
            for u in range(x, x + w):
                p.put(u, v, ink)
    for x0, y0, x1, y1 in lines:
        p.line(x0, y0, x1, y1)
    return p


def down_lines(where):
    line = {"top": 3, "centre": 10, "bottom": 16}.get(where)
    lines = [(1, line, 18, line)] if line is not None else []
    # A spread's equal steps: a mark at each block's edge or middle, or in each gap.
    marks = {"gaps": (7, 13), "tops": (2, 8, 14), "centres": (4, 10, 16), "bottoms": (5, 11, 17)}.get(where, ())
    lines += [(17, m, 19, m) for m in marks]
    return lines


def turned(picture):
    """The same picture across instead of down: mirrored on its diagonal."""
    out = resource_pictures.Picture(SIZE, SIZE, picture.pixels[0][0])
    for y in range(SIZE):
        for x in range(SIZE):
            out.put(y, x, picture.pixels[y][x])
    return out


def pair(where, across):
    made = []
    for ground, ink in ((FACE, GREY), (WHITE, BLUE)):
        p = draw(blocks_down(where), down_lines(where), ground, ink)
        made.append(turned(p) if across else p)
    return made


# (normal, chosen, arrangement, across)
PICTURES = (
    (210, 238, "loose", False),
    (231, 247, "top", False),
    (232, 248, "centre", False),
    (233, 249, "bottom", False),
    (218, 255, "row", False),
    (214, 242, "gaps", False),
    (215, 243, "tops", False),
    (216, 244, "centres", False),
    (217, 245, "bottoms", False),
    (213, 241, "top", True),
    (212, 240, "centre", True),
    (211, 239, "bottom", True),
    (254, 256, "row", True),
    (234, 250, "gaps", True),
    (235, 251, "tops", True),
    (236, 252, "centres", True),
    (237, 253, "bottoms", True),
)


def main():
    made = {}
    for normal, chosen, where, across in PICTURES:
        made[normal], made[chosen] = pair(where, across)
    resource_pictures.write_blob_include(sys.argv[1], "make_align_pictures.py", "kAlignPicture",
                                         "LUMARO_ALIGN_PICTURES", made)


if __name__ == "__main__":
    main()
