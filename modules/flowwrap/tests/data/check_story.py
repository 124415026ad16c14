#!/usr/bin/python3
"""Checks a played story against its input, reading the document files and
the rendered page with json and PIL only.

usage: check_story.py STORY.json OUT.json OUT.png AT "TYPED"

The out document's frames, in their chain order, hold the story's text with
TYPED inserted at AT, each character in the face of its style run and the
left margin of its paragraph (the typed ones as the character before AT);
every frame holds text; the chain's links are those of the story; and the
page shows ink inside each frame and nowhere else.
"""
import json
import sys

from PIL import Image


def frames(path):
    document = json.load(open(path, encoding="utf-8"))
    objects = document["pages"][0]["layers"][0]["objects"]
    by_id = {o["id"]: o for o in objects}
    head = next(o for o in objects if "previous" not in o["content"]["shape"]["link"])
    chain, seen = [head], {head["id"]}
    while "next" in chain[-1]["content"]["shape"]["link"]:
        following = by_id[chain[-1]["content"]["shape"]["link"]["next"]]
        if following["id"] in seen:
            sys.exit("the chain comes back round")
        seen.add(following["id"])
        chain.append(following)
    return chain


def looks(frame):
    """The face and paragraph margin of each character of a frame."""
    content = frame["content"]
    out = []
    for i in range(len(content["chars"])):
        run = [r for r in content["runs"] if r["first"] <= i][-1]
        paragraph = [p for p in content["paragraphs"] if p["first"] <= i][-1]
        face = content["styles"][run["style"]]["style"]
        margin = content["formats"][paragraph["format"]].get("leftMargin", 0.0)
        out.append((face, margin))
    return out


def main():
    story, out, png, at, typed = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
    before, after = frames(story), frames(out)
    original = "".join(f["content"]["chars"] for f in before)
    expected = original[:at] + typed + original[at:]
    got = "".join(f["content"]["chars"] for f in after)
    if got != expected:
        sys.exit("the frames hold %r, not %r" % (got, expected))
    original_looks = [look for f in before for look in looks(f)]
    expected_looks = original_looks[:at] + [original_looks[at - 1]] * len(typed) + original_looks[at:]
    got_looks = [look for f in after for look in looks(f)]
    for i, (want, have) in enumerate(zip(expected_looks, got_looks)):
        if want != have:
            sys.exit("character %d (%r) has face and margin %r, not %r" % (i, got[i], have, want))
    if [f["id"] for f in before] != [f["id"] for f in after]:
        sys.exit("the chain's order changed")
    for f in after:
        if not f["content"]["chars"]:
            sys.exit("frame %d holds no text" % f["id"])
    page = Image.open(png).convert("L")
    inside = [0] * len(after)
    outside = 0
    width, height = page.size
    pixels = page.load()
    for y in range(height):
        for x in range(width):
            if pixels[x, y] >= 128:
                continue
            for i, f in enumerate(after):
                top, left, bottom, right = f["frame"]
                if left <= x < right and top <= y < bottom:
                    inside[i] += 1
                    break
            else:
                outside += 1
    if outside:
        sys.exit("%d dark pixels lie outside the frames" % outside)
    for i, count in enumerate(inside):
        if count == 0:
            sys.exit("frame %d shows no text" % after[i]["id"])
    print(" ".join(str(len(f["content"]["chars"])) for f in after))


main()
