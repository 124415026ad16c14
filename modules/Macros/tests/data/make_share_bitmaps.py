#!/usr/bin/python3
"""Draws the sharing pane's (and the ClipArt palette's) bitmaps and writes them as C++ byte arrays of
24-bit bottom-up device-independent bitmaps (header, then pixel rows padded
to four bytes), one kShareBitmap<id> array each, and the kShareBitmaps table.

  make_share_bitmaps.py OUT.inc
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

YELLOW = (255, 214, 64)
DARK_YELLOW = (200, 150, 20)
GREY = (160, 160, 160)
DARK_GREY = (90, 90, 90)
WHITE = (255, 255, 255)
BLUE = (40, 90, 200)
RED = (200, 40, 40)
BLACK = (0, 0, 0)
MAGENTA = (255, 0, 255)

# A 5 x 7 font of the letters the pictures spell.
FONT = {
    "P": ["1111.", "1...1", "1...1", "1111.", "1....", "1....", "1...."],
    "R": ["1111.", "1...1", "1...1", "1111.", "1.1..", "1..1.", "1...1"],
    "E": ["11111", "1....", "1....", "1111.", "1....", "1....", "11111"],
    "V": ["1...1", "1...1", "1...1", "1...1", "1...1", ".1.1.", "..1.."],
    "I": [".111.", "..1..", "..1..", "..1..", "..1..", "..1..", ".111."],
    "W": ["1...1", "1...1", "1...1", "1.1.1", "1.1.1", "1.1.1", ".1.1."],
    "N": ["1...1", "11..1", "1.1.1", "1..11", "1...1", "1...1", "1...1"],
    "O": [".111.", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
    "T": ["11111", "..1..", "..1..", "..1..", "..1..", "..1..", "..1.."],
    "A": [".111.", "1...1", "1...1", "11111", "1...1", "1...1", "1...1"],
    "D": ["1111.", "1...1", "1...1", "1...1", "1...1", "1...1", "1111."],
    "Y": ["1...1", "1...1", ".1.1.", "..1..", "..1..", "..1..", "..1.."],
    "U": ["1...1", "1...1", "1...1", "1...1", "1...1", "1...1", ".111."],
}


class Picture(resource_pictures.Picture):
    def fill(self, left, top, right, bottom, colour):
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour):
        self.fill(left, top, right, top + 1, colour)
        self.fill(left, bottom - 1, right, bottom, colour)
        self.fill(left, top, left + 1, bottom, colour)
        self.fill(right - 1, top, right, bottom, colour)

    def text(self, words, left, top, scale, colour):
        x = left
        for letter in words:
            if letter != " ":
                for row, line in enumerate(FONT[letter]):
                    for column, bit in enumerate(line):
                        if bit == "1":
                            self.fill(x + column * scale, top + row * scale, x + (column + 1) * scale,
                                      top + (row + 1) * scale, colour)
            x += 6 * scale


def folder(width, height, body, edge):
    p = Picture(width, height, WHITE)
    p.fill(2, 4, width // 2, 9, body)
    p.fill(2, 8, width - 2, height - 2, body)
    p.frame(2, 8, width - 2, height - 2, edge)
    return p


def pictures():
    made = {}
    # The ClipArt palette's category scroll button: its upper half steps back, its lower half on.
    scroll = Picture(12, 12, GREY)
    scroll.frame(0, 0, 12, 12, DARK_GREY)
    for row in range(3):
        scroll.fill(5 - row, 2 + row, 7 + row, 3 + row, BLACK)
        scroll.fill(5 - row, 9 - row, 7 + row, 10 - row, BLACK)
    made[102] = scroll
    ready = Picture(100, 100, YELLOW)
    ready.frame(0, 0, 100, 100, DARK_YELLOW)
    ready.text("PREVIEW", 8, 22, 2, DARK_GREY)
    ready.text("NOT", 32, 44, 2, DARK_GREY)
    ready.text("READY", 20, 66, 2, DARK_GREY)
    made[103] = ready
    # The activity indicator's six frames: a ring of dots of which one is
    # lit, on the key colour (the bottom-left pixel), which is drawn as clear.
    ring = [(13, 2), (22, 8), (22, 18), (13, 24), (4, 18), (4, 8)]
    for step in range(6):
        busy = Picture(32, 32, MAGENTA)
        for dot, (left, top) in enumerate(ring):
            busy.fill(left, top, left + 6, top + 6, BLUE if dot == step else DARK_GREY)
        made[120 + step] = busy
    shared = folder(43, 36, YELLOW, DARK_YELLOW)
    shared.fill(16, 16, 27, 27, BLUE)
    made[108] = shared
    up = folder(45, 33, YELLOW, DARK_YELLOW)
    up.fill(20, 12, 25, 28, RED)
    up.fill(16, 14, 29, 17, RED)
    up.text("UP", 28, 20, 1, DARK_GREY)
    made[109] = up
    unplugged = Picture(100, 100, WHITE)
    unplugged.frame(0, 0, 100, 100, GREY)
    unplugged.fill(10, 46, 42, 54, DARK_GREY)
    unplugged.fill(42, 40, 48, 60, BLACK)
    unplugged.fill(58, 40, 64, 60, BLACK)
    unplugged.fill(64, 46, 90, 54, DARK_GREY)
    made[111] = unplugged
    torn = Picture(100, 100, WHITE)
    torn.frame(10, 10, 90, 90, DARK_GREY)
    torn.fill(40, 25, 60, 45, GREY)
    torn.fill(30, 48, 70, 80, GREY)
    for x in range(10, 90):
        y = 50 + (x % 10 if (x // 10) % 2 == 0 else 10 - x % 10)
        torn.fill(x, y, x + 1, y + 2, WHITE)
    made[112] = torn
    # The user lists' small icons, on the key colour: a user online (green), offline (grey).
    for number, (body, edge) in ((117, ((0, 170, 60), (0, 100, 30))), (118, (GREY, DARK_GREY))):
        user = Picture(16, 16, MAGENTA)
        user.fill(5, 1, 11, 7, body)
        user.fill(2, 8, 14, 15, body)
        user.frame(2, 8, 14, 15, edge)
        made[number] = user
    made[113] = folder(43, 36, GREY, DARK_GREY)
    made[113].fill(16, 16, 27, 27, DARK_GREY)
    return made


def main():
    resource_pictures.write_blob_include(sys.argv[1], "make_share_bitmaps.py", "kShareBitmap", "LUMARO_SHARE_BITMAPS",
                                         pictures())


main()
