#!/usr/bin/env python3
"""Reads a rendered page of a blend and checks that its shapes' fill colours
step evenly from the first key object's to the last one's.

usage: morphsteps_pixels.py DOC.json PAGE.png SHAPES [filled] [from=N]
The blend group is the page's first object; each member (with "filled",
each member with a fill: not the path the blend follows; with "from=N",
the members from the Nth on, counted from 0) is sampled at the centre of
its bounds (the page renders at 72 dpi: a point is a pixel)."""
import json
import sys

from PIL import Image


def main():
    doc = json.load(open(sys.argv[1]))
    image = Image.open(sys.argv[2]).convert("RGB")
    shapes = int(sys.argv[3])
    group = doc["pages"][0]["layers"][0]["objects"][0]
    members = group["members"]
    options = sys.argv[4:]
    if "filled" in options:
        members = [m for m in members if "fill" in m]
    for option in options:
        if option.startswith("from="):
            members = members[int(option[5:]):]
    if len(members) != shapes:
        sys.exit(f"the blend group has {len(members)} members, not {shapes}")
    colours = []
    for member in members:
        top, left, bottom, right = member["bounds"]
        colours.append(image.getpixel((int((left + right) / 2), int((top + bottom) / 2))))
    first, last = colours[0], colours[-1]
    if first == last:
        sys.exit(f"the key objects are drawn alike: {first}")
    for i, colour in enumerate(colours):
        want = tuple(round(a + (b - a) * i / (shapes - 1)) for a, b in zip(first, last))
        if any(abs(c - w) > 2 for c, w in zip(colour, want)):
            sys.exit(f"shape {i} is drawn {colour}, the even step is {want}")
    print(" ".join(str(c) for c in colours))


main()
