#!/usr/bin/python3
"""The PDF path test's document: a 300 by 220 page with outlines of a 2-point
pen with butt caps: a rectangle in a solid pen, the same rectangle in a dashed
pen, a filled rectangle in the solid pen, and an open polyline whose last
point is not its first.

usage: pdf_paths_fixture.py WORK   (writes WORK/paths.json)
"""
import json
import sys


def color(r, g, b):
    return {"model": "rgb ", "components": [r, g, b, 0], "tint": 65535}


def rect(left, stroke, **fill):
    box = [40, left, 100, left + 50]
    return dict({"kind": 4, "bounds": box, "frame": box, "pen": 0, "stroke": stroke}, **fill)


def polyline(left):
    points = [[float(left), 120.0], [left + 50.0, 150.0], [float(left), 180.0]]
    return {"kind": 9, "bounds": [120, left, 180, left + 50], "frame": [120, left, 180, left + 50], "pen": 0,
            "stroke": 0, "points": points}


def main():
    layer = {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
             "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [rect(20, 0), rect(90, 1), rect(160, 0, fill=1), polyline(20)]}
    pen = {"width": 2.0, "cap": "butt", "join": "miter", "miterLimit": 10.0, "type": 1}
    doc = {
        "format": "lumaro-document", "version": 3,
        "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [300, 220],
                     "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0, "color": color(65535, 65535, 65535)},
        "inks": [{"type": "solid", "name": "Black", "color": color(0, 0, 0)},
                 {"type": "solid", "name": "Yellow", "color": color(65535, 65535, 0)}],
        "dashes": [{"scale": 1.0, "lengths": [4.0, 2.0]}],
        "strokes": [dict(pen, dash=0), dict(pen, dash=1)],
        "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 220, 300], "layers": [layer]}],
    }
    with open(sys.argv[1] + "/paths.json", "w") as out:
        json.dump(doc, out)


main()
