#!/usr/bin/python3
"""Writes the text frames sample page: a framed text, a text wrapped around a
band of narrower rows, a justified text and a text turned by 30 degrees
with tracking, and two linked frames of one story; each in DejaVu Sans.

usage: text_page_fixture.py BASE_DOCUMENT OUT.json

BASE_DOCUMENT is a host document file whose document settings, inks and
text defaults the page keeps (samples/styled-text.json).
"""
import json
import math
import sys

SAMPLE = ("The quick brown fox jumps over the lazy dog while five boxing wizards jump quickly.\r"
          "Pack my box with five dozen liquor jugs.\r"
          "Sphinx of black quartz, judge my vow; how vexingly quick daft zebras jump!")


def text(ident, name, rect, chars, alignment=0, tracking=0.0, shape=None, transform=None):
    top, left, bottom, right = rect
    style = {"font": "DejaVu Sans", "size": 12.0, "style": 0}
    if tracking:
        style["kerning"] = tracking
    content = {
        "chars": chars,
        "styles": [style],
        "runs": [{"first": 0, "style": 0}],
        "formats": [{"alignment": alignment}],
        "paragraphs": [{"first": 0, "format": 0}],
    }
    if shape is not None:
        content["shape"] = shape
    o = {"id": ident, "kind": 2, "name": name, "bounds": list(rect), "frame": list(rect), "fill": 0,
         "content": content}
    if transform is not None:
        o["transform"] = transform
    return o


def turned(rect, degrees):
    """The matrix that turns a rectangle about its centre."""
    top, left, bottom, right = rect
    cx, cy = (left + right) / 2, (top + bottom) / 2
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    # x' = x c - y s + tx, y' = x s + y c + ty, with the centre kept.
    return [c, s, 0.0, -s, c, 0.0, cx - cx * c + cy * s, cy - cx * s - cy * c, 1.0]


def main():
    doc = json.load(open(sys.argv[1]))
    # Rows 24 to 60 points below the frame's top are 68 points wide, 40 in.
    bands = [{"left": 40, "width": 68}] * 9
    wrap = {"kind": 1, "owner": "TexU", "bandHeight": 4, "firstRow": 24, "endRow": 60, "bands": bands}
    linked = "Two frames hold this story. " + SAMPLE.replace("\r", " ")
    objects = [
        text(0, "framed", (40.0, 40.0, 240.0, 200.0), SAMPLE),
        text(1, "wrapped", (40.0, 260.0, 240.0, 420.0), SAMPLE, shape=wrap),
        text(2, "justified", (280.0, 40.0, 480.0, 200.0), SAMPLE, alignment=4),
        text(3, "turned", (320.0, 260.0, 420.0, 420.0), SAMPLE, tracking=1.0,
             transform=turned((320.0, 260.0, 420.0, 420.0), 30)),
        text(4, "story start", (520.0, 40.0, 562.0, 200.0), linked,
             shape={"kind": 2, "owner": "TexU", "endRow": -10000,
                    "link": {"capacity": 42, "next": 5, "flowFlags": 0}}),
        text(5, "story end", (520.0, 260.0, 700.0, 420.0), "",
             shape={"kind": 2, "owner": "TexU", "endRow": -10000,
                    "link": {"capacity": 180, "previous": 4}}),
    ]
    layer = doc["pages"][0]["layers"][0]
    layer["objects"] = objects
    doc["pages"][0]["name"] = "Text frames"
    json.dump(doc, open(sys.argv[2], "w"), indent=1, sort_keys=True)


if __name__ == "__main__":
    main()
