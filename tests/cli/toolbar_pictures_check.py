#!/usr/bin/python3
"""Finds a module's pictures in a window's snapshot, as the module's
build-time picture script draws them.

Each LOOK is one of:
- ITEM:BITMAP:WIDTH[:SKIP,...]: the toolbar item's rectangle (from the
  picture's item list) shows every image of the bitmap strip, cut into images
  of WIDTH, pixel for pixel somewhere along it. The images are searched for,
  not placed, so the check does not repeat the toolbar's layout. SKIP lists
  images (from 0) that are not looked for, such as buttons shown disabled.
- ITEM:BITMAP: a picture button shows the bitmap in its middle.

  toolbar_pictures_check.py PICTURE SCRIPT LOOK...

Prints one line per look, "ITEM: N of M images shown", and exits 1 when an
image is missing.
"""
import json
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_pictures_check import generated_picture, picture_problems  # noqa: E402


def found(image, rect, rows):
    """Whether `rows` (top-down rows of (r, g, b)) appear inside `rect`."""
    height, width = len(rows), len(rows[0])
    left, top, right, bottom = rect
    pixels = image.load()
    for y in range(max(top, 0), min(bottom, image.height) - height + 1):
        for x in range(max(left, 0), min(right, image.width) - width + 1):
            if all(pixels[x + h, y + v] == rows[v][h] for v in range(height) for h in range(width)):
                return True
    return False


def main():
    picture, script, bars = sys.argv[1], sys.argv[2], sys.argv[3:]
    items = {i["id"]: i for i in json.load(open(picture[:-4] + ".json", encoding="utf-8"))["items"]}
    image = Image.open(picture).convert("RGB")
    failed = False
    for bar in bars:
        fields = bar.split(":")
        if len(fields) == 2:
            item, bitmap = int(fields[0]), int(fields[1])
            problems = picture_problems(image, items[item], bitmap, script) if item in items else ["no item"]
            for p in problems:
                print(p)
            print("%d: %d of 1 images shown" % (item, 0 if problems else 1))
            failed |= bool(problems)
            continue
        item, bitmap, width = int(fields[0]), int(fields[1]), int(fields[2])
        skip = {int(n) for n in fields[3].split(",")} if len(fields) > 3 else set()
        strip = generated_picture(script, bitmap)
        count = strip.width // width
        wanted = [i for i in range(count) if i not in skip]
        shown = 0
        for i in wanted:
            rows = [row[i * width:(i + 1) * width] for row in strip.pixels]
            if item in items and found(image, items[item]["rect"], rows):
                shown += 1
            else:
                print("item %d: image %d of bitmap %d not shown" % (item, i, bitmap))
        print("%d: %d of %d images shown" % (item, shown, len(wanted)))
        failed |= shown != len(wanted)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
