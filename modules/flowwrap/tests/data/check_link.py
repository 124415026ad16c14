#!/usr/bin/python3
"""Checks two unlinked texts linked by the Text Link tool, with json and PIL.

usage: check_link.py IN.json OUT.json OUT.png [undone]

Linked: the first text's chain goes on into the second one, and the chain
from the first text holds the first text's characters, a space and a
return, and the second text's characters; the page shows ink inside the
two frames only, and the second frame's text starts on its second line
(after the separator's) when linked, on its first when not. Undone: both texts hold their own characters again and
neither is linked.
"""
import json
import sys

from PIL import Image


def fail(why):
    sys.exit("check_link: " + why)


def link(o):
    return o["content"].get("shape", {}).get("link", {})


before = json.load(open(sys.argv[1], encoding="utf-8"))["pages"][0]["layers"][0]["objects"]
out = json.load(open(sys.argv[2], encoding="utf-8"))["pages"][0]["layers"][0]["objects"]
undone = len(sys.argv) > 4 and sys.argv[4] == "undone"
by_id = {o["id"]: o for o in out if "id" in o}
a, b = (next(o for o in out if o["bounds"] == was["bounds"]) for was in before)
if undone:
    for was, now in ((before[0], a), (before[1], b)):
        if now["content"]["chars"] != was["content"]["chars"] or link(now):
            fail("text %d holds %r with links %s" % (now["id"], now["content"]["chars"], link(now)))
    if len(out) != 2:
        fail("%d objects after the undo, not 2" % len(out))
else:
    if link(a).get("next") != b.get("id") or link(b).get("previous") != a.get("id"):
        fail("the links are %s and %s" % (link(a), link(b)))
    story, frame, seen = "", a, set()
    while frame is not None and frame["id"] not in seen:
        seen.add(frame["id"])
        story += frame["content"]["chars"]
        frame = by_id.get(link(frame).get("next"))
    want = before[0]["content"]["chars"] + " \r" + before[1]["content"]["chars"]
    if story != want:
        fail("the story is %r, not %r" % (story, want))

page = Image.open(sys.argv[3]).convert("L")
pixels = page.load()
frames = [a["frame"], b["frame"]]
outside, first_row = 0, None
for y in range(page.height):
    for x in range(page.width):
        if pixels[x, y] >= 128:
            continue
        inside = [i for i, (t, l, bo, r) in enumerate(frames) if l <= x < r and t <= y < bo]
        if not inside:
            outside += 1
        elif inside[0] == 1 and first_row is None:
            first_row = y
if outside:
    fail("%d dark pixels outside the frames" % outside)
# A line is 14 points high; linked, the second frame's first line is the
# separator's, which shows no ink, so its text starts on the second line.
lines = (0, 14) if undone else (14, 28)
if first_row is None or not lines[0] <= first_row - b["frame"][0] <= lines[1]:
    fail("the second frame's first ink row is %s, its top %s" % (first_row, b["frame"][0]))
print("linked" if not undone else "undone")
