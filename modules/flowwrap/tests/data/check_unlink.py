#!/usr/bin/python3
"""Checks a story cut after its first frame, with json and PIL only.

usage: check_unlink.py STORY.json OUT.json OUT.png

The first frame and one new text object off the page hold every character
of the story, in that order and linked in that order; the two frames after
the cut are an empty chain of their own; the page shows ink inside the
first frame only.
"""
import json
import sys

from PIL import Image


def fail(why):
    sys.exit("check_unlink: " + why)


def link(o):
    return o["content"].get("shape", {}).get("link", {})


story = json.load(open(sys.argv[1], encoding="utf-8"))["pages"][0]["layers"][0]["objects"]
out = json.load(open(sys.argv[2], encoding="utf-8"))["pages"][0]["layers"][0]["objects"]
by_id = {o["id"]: o for o in out}
whole = "".join(o["content"]["chars"] for o in story)
first = by_id[story[0]["id"]]
holder = by_id.get(link(first).get("next"))
if holder is None or holder["id"] in [o["id"] for o in story]:
    fail("the first frame's next frame is not a new object: %s" % link(first))
if holder["bounds"][0] != -20000 or holder["bounds"][1] != -20000:
    fail("the holder is not off the page at -20000, -20000: %s" % holder["bounds"])
if link(holder).get("previous") != first["id"] or "next" in link(holder):
    fail("the holder's links are %s" % link(holder))
if first["content"]["chars"] + holder["content"]["chars"] != whole:
    fail("the first part holds %r and %r" % (first["content"]["chars"], holder["content"]["chars"]))
second, third = by_id[story[1]["id"]], by_id[story[2]["id"]]
if "previous" in link(second) or link(second).get("next") != third["id"] or link(third).get("previous") != second["id"]:
    fail("the frames after the cut are not a chain of their own: %s %s" % (link(second), link(third)))
if second["content"]["chars"] or third["content"]["chars"]:
    fail("the frames after the cut hold text")
page = Image.open(sys.argv[3]).convert("L")
pixels = page.load()
top, left, bottom, right = first["frame"]
ink = outside = 0
for y in range(page.height):
    for x in range(page.width):
        if pixels[x, y] < 128:
            ink += 1
            if not (left <= x < right and top <= y < bottom):
                outside += 1
if ink == 0 or outside:
    fail("%d dark pixels, %d outside the first frame" % (ink, outside))
print("the first part holds %d characters" % len(whole))
