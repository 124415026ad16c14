"""Reads an image file with PIL, independently of the code under test.

Usage: read_image.py FILE [X,Y ...]
Prints "FORMAT WIDTH HEIGHT COLOURS INTERLACED" on the first line (COLOURS:
the number of distinct colours), then "R G B" for every pixel asked for.
"""
import sys

from PIL import Image

with Image.open(sys.argv[1]) as image:
    kind = image.format
    if kind == "GIF":
        interlaced = 1 if image.tile and image.tile[0][3][1] else 0  # the frame's flag, before decoding
    else:
        interlaced = 1 if image.info.get("progressive") or image.info.get("progression") else 0
    image.load()
    rgb = image.convert("RGB")
    colours = rgb.getcolors(1 << 24)
    print(kind, rgb.width, rgb.height, len(colours), interlaced)
    for point in sys.argv[2:]:
        x, y = (int(v) for v in point.split(","))
        print(*rgb.getpixel((x, y)))
