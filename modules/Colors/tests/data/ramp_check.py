#!/usr/bin/python3
"""Compares a painted colour ramp with one ImageMagick makes.

ramp_check.py PICTURE.png X Y WIDTH HEIGHT FROM TO [SKIP_X SKIP_WIDTH]
  FROM and TO are "#rrggbb"; the columns SKIP_X .. SKIP_X + SKIP_WIDTH - 1 of
  the picture (a thumb drawn over the ramp) are left out. The ramp at (X, Y) in the picture is cut into
  strips four pixels wide that step from FROM towards TO, one step short of
  it: ImageMagick makes a gradient of n + 1 pixels (n the strips), keeps the
  first n, widens each to four pixels and crops to WIDTH. Prints the share of
  pixels within 2 of the reference in every channel.
"""
import math
import os
import subprocess
import sys
import tempfile

from PIL import Image


def main():
    picture, x, y, width, height, start, end = sys.argv[1:8]
    x, y, width, height = int(x), int(y), int(width), int(height)
    skip = range(int(sys.argv[8]), int(sys.argv[8]) + int(sys.argv[9])) if len(sys.argv) > 9 else range(0)
    strips = math.ceil(width / 4)
    with tempfile.TemporaryDirectory() as folder:
        reference = os.path.join(folder, "reference.png")
        subprocess.run(
            ["/usr/bin/convert", "-size", "1x%d" % (strips + 1), "gradient:%s-%s" % (start, end), "-rotate", "-90",
             "-crop", "%dx1+0+0" % strips, "+repage", "-filter", "point", "-resize", "%dx%d!" % (strips * 4, height),
             "-crop", "%dx%d+0+0" % (width, height), "+repage", "-depth", "8", "PNG24:" + reference],
            check=True)
        with Image.open(reference) as made, Image.open(picture) as painted:
            made = made.convert("RGB")
            painted = painted.convert("RGB").crop((x, y, x + width, y + height))
            pairs = [(made.getpixel((i, j)), painted.getpixel((i, j))) for j in range(height) for i in range(width)
                     if x + i not in skip]
    close = sum(1 for a, b in pairs if all(abs(p - q) <= 2 for p, q in zip(a, b)))
    print("%.4f" % (close / len(pairs)))


if __name__ == "__main__":
    main()
