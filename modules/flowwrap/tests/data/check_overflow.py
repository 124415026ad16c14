#!/usr/bin/python3
"""Checks a story typed past its one unlinked frame, with json and PIL only.

usage: check_overflow.py IN.json OUT.json OUT.png "TYPED"

The frame keeps its place and size and holds the start of the text; one
new text object off the page holds the rest, so that the two hold the
input's characters with TYPED at the end; the frame's link names the new
object as its next frame and the new object names the frame as its
previous one; the page shows ink inside the frame only.
"""
import json
import sys

from PIL import Image


def fail(why):
    sys.exit("check_overflow: " + why)


before = json.load(open(sys.argv[1], encoding="utf-8"))["pages"][0]["layers"][0]["objects"]
after = json.load(open(sys.argv[2], encoding="utf-8"))["pages"][0]["layers"][0]["objects"]
typed = sys.argv[4]
if len(before) != 1 or len(after) != 2:
    fail("%d objects before and %d after, not 1 and 2" % (len(before), len(after)))
frame = next(o for o in after if o["bounds"] == before[0]["bounds"])
holder = next(o for o in after if o is not frame)
if frame["frame"] != before[0]["frame"]:
    fail("the frame changed its size: %s" % frame["frame"])
if max(holder["bounds"][2], holder["bounds"][3]) > 0:
    fail("the holder is on the page: %s" % holder["bounds"])
whole = before[0]["content"]["chars"] + typed
kept, moved = frame["content"]["chars"], holder["content"]["chars"]
if not moved or kept + moved != whole:
    fail("the frame holds %r and the holder %r" % (kept, moved))
if frame["content"]["shape"]["link"].get("next") != holder["id"]:
    fail("the frame's next frame is not the holder: %s" % frame["content"]["shape"])
if holder["content"]["shape"]["link"].get("previous") != frame["id"]:
    fail("the holder's previous frame is not the frame: %s" % holder["content"]["shape"])

page = Image.open(sys.argv[3]).convert("L")
pixels = page.load()
top, left, bottom, right = frame["frame"]
ink = [(x, y) for y in range(page.height) for x in range(page.width) if pixels[x, y] < 128]
if not ink:
    fail("the page shows no text")
outside = [p for p in ink if not (left <= p[0] < right and top <= p[1] < bottom)]
if outside:
    fail("%d dark pixels outside the frame, the first at %s" % (len(outside), outside[0]))
print("the frame keeps %d characters, the holder %d" % (len(kept), len(moved)))
