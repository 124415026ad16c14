#!/usr/bin/python3
"""Draws the object-type chooser's pictures and writes them as C++ byte
arrays of 24-bit bottom-up device-independent bitmaps, one kFindPicture<id>
array each, and the LUMARO_FIND_PICTURES table of blob resources:

  200-209  24 x 24 pictures of the object kinds of the chooser's cells, in
           cell order: text, paint object, free path, polygon, group,
           rectangle, rounded rectangle, oval, arc, line
  210      3 x 5 arrow of the chooser button
  211-222  18 x 18 pictures of the style buttons, each followed by its
           pressed form (light on dark): bold, italic, underline, outline,
           strikethrough, shadow

  make_find_pictures.py OUT.inc
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
BLUE = (40, 90, 200)


class Picture(resource_pictures.Picture):
    def __init__(self, width, height, ground=WHITE):
        super().__init__(width, height, ground)

    def outline(self, points, colour=BLACK):
        for a, b in zip(points, points[1:] + points[:1]):
            self.line(a[0], a[1], b[0], b[1], colour)

    def arc(self, cx, cy, rx, ry, start, end, colour=BLACK, steps=96):
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            self.put(int(round(cx + rx * math.cos(a))), int(round(cy - ry * math.sin(a))), colour)


def text():
    p = Picture(24, 24)
    p.line(5, 4, 18, 4)
    p.line(5, 5, 18, 5)
    p.line(11, 4, 11, 19)
    p.line(12, 4, 12, 19)
    p.line(9, 19, 14, 19)
    return p


def paint_object():
    p = Picture(24, 24)
    p.outline([(3, 4), (20, 4), (20, 19), (3, 19)])
    for y in range(12, 19):
        for x in range(4, 20):
            if y - 12 >= abs(x - 9) - 3:
                p.put(x, y, BLUE)
    p.arc(16, 8, 2, 2, 0, 360)
    return p


def free_path():
    p = Picture(24, 24)
    prev = None
    for i in range(41):
        t = i / 40
        x = 3 + 18 * t
        y = 12 - 7 * math.sin(t * 2 * math.pi)
        if prev:
            p.line(prev[0], prev[1], x, y)
        prev = (x, y)
    return p


def polygon():
    p = Picture(24, 24)
    p.outline([(4, 18), (8, 4), (19, 7), (20, 17), (12, 13)])
    return p


def group():
    p = Picture(24, 24)
    p.outline([(3, 3), (13, 3), (13, 12), (3, 12)])
    p.arc(14, 15, 6, 5, 0, 360)
    for x, y in [(2, 2), (21, 2), (2, 21), (21, 21)]:
        p.outline([(x - 1, y - 1), (x + 1, y - 1), (x + 1, y + 1), (x - 1, y + 1)])
    return p


def rectangle():
    p = Picture(24, 24)
    p.outline([(3, 5), (20, 5), (20, 18), (3, 18)])
    return p


def rounded_rectangle():
    p = Picture(24, 24)
    p.line(7, 5, 16, 5)
    p.line(7, 18, 16, 18)
    p.line(3, 9, 3, 14)
    p.line(20, 9, 20, 14)
    p.arc(7, 9, 4, 4, 90, 180)
    p.arc(16, 9, 4, 4, 0, 90)
    p.arc(7, 14, 4, 4, 180, 270)
    p.arc(16, 14, 4, 4, 270, 360)
    return p


def oval():
    p = Picture(24, 24)
    p.arc(11.5, 11.5, 9, 6.5, 0, 360)
    return p


def arc():
    p = Picture(24, 24)
    p.arc(4, 19, 15, 15, 0, 90)
    return p


def line():
    p = Picture(24, 24)
    p.line(4, 19, 19, 4)
    return p


def arrow():
    p = Picture(5, 3)
    for y in range(3):
        for x in range(y, 5 - y):
            p.put(x, y)
    return p


FACE = (192, 192, 192)


def style_letter(p, name, left, top, colour, slant=False):
    """A letter drawn twice the size of the shared small letters."""
    resource_pictures.draw_letter(p.put, name, left, top, colour, scale=2, slant=2 if slant else 0)


def style_button(kind, pressed):
    ground, ink = (BLACK, WHITE) if pressed else (FACE, BLACK)
    p = Picture(18, 18, ground)
    if kind == "bold":
        style_letter(p, "B", 4, 2, ink)
        style_letter(p, "B", 5, 2, ink)
    elif kind == "italic":
        style_letter(p, "I", 3, 2, ink, slant=True)
    elif kind == "underline":
        style_letter(p, "U", 4, 1, ink)
        p.line(2, 16, 15, 16, ink)
    elif kind == "outline":
        style_letter(p, "O", 4, 2, ink)
        p.line(7, 5, 10, 12, GREY)
    elif kind == "strikethrough":
        style_letter(p, "S", 4, 2, ink)
        p.line(2, 8, 15, 8, ink)
        p.line(2, 9, 15, 9, ink)
    else:
        style_letter(p, "S", 5, 3, GREY)
        style_letter(p, "S", 4, 2, ink)
    return p


def pictures():
    cells = [text, paint_object, free_path, polygon, group, rectangle, rounded_rectangle, oval, arc, line]
    made = {199 + cell: draw() for cell, draw in enumerate(cells, 1)}
    made[210] = arrow()
    for n, kind in enumerate(["bold", "italic", "underline", "outline", "strikethrough", "shadow"]):
        made[211 + 2 * n] = style_button(kind, False)
        made[212 + 2 * n] = style_button(kind, True)
    return made


def main():
    resource_pictures.write_blob_include(sys.argv[1], "make_find_pictures.py", "kFindPicture", "LUMARO_FIND_PICTURES",
                                         pictures())


main()
