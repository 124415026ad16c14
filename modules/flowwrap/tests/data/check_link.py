#!/usr/bin/python3
"""Checks two unlinked texts linked by the Text Link tool, with json and PIL.

usage: check_link.py IN.json OUT.json OUT.png [undone]

Linked: the first text's chain goes on into the second one, and the chain
from the first text holds the first text's characters, a space and a
return, and the second text's characters. Undone: both texts hold their
own characters again and neither is linked. Either way the page shows ink
inside the two frames only, and the second frame's first ink row is where
its lines put it, within a pixel: lines of the font's cell (the OS/2 win
ascent and descent, read with fontTools) from the frame's top, a blank
paragraph (the separator's) taking one, and the first line that shows ink
topped by its tallest glyph.
"""
import json
import subprocess
import sys

from fontTools.ttLib import TTFont
from PIL import Image


def fail(why):
    sys.exit("check_link: " + why)


def link(o):
    return o["content"].get("shape", {}).get("link", {})


def expected_ink_top(frame):
    """The first ink row of a one-style frame at 1 pixel a point."""
    content = frame["content"]
    style = content["styles"][content["runs"][0]["style"]]
    if len(content["runs"]) != 1 or any(k in f for f in content["formats"] for k in ("leading", "spaceBefore")):
        fail("the checker reads one style and plain spacing only: %s" % content)
    face = {0: "Book", 1: "Bold", 2: "Oblique", 3: "Bold Oblique"}[style["style"]]
    path = subprocess.run(["fc-match", "-f", "%{file}", "%s:style=%s" % (style["font"], face)],
                          capture_output=True, text=True, check=True).stdout
    font = TTFont(path)
    scale = style["size"] / font["head"].unitsPerEm
    ascent, cell = font["OS/2"].usWinAscent * scale, (font["OS/2"].usWinAscent + font["OS/2"].usWinDescent) * scale
    glyphs, cmap, advances = font["glyf"], font.getBestCmap(), font["hmtx"].metrics
    paragraphs = content["chars"].split("\r")
    blank = next(i for i, p in enumerate(paragraphs) if p.strip())
    # The words of that paragraph's first line, as wide as the frame takes.
    width, line = frame["frame"][3] - frame["frame"][1], ""
    for word in paragraphs[blank].split(" "):
        longer = (line + " " + word) if line else word
        if line and sum(advances[cmap[ord(c)]][0] for c in longer) * scale > width:
            break
        line = longer
    tallest = max(getattr(glyphs[cmap[ord(c)]], "yMax", 0) for c in line) * scale
    return frame["frame"][0] + blank * cell + ascent - tallest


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
want_row = expected_ink_top(b)
if first_row is None or abs(first_row - want_row) > 1:
    fail("the second frame's first ink row is %s, not %.2f" % (first_row, want_row))
print("linked" if not undone else "undone")
