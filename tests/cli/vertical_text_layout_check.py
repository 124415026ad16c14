#!/usr/bin/python3
"""Checks for vertical_text_layout_test.sh, with json, Pillow and numpy.

fixture SAMPLE OUT_DIR: documents of a vertical text (its frame 72..372 both
  ways, one-letter words in 10 pt) with a red oval in its frame's middle,
  drawn under the text: beside.json; few.json: the same with as much text
  as the oval holds.
clear PNG OVAL DOC: the dark pixels inside the oval (OVAL: the oval drawn
  white, a point smaller on each side), then the columns that cross the
  oval: how many hold text, and whether each holds text above the oval and
  none below it (the wider side).
story STORY OUT: the linked story's three frames made vertical, 60 points
  wide and 200 high, side by side from the right (their right edges at 500,
  420 and 340), each holding as much as its width.
frames PNG DOC: each frame's characters (its text as Python writes it), then
  whether every drawn pixel lies inside the frame whose text it is (the
  frames' columns on the page).
slant SAMPLE OUT: a vertical text, its frame 200 points wide and 300 high
  (72 172 372 372), filled with one-letter words in 10 pt.
slanted PNG DOC: the text's saved slant (corner, extent, amount), then for
  each column of ink in its frame where it starts less the amount times its
  distance from the frame's right edge: how many columns, and whether those
  lie within 3 points of each other (a kept slant).
inside PNG OVAL DOC: the dark pixels outside the oval (OVAL drawn a point
  larger on each side), how many columns of text stand in it, whether the
  first stands at its right edge, and the text's frame.
"""
import json
import sys

import numpy
from PIL import Image

VERTICAL = 0x400


def document(sample, objects):
    d = json.load(open(sample))
    d["inks"].append({"color": {"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535},
                      "name": "Red", "type": "solid"})
    d["pages"][0]["layers"][0]["objects"] = objects
    return d


def text(frame, words, extra=None):
    content = {"chars": " ".join(["a", "b", "c", "d"] * words), "formats": [{"alignment": 0}],
               "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
               "styles": [{"font": "DejaVu Sans", "size": 10.0, "style": 0}], "flags": VERTICAL}
    content.update(extra or {})
    return {"kind": 2, "name": "story", "frame": frame, "bounds": frame, "fill": 0, "content": content}


OVAL = [180, 160, 300, 260]


def fixture(sample, out):
    oval = {"kind": 6, "name": "oval", "frame": OVAL, "bounds": OVAL, "flags": ["closed"], "fill": 1}
    json.dump(document(sample, [oval, text([72, 72, 372, 372], 300)]), open(out + "/beside.json", "w"))
    # As much text as the oval holds.
    json.dump(document(sample, [oval, text([72, 72, 372, 372], 6)]), open(out + "/few.json", "w"))


def objects(path):
    return json.load(open(path))["pages"][0]["layers"][0]["objects"]


def dark(path):
    image = numpy.asarray(Image.open(path).convert("RGB")).astype(int)
    r, g, b = image[..., 0], image[..., 1], image[..., 2]
    return (r < 160) & (g < 160) & (b < 160)  # black text; the oval is red


def columns(ink, left, right):
    """The runs of page columns in [left, right) that hold ink."""
    used = [x for x in range(left, right) if ink[:, x].any()]
    runs, current = [], []
    for x in used:
        if current and x != current[-1] + 1:
            runs.append(current)
            current = []
        current.append(x)
    if current:
        runs.append(current)
    return runs


def clear(png, oval_png, doc):
    ink = dark(png)
    oval = numpy.asarray(Image.open(oval_png).convert("L")) > 128
    top, left, bottom, right = (int(v) for v in OVAL)
    inside = int((ink & oval).sum())
    crossing = [c for c in columns(ink, left + 2, right - 2)]
    above = all(ink[72:top, c[0]:c[-1] + 1].any() for c in crossing)
    below = any(ink[bottom:372, c[0]:c[-1] + 1].any() for c in crossing)
    print("inside %d columns %d above %s below %s" % (inside, len(crossing), above, below))


def inside(png, oval_png, doc):
    ink = dark(png)
    oval = numpy.asarray(Image.open(oval_png).convert("L")) > 128
    outside = int((ink & ~oval).sum())
    t = next(o for o in objects(doc) if o["kind"] == 2)
    used = numpy.nonzero(ink.any(axis=0))[0]
    # The columns fill the oval from its right edge (260) leftwards.
    print("outside %d columns %d from right %s frame %s" % (
        outside, len(columns(ink, 0, ink.shape[1])), used.size > 0 and used.max() >= 245,
        " ".join("%g" % v for v in t["frame"])))


def story(path, out):
    d = json.load(open(path))
    for i, o in enumerate(objects_of(d)):
        right = 500.0 - 80 * i
        o["frame"] = o["bounds"] = [72.0, right - 60, 272.0, right]
        o["content"]["flags"] = o["content"].get("flags", 0) | VERTICAL
        o["content"]["shape"]["link"]["capacity"] = 60
    json.dump(d, open(out, "w"))


def objects_of(d):
    return d["pages"][0]["layers"][0]["objects"]


def frames(png, doc):
    ink = dark(png)
    texts = [o for o in objects(doc) if o["kind"] == 2]
    for o in texts:
        print(repr(o["content"].get("chars", "")))
    owned = numpy.zeros(ink.shape[1], bool)
    for o in texts:
        owned[int(o["frame"][1]) - 1:int(o["frame"][3]) + 1] = True
    print("inside frames %s" % (not ink[:, ~owned].any()))


def slant(sample, out):
    json.dump(document(sample, [text([72, 172, 372, 372], 60)]), open(out, "w"))


def slanted(png, doc):
    t = next(o for o in objects(doc) if o["kind"] == 2)
    top, left, bottom, right = (int(v) for v in t["frame"])
    shape = t["content"].get("shape", {})
    amount = shape.get("endRow", 0)
    ink = dark(png)[top:bottom]
    starts = [int(numpy.argmax(ink[:, c[0]:c[-1] + 1].any(axis=1))) - amount * (right - c[-1])
              for c in columns(dark(png)[top:bottom], left, right)]
    print("corner %s extent %s amount %s" % (shape.get("slantCorner"), shape.get("firstRow"), amount))
    print("columns %d %s" % (len(starts), "kept" if starts and max(starts) - min(starts) <= 3 else starts))


def main():
    what = sys.argv[1]
    if what == "fixture":
        fixture(sys.argv[2], sys.argv[3])
    elif what == "clear":
        clear(*sys.argv[2:5])
    elif what == "story":
        story(sys.argv[2], sys.argv[3])
    elif what == "frames":
        frames(*sys.argv[2:4])
    elif what == "slant":
        slant(sys.argv[2], sys.argv[3])
    elif what == "slanted":
        slanted(*sys.argv[2:4])
    elif what == "inside":
        inside(*sys.argv[2:5])


main()
