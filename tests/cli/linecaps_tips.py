#!/usr/bin/python3
"""Where the arrowheads of the document's horizontal lines reach, read from
a raster of the page (independent of the drawing code): for every end with
an arrowhead, the outermost dark pixel on the row of the picture's tip (its
far corner), against where the record puts that corner (the picture's far
edge from the end, on the row its across offset gives), in pixels: at most
1 px short of it, and past it by no more than an outline's mitre and 1 px.

usage: linecaps_tips.py DOC.json PAGE.png DPI   (prints "ok" or the misses)
"""
import base64
import json
import math
import struct
import sys

from PIL import Image


def tip(block, width):
    """(distance along the line from the end, offset across it, mitre allowance) of the tip."""
    size, across, along, _length, _sz, filled, _pad, _mode = struct.unpack("<IiiiBBHi", block[:24])
    shapes, at = [], 24
    while at < 24 + size:
        flags, count = struct.unpack("<ii", block[at:at + 8])
        pts = [(h / 65536, v / 65536) for v, h in
               (struct.unpack("<ii", block[at + 8 + 8 * i:at + 16 + 8 * i]) for i in range(count))]
        at += 8 + 8 * count
        shapes.append((flags, pts))
    xs = [x for _, pts in shapes for x, _ in pts]
    ys = [y for _, pts in shapes for _, y in pts]
    flags, pts = max(shapes, key=lambda s: max(x for x, _ in s[1]))
    far = max(pts, key=lambda p: p[0])
    outlined = not (filled and flags & 2)
    mitre = 0.0
    if outlined:
        i = pts.index(far)
        a, b = pts[i - 1 if i > 0 else -2], pts[(i + 1) % len(pts)]
        ang = abs(math.atan2(a[1] - far[1], a[0] - far[0]) - math.atan2(b[1] - far[1], b[0] - far[0]))
        mitre = width / 2 / math.sin(min(ang, 2 * math.pi - ang) / 2)
    return along / 65536 + far[0] - min(xs), across / 65536 + far[1] - min(ys), mitre


def main():
    doc = json.load(open(sys.argv[1]))
    scale = float(sys.argv[3]) / 72
    image = Image.open(sys.argv[2]).convert("L")
    misses = []
    for o in doc["pages"][0]["layers"][0]["objects"]:
        if o["kind"] != 3:
            continue
        stroke = doc["strokes"][o["stroke"]]
        heads = stroke.get("arrowheads", {})
        (x0, y), (x1, _) = o["points"]
        for end, sign, at in (("start", -1, x0), ("end", 1, x1)):
            if end not in heads:
                continue
            along, across, mitre = tip(base64.b64decode(heads[end]), stroke["width"])
            # The start's frame is turned by half a turn: across runs the other way.
            row = round((y + sign * across) * scale)
            dark = [x for x in range(image.width) if image.getpixel((x, min(max(row, 0), image.height - 1))) < 128]
            expected = (at + sign * along) * scale
            seen = (min(dark) if sign < 0 else max(dark) + 1) if dark else None
            beyond = None if seen is None else (seen - expected) * sign
            if beyond is None or beyond < -1 or beyond > mitre * scale + 1:
                misses.append(f"line at v {y}, {end}: tip at {seen} px, the record says {expected:.1f}")
    print("\n".join(misses) if misses else "ok")


main()
