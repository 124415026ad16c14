#!/usr/bin/python3
"""Writes a host document of PATHS polygons of POINTS points each, spread
over pages of 1,000, at coordinates that use the whole 1/65536 grid, for the
timings of reading and writing large documents.

usage: make_paths_doc.py OUT.json [PATHS] [POINTS]
"""
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PER_PAGE = 1000


def coordinate(rng, low, high):
    """A random coordinate that 16.16 fixed point holds exactly."""
    return round(rng.uniform(low, high) * 65536) / 65536


def path(rng, points, inks, pens):
    x, y = coordinate(rng, 0, 540), coordinate(rng, 0, 720)
    w, h = coordinate(rng, 5, 55), coordinate(rng, 5, 55)
    frame = [y, x, y + h, x + w]  # top, left, bottom, right
    return {"kind": 9, "bounds": frame, "frame": frame, "flags": ["closed"],
            "fill": rng.randrange(inks), "pen": rng.randrange(1, inks), "stroke": rng.randrange(pens),
            # the file's points are [h, v]
            "points": [[x + coordinate(rng, 0, w), y + coordinate(rng, 0, h)] for _ in range(points)]}


def main():
    out = sys.argv[1]
    paths = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    points = int(sys.argv[3]) if len(sys.argv) > 3 else 40
    with open(os.path.join(HERE, "..", "samples", "sample.json")) as f:
        doc = json.load(f)
    rng = random.Random(11)
    template = doc["pages"][0]
    layer = dict(template["layers"][0])
    doc["pages"] = []
    for first in range(0, paths, PER_PAGE):
        page = dict(template, name="Page %d" % (first // PER_PAGE + 1))
        count = min(PER_PAGE, paths - first)
        page["layers"] = [dict(layer, objects=[path(rng, points, len(doc["inks"]), len(doc["strokes"]))
                                               for _ in range(count)])]
        doc["pages"].append(page)
    with open(out, "w") as f:
        json.dump(doc, f)


if __name__ == "__main__":
    main()
