#!/usr/bin/python3
"""The Object Specs road's input: a 400 by 400 page, white, with a blue
rectangle to move and resize (100, 100, 200, 300 as top, left, bottom,
right), a green one to convert into a rounded rectangle, and a line drawn
right to left.

usage: specsheet_fixture.py WORK   (writes WORK/specs.json)
"""
import json
import sys


def box(rect, fill):
    return {"kind": 4, "bounds": rect, "frame": rect, "fill": fill}


def main():
    line = {"kind": 3, "bounds": [350, 20, 350, 120], "frame": [350, 20, 350, 120],
            "points": [[120, 350], [20, 350]]}
    doc = {
        "format": "lumaro-document", "version": 2,
        "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [400, 400],
                     "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
                     "color": {"model": "rgb ", "components": [65535, 65535, 65535, 0], "tint": 65535}},
        "inks": [{"type": "solid", "name": "Blue", "color": {"model": "rgb ", "components": [0, 0, 65535, 0],
                                                            "tint": 65535}},
                 {"type": "solid", "name": "Green", "color": {"model": "rgb ", "components": [0, 65535, 0, 0],
                                                             "tint": 65535}}],
        "strokes": [],
        "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 400, 400], "layers": [
            {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
             "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [box([100, 100, 200, 300], 0), box([250, 250, 300, 350], 1), line]}]}],
    }
    with open(sys.argv[1] + "/specs.json", "w") as out:
        json.dump(doc, out)


main()
