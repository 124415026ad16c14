#!/usr/bin/env python3
"""Makes the layout palette's row pictures as 24-bit DIBs in a C++ include.

Each picture is drawn from a few primitives on a 15 x 17 grid (the trash and
the swap button on larger ones); the include defines one byte array per
picture and the table the module's resources list.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
from resource_pictures import dib_24  # noqa: E402

W, H = 15, 17
WHITE, BLACK, GREY = (255, 255, 255), (0, 0, 0), (192, 192, 192)
DARK, RED, TEAL, BLUE = (64, 64, 64), (204, 0, 0), (0, 153, 153), (0, 0, 204)


def canvas(colour=WHITE, w=W, h=H):
    return [[colour] * w for _ in range(h)]


def rect(p, top, left, bottom, right, colour, fill=False):
    for y in range(top, bottom):
        for x in range(left, right):
            edge = y in (top, bottom - 1) or x in (left, right - 1)
            if fill or edge:
                p[y][x] = colour


def hline(p, y, x0, x1, colour):
    for x in range(x0, x1):
        p[y][x] = colour


def vline(p, x, y0, y1, colour):
    for y in range(y0, y1):
        p[y][x] = colour


def dot(p, cy, cx, r, colour):
    for y in range(len(p)):
        for x in range(len(p[0])):
            if (y - cy) ** 2 + (x - cx) ** 2 <= r * r:
                p[y][x] = colour


def box(sign):
    p = canvas()
    rect(p, 4, 3, 13, 12, BLACK)
    hline(p, 8, 5, 10, BLACK)
    if sign == "+":
        vline(p, 7, 6, 11, BLACK)
    return p


def layers(kind):
    p = canvas()
    for k in range(3):
        rect(p, 3 + 3 * k, 2 + k, 8 + 3 * k, 12 + k, DARK)
    if kind == "grid":
        p = canvas()
        for k in range(3, 14, 3):
            hline(p, k, 2, 13, DARK)
            vline(p, k, 2, 14, DARK)
    elif kind == "columns":
        p = canvas()
        rect(p, 2, 1, 15, 14, DARK)
        rect(p, 4, 3, 13, 7, BLUE, True)
        rect(p, 4, 8, 13, 12, BLUE, True)
    elif kind == "protected":
        p = canvas()
        rect(p, 2, 3, 15, 12, DARK)
        vline(p, 5, 2, 15, RED)
        hline(p, 5, 3, 12, RED)
    return p


def page(framed):
    p = canvas()
    rect(p, 2, 3, 15, 12, BLACK)
    if framed:
        rect(p, 4, 5, 13, 10, TEAL, True)
    else:
        hline(p, 5, 5, 10, DARK)
        hline(p, 8, 5, 10, DARK)
        hline(p, 11, 5, 10, DARK)
    return p


def letters(text_colour, extra):
    p = canvas()
    hline(p, 3, 3, 12, text_colour)
    vline(p, 7, 3, 13, text_colour)
    if extra:
        for x in range(2, 13):
            p[14 - abs(x - 7) // 3][x] = BLUE
    return p


def simple(kind):
    p = canvas()
    if kind == "group":
        rect(p, 3, 2, 10, 9, RED, True)
        dot(p, 10, 9, 3, TEAL)
    elif kind == "pen":
        for k in range(2, 13, 2):
            p[2][k] = p[14][k] = DARK
        for k in range(3, 12):
            p[15 - k][k] = BLUE
    elif kind == "ruler":
        rect(p, 10, 1, 14, 14, DARK)
        for k in range(2, 13, 3):
            vline(p, k, 10, 12, DARK)
        for k in range(2, 9):
            p[9 - k][k + 4] = RED
    elif kind == "arrows":
        rect(p, 2, 1, 15, 14, DARK)
        hline(p, 6, 3, 12, BLUE)
        hline(p, 11, 3, 12, RED)
    elif kind == "film":
        rect(p, 2, 3, 15, 12, DARK, True)
        for y in range(3, 15, 3):
            p[y][4] = p[y][10] = WHITE
    elif kind == "extrude":
        rect(p, 4, 2, 14, 12, DARK)
        hline(p, 9, 4, 11, RED)
        p[8][9] = p[10][9] = RED
    elif kind == "points":
        for cy, cx in ((3, 3), (3, 11), (8, 7), (13, 3), (13, 11)):
            dot(p, cy, cx, 1, BLUE)
    elif kind == "hammer":
        hline(p, 3, 3, 11, DARK)
        vline(p, 7, 3, 13, DARK)
        for k in range(5):
            hline(p, 9 + k, 9 - k, 10 + k, RED)
    return p


def cell(background, mark):
    p = canvas(background)
    if mark == "dot":
        dot(p, 8, 7, 2, BLACK)
    elif mark == "square":
        rect(p, 6, 5, 11, 10, BLACK)
    elif mark == "padlock":
        rect(p, 8, 4, 14, 11, BLACK, True)
        rect(p, 4, 5, 9, 10, BLACK)
    return p


def trash(enabled):
    p = canvas(GREY, 24, 24)
    colour = DARK if enabled else (160, 160, 160)
    hline(p, 5, 5, 19, colour)
    rect(p, 7, 7, 21, 17, colour)
    for x in (10, 12, 14):
        vline(p, x, 9, 19, colour)
    return p


def swap(pressed):
    p = canvas(DARK if pressed else GREY, 24, 24)
    arrow = WHITE if pressed else BLACK
    hline(p, 8, 5, 19, arrow)
    hline(p, 15, 5, 19, arrow)
    p[7][17] = p[9][17] = p[14][6] = p[16][6] = arrow
    return p


def header(kind):
    """The pictures over the columns and on the palette's buttons."""
    p = canvas(GREY)
    if kind == "eye":
        for x in range(2, 13):
            p[8 - min(x - 2, 12 - x) // 2][x] = p[8 + min(x - 2, 12 - x) // 2][x] = BLACK
        dot(p, 8, 7, 1, BLACK)
    elif kind == "lock":
        rect(p, 8, 4, 14, 11, BLACK, True)
        rect(p, 4, 5, 9, 10, BLACK)
    elif kind == "printer":
        rect(p, 3, 4, 8, 11, BLACK)
        rect(p, 7, 2, 13, 13, BLACK, True)
    elif kind == "colour":
        rect(p, 3, 3, 14, 12, RED, True)
    elif kind == "master":
        rect(p, 2, 3, 15, 12, BLACK)
        hline(p, 6, 5, 10, BLUE)
    elif kind == "clock":
        dot(p, 8, 7, 5, BLACK)
        dot(p, 8, 7, 4, GREY)
        vline(p, 7, 5, 9, BLACK)
        hline(p, 8, 7, 10, BLACK)
    elif kind == "new-page":
        rect(p, 2, 3, 15, 12, BLACK)
        hline(p, 8, 5, 10, RED)
        vline(p, 7, 6, 11, RED)
    elif kind == "new-layer":
        for k in range(3):
            rect(p, 3 + 4 * k, 2, 6 + 4 * k, 13, BLACK)
        vline(p, 7, 1, 4, RED)
    elif kind == "onion":
        for k in range(3):
            rect(p, 2 + 2 * k, 2 + 2 * k, 11 + 2 * k, 9 + 2 * k, (DARK, TEAL, BLACK)[k])
    elif kind == "search":
        dot(p, 6, 6, 4, BLACK)
        dot(p, 6, 6, 3, GREY)
        for k in range(4):
            p[10 + k][10 + k] = BLACK
    return p


def sheet(p, top, left, bottom, right, fold=None):
    """A sheet outline with lines of text, and a dashed fold line."""
    rect(p, top, left, bottom, right, BLACK)
    rect(p, top + 1, left + 1, bottom - 1, right - 1, WHITE, True)
    for y in range(top + 4, bottom - 3, 4):
        hline(p, y, left + 3, right - 3, DARK)
    if fold == "across":
        for x in range(left, right, 2):
            p[(top + bottom) // 2][x] = RED
    elif fold == "down":
        for y in range(top, bottom, 2):
            p[y][(left + right) // 2] = RED


def preview(layout):
    """The Document Setup dialog's picture of a layout, 64 x 44."""
    p = canvas(WHITE, 64, 44)
    if layout == "single":
        sheet(p, 4, 20, 42, 46)
    elif layout == "facing":
        sheet(p, 4, 6, 42, 32)
        sheet(p, 4, 32, 42, 58)
    elif layout == "facing-first":
        sheet(p, 4, 32, 42, 58)
        sheet(p, 4, 6, 42, 32)
        rect(p, 5, 7, 41, 31, GREY, True)
    elif layout == "tent":
        sheet(p, 4, 12, 42, 52, "across")
    elif layout == "greeting":
        sheet(p, 4, 12, 42, 52, "across")
        for y in range(4, 42, 2):
            p[y][32] = RED
    elif layout == "quarter":
        sheet(p, 4, 12, 42, 52, "down")
        for x in range(12, 52, 2):
            p[23][x] = RED
    return p


def measure(across):
    """The width (across) or height arrow beside the size fields, 16 x 16."""
    p = canvas(GREY, 16, 16)
    for k in range(2, 14):
        if across:
            p[8][k] = BLACK
        else:
            p[k][8] = BLACK
    for k in range(1, 4):
        for end in (2 + k, 13 - k):
            if across:
                p[8 - k][end] = p[8 + k][end] = BLACK
            else:
                p[end][8 - k] = p[end][8 + k] = BLACK
    return p


PICTURES = {
    700: box("+"), 710: box("-"),
    740: layers("stack"), 760: layers("grid"), 770: layers("columns"), 777: layers("protected"),
    800: page(False), 810: page(True),
    820: simple("group"), 830: simple("pen"), 840: simple("ruler"), 850: letters(BLACK, False),
    860: simple("arrows"), 870: letters(BLACK, True), 880: simple("film"), 890: simple("extrude"),
    730: simple("points"), 900: simple("hammer"),
    643: cell(WHITE, "square"), 644: cell(WHITE, "dot"), 645: cell(WHITE, None), 646: cell(GREY, "dot"),
    647: cell(GREY, None), 648: cell(GREY, "square"), 649: cell(WHITE, "padlock"),
    3024: trash(True), 3025: trash(False), 598: swap(True), 599: swap(False),
    3001: header("eye"), 3002: header("lock"), 3003: header("printer"), 3004: header("colour"),
    3007: header("master"), 3008: header("clock"), 3020: header("new-page"), 3021: header("new-layer"),
    3022: header("onion"), 3023: header("search"),
    600: preview("tent"), 601: preview("greeting"), 602: preview("quarter"), 603: preview("single"),
    604: preview("facing"), 605: preview("facing-first"), 610: measure(True), 612: measure(False),
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--include", required=True)
    args = parser.parse_args()
    out = ["// Made by make_row_pictures.py; do not edit."]
    for picture, rows in sorted(PICTURES.items()):
        data = dib_24(rows)
        out.append(f"constexpr unsigned char kRowPicture{picture}[] = {{{', '.join(str(b) for b in data)}}};")
    out.append("#define LAYOUT_ROW_PICTURES \\")
    entries = [f"  {{lm::palettekit::kBitmapResourceType, {p}, kRowPicture{p}, sizeof kRowPicture{p}}}"
               for p in sorted(PICTURES)]
    out.append(", \\\n".join(entries))
    with open(args.include, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
