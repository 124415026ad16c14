#!/usr/bin/env python3
"""Bind To Path fixtures: a page with an open curve, a level line drawn right
to left and a star in front of both, and the scripts that bind the star to a
path (of two objects the one in front is placed).

usage: bind_path_fixture.py WORK_DIR"""
import json
import math
import sys

RED = {"color": {"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535}, "name": "Red", "type": "solid"}
# The open curve: two cubic segments, h then v, four points each.
CURVE = [[100, 500], [180, 300], [300, 300], [350, 450], [350, 450], [400, 600], [520, 600], [560, 400]]
LINE = [[500, 150], [500, 150], [100, 150], [100, 150]]


def star_points(centre_h=80.0, centre_v=80.0, outer=30.0, inner=12.0):
    corners = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        # On the document's 1/65536 point grid.
        corners.append(tuple(round(x * 65536) / 65536 for x in (centre_h + radius * math.cos(angle),
                                                                 centre_v + radius * math.sin(angle))))
    points = []
    for k in range(10):
        a, b = corners[k], corners[(k + 1) % 10]
        points += [list(a), list(a), list(b), list(b)]
    return points


def path(points, closed=False, fill=None):
    hs = [p[0] for p in points]
    vs = [p[1] for p in points]
    box = [float(min(vs)), float(min(hs)), float(max(vs)), float(max(hs))]
    shape = {"kind": 10, "frame": box, "bounds": box, "points": [[float(h), float(v)] for h, v in points]}
    if closed:
        shape["flags"] = ["closed"]
    if fill is not None:
        shape["fill"] = fill
    return shape


def document(objects):
    layer = {"grayed": False, "hasColor": False, "locked": False, "name": "Shapes", "notEditable": False,
             "notExportable": False, "printable": True, "protected": False, "restricted": False, "shared": False,
             "special": False, "visible": True, "whiteFill": False, "objects": objects}
    return {"format": "lumaro-document", "version": 1,
            "document": {"animation": 0, "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ",
                                                    "tint": 65535},
                         "currentLayer": 0, "currentPage": 0, "facingPages": 0, "kind": "illustration",
                         "layout": "pages", "margins": [36.0, 36.0, 36.0, 36.0], "pageSize": [612.0, 792.0],
                         "units": "points"},
            "inks": [RED], "strokes": [],
            "pages": [{"master": 0, "name": "Page", "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                       "layers": [layer]}]}


def bind_script(path_index, copies, alignment, rotate=True, cancel=False):
    script = [{"select": [f"/pages/0/layers/0/objects/{path_index}", "/pages/0/layers/0/objects/2"]},
              {"menu": ["Modify", "Bind To Path"]},
              {"dialog": [21, copies]},
              {"dialog": [30, alignment]}]
    if not rotate:
        script.append({"dialog": [31]})
    script.append({"dialog": [2 if cancel else 1]})
    return script


def main():
    work = sys.argv[1]
    star = path(star_points(), closed=True, fill=0)
    dot = path([[100, 400], [100, 400], [100, 400], [100, 400]])
    json.dump(document([path(CURVE), path(LINE), star]), open(f"{work}/star.json", "w"))
    json.dump(document([dot, path(LINE), star]), open(f"{work}/dot.json", "w"))
    scripts = {
        "bind": bind_script(0, 5, "Bottom"),
        "bind-still": bind_script(0, 4, "Bottom", rotate=False),
        "bind-line": bind_script(1, 3, "Centers"),
        "bind-cancel": bind_script(0, 5, "Bottom", cancel=True),
        "bind-dot": bind_script(0, 3, "Tops"),
    }
    select = scripts["bind"][0]
    # Recorded, taken back and replayed in one run; and recorded to a file
    # that a second run replays.
    scripts["bind-record"] = [{"record": "start"}] + scripts["bind"] + [
        {"record": "stop"}, {"undo": 1}, select, {"replay": True}]
    scripts["bind-undo"] = scripts["bind"] + [{"undo": 1}]
    scripts["bind-to-file"] = [{"record": "start"}] + scripts["bind"] + [{"record": "stop"}]
    scripts["bind-from-file"] = [select, {"replay": f"{work}/bind-steps.json"}]
    for name, script in scripts.items():
        json.dump(script, open(f"{work}/{name}.json", "w"))
    json.dump({"curve": CURVE, "line": LINE, "star": star_points()}, open(f"{work}/geometry.json", "w"))


main()
