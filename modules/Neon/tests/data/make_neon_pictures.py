#!/usr/bin/python3
"""Draws the neon palette's pop-up pictures and writes them as C++ byte
arrays of 24-bit bottom-up device-independent bitmaps, one kNeonPicture<id>
array each, and the LUMARO_NEON_PICTURES table of blob resources.

Each picture is a thick grey stroke on white, 10 pixels high, with the
path it follows drawn as a thin black line:

  118 miter join   119 round join   120 bevel join   (a turn, 30 wide)
  121 round cap    122 square cap   123 butt cap     (a stroke's end, 28 wide)
  154 no taper     155 tapered start  156 tapered end  157 both tapered (40 wide)

and the buttons beside the colour wells, 16 x 16 on the button face: the
outer layer's wide glow (167) and the core's narrow line (168) of a full
stroke, and of a Partial one, which lies to one side of its path (171, 172).

  make_neon_pictures.py OUT.inc
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

HEIGHT = 10
WHITE, STROKE, PATH = (255, 255, 255), (128, 128, 128), (0, 0, 0)


def painted(width, inside, path):
    """A picture where `inside(px, py)` (at a pixel's centre) is the stroke
    and `path(x, y)` the line it follows."""
    p = resource_pictures.Picture(width, HEIGHT, WHITE)
    for y in range(HEIGHT):
        for x in range(width):
            if path(x, y):
                p.put(x, y, PATH)
            elif inside(x + 0.5, y + 0.5):
                p.put(x, y, STROKE)
    return p


def distance_to_segment(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def distance_to_line(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    return abs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / math.hypot(bx - ax, by - ay)


# A path that comes in from the top left, turns at the tip and goes back to
# the bottom left; the join's stroke is 4 wide.
JOIN_PATH = ((2, 1), (18, 5), (2, 9))
JOIN_HALF = 2.0


def join(style):
    """The turn of JOIN_PATH: past the tip the stroke ends square across it
    (bevel), rounds it, or runs on to where its edges meet (miter)."""
    start, tip, end = JOIN_PATH
    arms = ((start, tip), (end, tip))
    # Where the strokes' outer corners at the tip lie across.
    bevel = tip[0] + JOIN_HALF * (tip[1] - start[1]) / math.hypot(tip[0] - start[0], tip[1] - start[1])

    def inside(px, py):
        near = any(distance_to_segment(px, py, a, b) <= JOIN_HALF for a, b in arms)
        if px <= bevel:
            return near
        if style == "miter":
            return all(distance_to_line(px, py, a, b) <= JOIN_HALF for a, b in arms)
        return near and style == "round"

    def path(x, y):
        return any(distance_to_segment(x + 0.5, y + 0.5, a, b) <= 0.5 for a, b in arms)
    return painted(30, inside, path)


def cap(style):
    """A stroke 6 high whose path ends at x = 18: the stroke stops there
    (butt), or goes on 3 more, round or square."""
    def inside(px, py):
        if not 2 <= py <= 8 or px < 2:
            return False
        if px <= 18:
            return True
        if style == "round":
            return math.hypot(px - 18, py - 5) <= 3
        return style == "square" and px <= 21
    return painted(28, inside, lambda x, y: y == 5 and 2 <= x <= 18)


def taper(start, end):
    """A stroke 8 high across the picture, narrowing to its path's end at
    the start, the end, both or neither."""
    def inside(px, py):
        if not 3 <= px <= 37:
            return False
        half = 4.0
        if start:
            half = min(half, (px - 3) / 4)
        if end:
            half = min(half, (37 - px) / 4)
        return abs(py - 5) <= half
    return painted(40, inside, lambda x, y: y == 5 and 3 <= x <= 36)


FACE = (192, 192, 192)


def layer(top, bottom, colour):
    """A band across a 16 x 16 button from row `top` to row `bottom`, with the
    path as a black line across the middle."""
    p = resource_pictures.Picture(16, 16, FACE)
    for y in range(top, bottom + 1):
        for x in range(2, 14):
            p.put(x, y, colour)
    for x in range(1, 15):
        p.put(x, 8, PATH)
    return p


def main():
    made = {118: join("miter"), 119: join("round"), 120: join("bevel"),
            121: cap("round"), 122: cap("square"), 123: cap("butt"),
            154: taper(False, False), 155: taper(True, False), 156: taper(False, True), 157: taper(True, True),
            167: layer(3, 13, STROKE), 168: layer(7, 9, (64, 64, 64)), 171: layer(2, 7, STROKE), 172: layer(5, 6, (64, 64, 64))}
    resource_pictures.write_blob_include(sys.argv[1], "make_neon_pictures.py", "kNeonPicture",
                                         "LUMARO_NEON_PICTURES", made)


if __name__ == "__main__":
    main()
