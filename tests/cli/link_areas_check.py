#!/usr/bin/python3
"""Checks the image map of the link-area road test against Shapely.

usage: link_areas_check.py AREAS_JSON
  AREAS_JSON: [{"href": ..., "shape": "rect"|"poly", "coords": "..."}], in the
  picture's pixels (its corner at the background's corner, 40, 40)
The areas must not overlap, the upper link (B, the oval) has one area; A's area must be the rectangle less the oval over
it and B's the oval, each within 1% of its area and 1.5 points of its outline.
"""
import json
import math
import sys

from shapely.geometry import Polygon, box
from shapely.affinity import scale, translate
from shapely.geometry import Point

areas = json.load(open(sys.argv[1]))


def polygon(area):
    v = [float(c) for c in area["coords"].split(",")]
    if area["shape"] == "rect":
        return box(v[0], v[1], v[2], v[3])
    return Polygon(list(zip(v[0::2], v[1::2]))).buffer(0)


got = {}
for a in areas:
    got.setdefault(a["href"], []).append(polygon(a))
assert sorted(got) == ["http://a.example/", "http://b.example/"], sorted(got)
# The oval lies over the rectangle: its link keeps all of it as one area.
assert len(got["http://b.example/"]) == 1, len(got["http://b.example/"])
shapes = [p for ps in got.values() for p in ps]
for i in range(len(shapes)):
    for j in range(i + 1, len(shapes)):
        assert shapes[i].intersection(shapes[j]).area < 1.0, "areas overlap"
# The objects in the picture's pixels.
rect = box(60 - 40, 80 - 40, 220 - 40, 200 - 40)
oval = translate(scale(Point(0, 0).buffer(1.0, resolution=256), 90, 60), 250 - 40, 200 - 40)
want = {"http://a.example/": rect.difference(oval), "http://b.example/": oval}
for href, expected in want.items():
    have = got[href][0]
    for p in got[href][1:]:
        have = have.union(p)
    difference = have.symmetric_difference(expected).area
    assert difference < 0.01 * expected.area, (href, difference, expected.area)
    assert have.hausdorff_distance(expected) < 1.5, (href, have.hausdorff_distance(expected))
print("ok", len(areas))
