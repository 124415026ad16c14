#!/usr/bin/python3
"""The guides road's input: a 540 by 720 page with a black rectangle on its
drawing layer and, on its guide layer, a horizontal ruler guide 300 points
down, guides shown.

usage: guides_fixture.py WORK   (writes WORK/pages.json, and WORK/grid-shown.json:
       the same with a shown 36-point grid on the guide layer)
"""
import json
import sys

PAGE = [0, 0, 720, 540]
LAYER_FLAGS = {"visible": True, "printable": True, "locked": False, "grayed": False, "hasColor": False,
               "whiteFill": False, "protected": False, "restricted": False, "shared": False,
               "notEditable": False, "notExportable": False}


def layer(name, special, objects):
    return dict(LAYER_FLAGS, name=name, special=special, printable=not special, objects=objects)


def main():
    box = [100, 100, 200, 250]
    guides = {"kind": 52, "owner": "LMgd", "bounds": PAGE, "frame": PAGE,
              "guides": {"flags": [1, 0], "list": [[1, 300]]}}
    doc = {
        "format": "lumaro-document", "version": 3,
        "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [540, 720],
                     "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
                     "color": {"model": "rgb ", "components": [65535, 65535, 65535, 0], "tint": 65535}},
        "inks": [{"type": "solid", "name": "Black",
                  "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}}],
        "strokes": [],
        "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": PAGE, "layers": [
            layer("Guides", True, [guides]),
            layer("Layer 1", False, [{"kind": 4, "bounds": box, "frame": box, "fill": 0}])]}],
    }
    with open(sys.argv[1] + "/pages.json", "w") as out:
        json.dump(doc, out)
    grid = {"kind": 52, "owner": "LMgr", "bounds": PAGE, "frame": PAGE,
            "grid": {"kind": 0, "spacing": [36, 36], "divisions": [1, 1], "active": False, "shown": True,
                     "snap": [False, False]}}
    doc["pages"][0]["layers"][0]["objects"].insert(0, grid)
    with open(sys.argv[1] + "/grid-shown.json", "w") as out:
        json.dump(doc, out)


main()
