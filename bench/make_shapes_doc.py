#!/usr/bin/python3
"""Writes a host document of PAGES pages of SHAPES filled and stroked shapes
each (rectangles, ovals and polygons at random places, in the sample's inks
and pens) for the end-to-end export timings.

usage: make_shapes_doc.py OUT.json [PAGES] [SHAPES]
"""
import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def coordinate(rng, low, high):
    """A random coordinate that 16.16 fixed point holds exactly."""
    return round(rng.uniform(low, high) * 64) / 64


def shape(rng, inks, pens):
    kind = rng.choice((4, 6, 9))
    x, y = coordinate(rng, 0, 540), coordinate(rng, 0, 720)
    w, h = coordinate(rng, 5, 55), coordinate(rng, 5, 55)
    frame = [y, x, y + h, x + w]  # top, left, bottom, right
    obj = {"kind": kind, "bounds": frame, "frame": frame, "flags": ["closed"],
           "fill": rng.randrange(inks), "pen": rng.randrange(1, inks), "stroke": rng.randrange(pens)}
    if kind == 9:  # the file's points are [h, v]
        obj["points"] = [[x + coordinate(rng, 0, w), y + coordinate(rng, 0, h)] for _ in range(5)]
    return obj


def write_document(out, counts, make, seed):
    """Writes the sample's document with a page for each of COUNTS, holding
    that many objects of MAKE(rng, inks, pens) on the sample's first layer."""
    with open(os.path.join(HERE, "..", "samples", "sample.json")) as f:
        doc = json.load(f)
    rng = random.Random(seed)
    template = doc["pages"][0]
    layer = dict(template["layers"][0])
    doc["pages"] = []
    for number, count in enumerate(counts, 1):
        page = dict(template, name="Page %d" % number)
        page["layers"] = [dict(layer, objects=[make(rng, len(doc["inks"]), len(doc["strokes"]))
                                               for _ in range(count)])]
        doc["pages"].append(page)
    with open(out, "w") as f:
        json.dump(doc, f)


def main():
    out = sys.argv[1]
    pages = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    shapes = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    write_document(out, [shapes] * pages, shape, 7)


if __name__ == "__main__":
    main()
