#!/usr/bin/python3
"""Compares a painted HSL wheel with one ImageMagick makes.

wheel_check.py PICTURE.png X Y LIGHTNESS FACE
  The wheel's 76 x 76 square lies at (X, Y) of the picture. ImageMagick's -fx
  makes the wheel in HSL (hue the direction from the middle, counter-clockwise
  from the right; saturation the distance over the radius 38; lightness
  LIGHTNESS percent), read back as sRGB; outside the circle the reference is
  FACE ("#rrggbb"). Prints the share of pixels within 2 of the reference in
  every channel.
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image

SIZE, RADIUS = 76, 38.0


def main():
    picture, x, y, lightness, face = sys.argv[1:6]
    x, y, lightness = int(x), int(y), float(lightness) / 100
    angle = "atan2(38-(j+0.5),(i+0.5)-38)/(2*pi)"
    with tempfile.TemporaryDirectory() as folder:
        reference = os.path.join(folder, "wheel.png")
        subprocess.run(
            ["/usr/bin/convert", "-size", "%dx%d" % (SIZE, SIZE), "xc:black",
             "-channel", "R", "-fx", "%s - floor(%s)" % (angle, angle),
             "-channel", "G", "-fx", "min(hypot(i+0.5-38,38-(j+0.5))/38,1)",
             "-channel", "B", "-fx", "%g" % lightness, "+channel",
             "-set", "colorspace", "HSL", "-colorspace", "sRGB", "-depth", "8", "PNG24:" + reference],
            check=True)
        outside = tuple(int(face[i:i + 2], 16) for i in (1, 3, 5))
        with Image.open(reference) as made, Image.open(picture) as painted:
            made, painted = made.convert("RGB"), painted.convert("RGB")
            close = 0
            for j in range(SIZE):
                for i in range(SIZE):
                    inside = (i + 0.5 - RADIUS) ** 2 + (RADIUS - j - 0.5) ** 2 <= RADIUS ** 2
                    want = made.getpixel((i, j)) if inside else outside
                    got = painted.getpixel((x + i, y + j))
                    close += all(abs(a - b) <= 2 for a, b in zip(want, got))
    print("%.4f" % (close / (SIZE * SIZE)))


if __name__ == "__main__":
    main()
