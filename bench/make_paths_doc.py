#!/usr/bin/python3
"""Writes a host document of PATHS polygons of POINTS points each, on pages
of 1,000, at coordinates that use the whole 1/65536 grid, for the timings of
reading and writing large documents.

usage: make_paths_doc.py OUT.json [PATHS] [POINTS]
"""
import sys

from make_shapes_doc import write_document

PER_PAGE = 1000


def coordinate(rng, low, high):
    """A random coordinate on the whole grid of 16.16 fixed point."""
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
    counts = [min(PER_PAGE, paths - first) for first in range(0, paths, PER_PAGE)]
    write_document(out, counts, lambda rng, inks, pens: path(rng, points, inks, pens), 11)


if __name__ == "__main__":
    main()
