#!/usr/bin/python3
"""The Arrow Manager road's input: a 300 by 220 page with a black triangle
40 wide and 30 high, pointing right, and three horizontal lines of a 2-point
pen, each from h 60 to h 240.

usage: linecaps_fixture.py WORK   (writes WORK/lines.json)
"""
import json
import sys

LINES_V = (100, 140, 180)


def color(r, g, b):
    return {"model": "rgb ", "components": [r, g, b, 0], "tint": 65535}


def line(v):
    return {"kind": 3, "bounds": [v - 1, 60, v + 1, 240], "frame": [v, 60, v, 240], "pen": 0, "stroke": 0,
            "points": [[60.0, float(v)], [240.0, float(v)]]}


def main():
    triangle = {"kind": 9, "bounds": [20, 20, 50, 60], "frame": [20, 20, 50, 60], "fill": 0, "flags": ["closed"],
                "points": [[20.0, 20.0], [60.0, 35.0], [20.0, 50.0]]}
    layer = {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
             "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [triangle] + [line(v) for v in LINES_V]}
    doc = {
        "format": "lumaro-document", "version": 3,
        "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [300, 220],
                     "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0, "color": color(65535, 65535, 65535)},
        "inks": [{"type": "solid", "name": "Black", "color": color(0, 0, 0)}],
        "strokes": [{"width": 2.0, "cap": "butt", "join": "miter", "miterLimit": 10.0, "type": 1, "dash": 0}],
        "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 220, 300], "layers": [layer]}],
    }
    with open(sys.argv[1] + "/lines.json", "w") as out:
        json.dump(doc, out)


main()
