#!/usr/bin/python3
"""Finds a module's bitmaps in the items of a window's snapshot, as the
module's build-time picture script draws them, the items' rectangles taken
from the picture's item list.

Each LOOK is one of:
- ITEM:BITMAP: the item shows the bitmap, pixel for pixel, somewhere in it;
- ITEM:-BITMAP: it shows it nowhere;
- ITEM:BITMAP@X,Y: the bitmap lies with its top left X, Y pixels right of
  and below the item's, pixel for pixel where it falls inside the item (the
  item's outer line of pixels, its frame, left out).

  item_bitmaps_check.py PICTURE SCRIPT LOOK...

Prints one line per look and exits 1 when any is not as it says.
"""
import json
import os
import re
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_pictures_check import generated_picture  # noqa: E402
from toolbar_pictures_check import found  # noqa: E402


def wrong_pixels(image, rect, picture, dx, dy):
    """The pixels of `picture` placed at (dx, dy) from the rectangle's top
    left that differ from the image, counted inside the rectangle's frame."""
    left, top, right, bottom = rect
    wrong = 0
    for v in range(picture.height):
        for h in range(picture.width):
            x, y = left + dx + h, top + dy + v
            if left < x < right - 1 and top < y < bottom - 1 and image.getpixel((x, y)) != picture.pixels[v][h]:
                wrong += 1
    return wrong


def look(image, items, script, text):
    match = re.fullmatch(r"(\d+):(-?)(\d+)(?:@(\d+),(\d+))?", text)
    if match is None:
        return "%s: not a look" % text
    item, absent, bitmap = int(match[1]), match[2] == "-", int(match[3])
    if item not in items:
        return "%s: no item %d in the list" % (text, item)
    rect = items[item]["rect"]
    picture = generated_picture(script, bitmap)
    if match[4] is not None:
        wrong = wrong_pixels(image, rect, picture, int(match[4]), int(match[5]))
        return "%s: %d pixels differ" % (text, wrong) if wrong else None
    shown = found(image, rect, picture.pixels)
    if shown == absent:
        return "%s: bitmap %d %s" % (text, bitmap, "shown" if shown else "not shown")
    return None


def main():
    picture, script, looks = sys.argv[1], sys.argv[2], sys.argv[3:]
    items = {i["id"]: i for i in json.load(open(picture[:-4] + ".json", encoding="utf-8"))["items"]}
    image = Image.open(picture).convert("RGB")
    failed = 0
    for text in looks:
        problem = look(image, items, script, text)
        print(problem or "%s: as it should" % text)
        failed += problem is not None
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
