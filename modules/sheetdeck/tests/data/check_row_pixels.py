#!/usr/bin/env python3
"""Checks pixels of a painted row saved as PNG, independently of the painter.

Usage: check_row_pixels.py ROW.png X,Y,R,G,B ... Each argument names a pixel
and the colour it must have. Exits 0 when every pixel matches, 1 otherwise,
printing the pixels that differ.
"""
import sys

from PIL import Image


def main():
    image = Image.open(sys.argv[1]).convert("RGB")
    wrong = []
    for wanted in sys.argv[2:]:
        x, y, r, g, b = (int(v) for v in wanted.split(","))
        got = image.getpixel((x, y))
        if got != (r, g, b):
            wrong.append(f"({x}, {y}) is {got}, not {(r, g, b)}")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
