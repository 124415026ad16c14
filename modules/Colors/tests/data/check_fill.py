#!/usr/bin/python3
"""Reads what lumaro wrote, independently of it.

check_fill.py DOC.json PATH  -> the model and components of the fill ink of
                                the object at PATH ("/pages/0/layers/0/objects/0")
check_fill.py PICTURE.png X Y -> the red, green and blue of the pixel at (X, Y)
"""
import json
import sys


def fill(doc, path):
    with open(doc) as f:
        document = json.load(f)
    parts = path.strip("/").split("/")
    node = document
    for key, index in zip(parts[0::2], parts[1::2]):
        node = node[key][int(index)]
    ink = document["inks"][node["fill"]]
    color = ink["color"]
    print(color["model"].strip(), *color["components"], ink["name"])


def pixel(picture, x, y):
    from PIL import Image

    with Image.open(picture) as image:
        print(*image.convert("RGB").getpixel((x, y)))


if __name__ == "__main__":
    if sys.argv[1].endswith(".png"):
        pixel(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
    else:
        fill(sys.argv[1], sys.argv[2])
