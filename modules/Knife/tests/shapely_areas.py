#!/usr/bin/python3
"""Areas of union, intersection and both differences of polygon pairs.

Reads pairs of polygons (one line each: x y x y ...; pairs one after the
other) and prints, per pair: union, intersection, B - A and A - B areas.
Exits 77 when Shapely is not installed.
"""
import sys

try:
    from shapely.geometry import Polygon
except ImportError:
    sys.exit(77)


def polygon(line):
    v = [float(t) for t in line.split()]
    return Polygon(list(zip(v[0::2], v[1::2])))


lines = [l for l in open(sys.argv[1]).read().splitlines() if l.strip()]
for i in range(0, len(lines), 2):
    a, b = polygon(lines[i]), polygon(lines[i + 1])
    if not a.is_valid or not b.is_valid:
        sys.exit("invalid polygon in pair %d" % (i // 2))
    print("%.17g %.17g %.17g %.17g" % (a.union(b).area, a.intersection(b).area,
                                       b.difference(a).area, a.difference(b).area))
