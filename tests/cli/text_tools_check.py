#!/usr/bin/python3
"""Checks for text_tools_test.sh, read with json and Pillow/numpy.

fixture STORY OUT: two plain texts from the linked story's first frame: A
  (12 pt, black) at the top and B ("Big red words", 24 pt, red) below it.
made DOC PNG X Y TEXT: a new visible text object holds TEXT, its frame's
  top left (a vertical text's top right) within 2 pt of (X, Y), its form-field bit (0x8000 of the content
  flags) printed as "field" or "plain", then "vertical" for bit 0x400; the picture has ink right of and
  below (X, Y) (for vertical text in the column left of and below it) and none above the frame.
count DOC: how many objects the page holds.
runs DOC: the sizes of text A's characters as "size:count" in order.
"""
import json
import sys

import numpy
from PIL import Image

FIELD = 0x8000
VERTICAL = 0x400


def objects(doc):
    return doc["pages"][0]["layers"][0]["objects"]


def fixture(story_path, out_path):
    doc = json.load(open(story_path))
    first = objects(doc)[0]
    first["content"].pop("shape", None)
    first["content"]["flags"] = 0
    first["content"]["chars"] = "The story starts in the first frame."
    first["content"]["paragraphs"] = [{"first": 0, "format": 0}]
    first["content"]["runs"] = [{"first": 0, "style": 0}]
    big = json.loads(json.dumps(first))
    big["frame"] = [200.0, 72.0, 260.0, 400.0]
    if "bounds" in big:
        big["bounds"] = big["frame"]
    big["id"] = first.get("id", 0) + 1
    big["content"]["chars"] = "Big red words"
    red = {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535, "flags": 0}
    for style in big["content"]["styles"]:
        style["size"] = 24
        style["ink"] = red
    objects(doc)[:] = [first, big]
    json.dump(doc, open(out_path, "w"), indent=1)


def made(doc_path, png_path, x, y, text):
    doc = json.load(open(doc_path))
    found = [o for o in objects(doc) if o.get("kind") == 2 and o["content"].get("chars") == text]
    if len(found) != 1:
        sys.exit("texts holding %r: %d; texts: %r" % (text, len(found),
                 [o["content"].get("chars") for o in objects(doc) if o.get("kind") == 2]))
    o = found[0]
    # A vertical text's first column starts at the point: its frame's top right.
    vertical = o["content"].get("flags", 0) & VERTICAL
    top, start = o["frame"][0], o["frame"][3 if vertical else 1]
    if abs(top - y) > 2 or abs(start - x) > 2:
        sys.exit("frame %r does not start at (%g, %g)" % (o["frame"], x, y))
    image = numpy.asarray(Image.open(png_path).convert("L")).astype(int)
    scale = image.shape[1] / doc["document"]["pageSize"][0]
    r0, c0 = int(y * scale), int(x * scale)
    below = image[r0:r0 + int(20 * scale), c0:c0 + int(60 * scale)]
    if vertical:
        # Vertical text stands in its first column, a line wide, down from
        # the point and left of it.
        below = image[r0:r0 + int(60 * scale), c0 - int(16 * scale):c0]
    across = slice(c0 - int(60 * scale), c0) if vertical else slice(c0, c0 + int(60 * scale))
    above = image[max(r0 - int(20 * scale), 0):max(r0 - 1, 0), across]
    if (below < 128).sum() < 10:
        sys.exit("no ink where the text was typed")
    if above.size and (above < 128).sum() > 0:
        sys.exit("ink above the new text's frame")
    flags = o["content"].get("flags", 0)
    print(("field" if flags & FIELD else "plain") + (" vertical" if flags & VERTICAL else ""))


def sizes_of_a(doc):
    a = objects(doc)[0]["content"]
    styles, runs, n = a["styles"], a["runs"], len(a["chars"])
    out = []
    for i, run in enumerate(runs):
        end = runs[i + 1]["first"] if i + 1 < len(runs) else n
        if end > run["first"]:
            out.append("%d:%d" % (styles[run["style"]]["size"], end - run["first"]))
    return " ".join(out)


def main():
    what = sys.argv[1]
    if what == "fixture":
        fixture(sys.argv[2], sys.argv[3])
    elif what == "made":
        made(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), sys.argv[6])
    elif what == "count":
        print(len(objects(json.load(open(sys.argv[2])))))
    elif what == "runs":
        print(sizes_of_a(json.load(open(sys.argv[2]))))


main()
