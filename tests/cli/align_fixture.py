#!/usr/bin/python3
"""The align road's input: a 100 by 100 page with three red rectangles of
widths 10, 20 and 30, listed (and so selected) out of the order of their
left edges.

usage: align_fixture.py WORK   (writes WORK/three-boxes.json)
"""
import json
import sys

# left, top, width: selection order A (30 wide), B (10), C (20).
BOXES = [(60, 5, 30), (5, 40, 10), (30, 70, 20)]


def box(left, top, width):
    rect = [top, left, top + 10, left + width]
    return {"kind": 4, "bounds": rect, "frame": rect, "fill": 0}


def main():
    doc = {
        "format": "lumaro-document", "version": 2,
        "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [100, 100],
                     "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
                     "color": {"model": "rgb ", "components": [65535, 65535, 65535, 0], "tint": 65535}},
        "inks": [{"type": "solid", "name": "Red",
                  "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}}],
        "strokes": [],
        "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 100, 100], "layers": [
            {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
             "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [box(*b) for b in BOXES]}]}],
    }
    with open(sys.argv[1] + "/three-boxes.json", "w") as out:
        json.dump(doc, out)


main()
