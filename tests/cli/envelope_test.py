#!/usr/bin/python3
"""The Envelope road on the command line, with every module loaded: a square
and a ten-point star; the palette (Object menu) applies a 1 x 1 Warp to the
square, recorded; the square's shape mesh is then sheared here, Acquire in
the palette keeps it as template 1, and Template 1 applied to the star bends
the star by the same shear scaled to its bounds. The SVG export (checked by
xmllint and read here) must put every anchor of the star's outline where the
shear worked out with numpy carries a point of the star's polygon; Undo gives
back the plain square and Redo the envelope; the recording replayed on a
fresh copy gives the same envelope, and edited steps read an unknown style as
Distort and clamp a Warp's grid; the palette's items follow the style and
Delete of the last template greys Delete (its snapshots).

usage: envelope_test.py LUMARO MODULE_DIR
"""
import base64
import json
import math
import os
import re
import struct
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "Envelope",
                                "tests", "data"))
from shapes_doc import document, envelope_tag, objects, read_record  # noqa: E402  the envelope tests' helpers

from lumaro_script import LUMARO, MODULES, check, finish, path, start  # noqa: E402

WORK = start("envelope-")
SHEAR = 0.5  # the template's horizontal shift per point down
MENU = {"menu": [1185, "E&nvelope...\tCtrl+Alt+V"]}


def lumaro(*args):
    return subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), *args], cwd=WORK,
                          capture_output=True, text=True, timeout=300)


def play(doc, steps, name, *extra):
    with open(path(name + ".json"), "w") as f:
        json.dump(steps, f)
    return lumaro("play", doc, path(name + ".json"), path(name + "-out.json"), *extra)


def star_points():
    points = []
    for i in range(10):
        r = 60 if i % 2 == 0 else 24
        a = math.pi / 2 + i * math.pi / 5
        # On a 1/64 grid, so that the document's 16.16 values hold them exactly.
        points.append([round((400 + r * math.cos(a)) * 64) / 64, round((300 - r * math.sin(a)) * 64) / 64])
    return points


def fixture():
    square = [100.0, 100.0, 200.0, 200.0]
    star = star_points()
    xs, ys = [p[0] for p in star], [p[1] for p in star]
    frame = [min(ys), min(xs), max(ys), max(xs)]
    doc = document([{"kind": 4, "frame": square, "bounds": square, "fill": 0, "pen": 0},
                    {"kind": 9, "frame": frame, "bounds": frame, "fill": 0, "pen": 0, "flags": ["closed"],
                     "points": star}])
    with open(path("shapes.json"), "w") as f:
        json.dump(doc, f, indent=1)


def shear_square(doc, out):
    """The square's shape mesh sheared: h += SHEAR (v - top)."""
    d = json.load(open(doc))
    tag = envelope_tag(d["pages"][0]["layers"][0]["objects"][0])
    data = bytearray(base64.b64decode(tag["data"]))
    n1, n2 = struct.unpack_from("<2i", data, 8)
    top = struct.unpack_from("<i", data, 4 + 20)[0]
    at = 4 + 52 + 8 + 8 * n1 + 8
    for i in range(n2):
        v, h = struct.unpack_from("<2i", data, at + 8 * i)
        struct.pack_into("<i", data, at + 8 * i + 4, h + int(SHEAR * (v - top)))
    tag["data"] = base64.b64encode(bytes(data)).decode()
    json.dump(d, open(out, "w"))


def svg_anchors(svg):
    """The on-curve points (x, y) of every path of the SVG."""
    anchors = []
    for d in re.findall(r'<path[^>]* d="([^"]*)"', open(svg).read()):
        tokens = re.findall(r"[MCLZ]|-?\d+(?:\.\d+)?", d)
        i, shape = 0, []
        while i < len(tokens):
            op = tokens[i]
            if op in "ML":
                shape.append((float(tokens[i + 1]), float(tokens[i + 2])))
                i += 3
            elif op == "C":
                shape.append((float(tokens[i + 5]), float(tokens[i + 6])))
                i += 7
            else:
                i += 1
        anchors.append(np.array(shape))
    return anchors


def distance_to_polygon(p, polygon):
    best = math.inf
    for a, b in zip(polygon, np.roll(polygon, -1, axis=0)):
        ab, ap = b - a, p - a
        t = min(max(np.dot(ap, ab) / np.dot(ab, ab), 0.0), 1.0)
        best = min(best, float(np.linalg.norm(ap - t * ab)))
    return best


def last_items(snaps):
    """The items of the palette as last shown, by id."""
    last = sorted(f for f in os.listdir(snaps) if f.endswith(".json"))[-1]
    return {i["id"]: i for i in json.load(open(os.path.join(snaps, last)))["items"]}


def main():
    fixture()
    select = lambda n: {"select": ["/pages/0/layers/0/objects/%d" % n]}
    # A 1 x 1 Warp on the square, recorded.
    run = play(path("shapes.json"), [select(0), MENU, {"record": "start"}, {"dialog": [150, 2]},
                                     {"dialog": [153, 1]}, {"dialog": [152, 1]}, {"dialog": [3]},
                                     {"record": "stop"}], "warp", "--record", path("steps.json"))
    check("warp plays", run.returncode == 0, run.stderr)
    steps = json.load(open(path("steps.json")))
    check("one recorded step", [(s["owner"], s["action"]) for s in steps] == [("Enve", 26330)], str(steps))
    check("the step's items", [(i["key"], i["type"], i["value"]) for i in steps[0]["descriptor"]] ==
          [(25116, "long", 8000010), (29201, "enum", 29205), (29202, "long", 1), (29203, "long", 1)],
          str(steps[0]["descriptor"]))
    warped = objects(path("warp-out.json"))
    style, rows, columns, _, base, shape = read_record(warped[0])
    check("warp record", (style, rows, columns, len(base)) == (2, 1, 1, 16), str((style, rows, columns, len(base))))

    # Undo gives back the plain square; Redo the enveloped one.
    run = play(path("shapes.json"), [], "plain")
    check("plain plays", run.returncode == 0, run.stderr)
    warp = [select(0), MENU, {"dialog": [150, 2]}, {"dialog": [153, 1]}, {"dialog": [152, 1]}, {"dialog": [3]}]
    run = play(path("shapes.json"), warp + [{"undo": 1}], "undone")
    check("undo plays", run.returncode == 0, run.stderr)
    check("undo gives back the plain square", objects(path("undone-out.json")) == objects(path("plain-out.json")))
    run = play(path("shapes.json"), warp + [{"undo": 1}, {"redo": 1}], "redone")
    check("redo plays", run.returncode == 0, run.stderr)
    check("redo gives back the envelope", objects(path("redone-out.json")) == warped)
    # Another tool ends the edit mode as a step of its own: one Undo takes the
    # user back into the mode and keeps the envelope, a second the envelope.
    run = play(path("shapes.json"), warp + [{"tool": "KNIF"}, {"undo": 1}], "exit-undone")
    check("exit undo plays", run.returncode == 0, run.stderr)
    check("undo of the exit keeps the envelope", objects(path("exit-undone-out.json")) == warped)
    run = play(path("shapes.json"), warp + [{"tool": "KNIF"}, {"undo": 2}], "exit-undone-twice")
    check("two undos play", run.returncode == 0, run.stderr)
    check("the second undo gives back the plain square",
          objects(path("exit-undone-twice-out.json")) == objects(path("plain-out.json")))

    # A double click in the view, away from the objects, ends the edit mode
    # the same way.
    run = play(path("shapes.json"), warp + [{"double-click": [60, 40]}, {"undo": 1}], "double-click-undone")
    check("double click and undo play", run.returncode == 0, run.stderr)
    check("the double click ended the edit: its undo keeps the envelope",
          objects(path("double-click-undone-out.json")) == warped)

    # Replayed on a fresh copy: the same record.
    run = play(path("shapes.json"), [select(0), {"replay": path("steps.json")}], "replay")
    check("replay plays", run.returncode == 0, run.stderr)
    check("replay gives the same envelope",
          envelope_tag(objects(path("replay-out.json"))[0]) == envelope_tag(warped[0]))

    # Played steps of other values: an unknown style code reads as Distort, a
    # Warp's grid outside 1 to 30 is clamped.
    for name, style_code, grid, expected in (("unknown", 31000, (45, 0), (3, 1, 1, 16)),
                                             ("clamped", 29205, (0, 45), (2, 1, 30, 248))):
        step = dict(steps[0])
        step["descriptor"] = [dict(i) for i in steps[0]["descriptor"]]
        step["descriptor"][1]["value"] = style_code
        step["descriptor"][2]["value"], step["descriptor"][3]["value"] = grid
        with open(path(name + "-steps.json"), "w") as f:
            json.dump([step], f)
        run = play(path("shapes.json"), [select(0), {"replay": path(name + "-steps.json")}], name)
        check(name + " plays", run.returncode == 0, run.stderr)
        style, rows, columns, _, base, _ = read_record(objects(path(name + "-out.json"))[0])
        check(name + " record", (style, rows, columns, len(base)) == expected, str((style, rows, columns, len(base))))

    # The square sheared; Acquire keeps it; Template 1 on the star.
    shear_square(path("warp-out.json"), path("sheared.json"))
    run = play(path("sheared.json"), [select(0), MENU, {"dialog": [150, 1]}, {"dialog": [162]}, select(1),
                                      {"dialog": [160, 1]}, {"dialog": [3]}], "template", "--snapshot",
               path("snaps"))
    check("template plays", run.returncode == 0, run.stderr)
    style, rows, columns, frame, base, shape = read_record(objects(path("template-out.json"))[1])
    check("the star takes the template's style and grid", (style, rows, columns) == (2, 1, 1),
          str((style, rows, columns)))

    # The shear carried into the star's bounds: the square's sheared grid laid
    # out in its own bounds, then fitted into the star's.
    star = np.array(star_points())  # (x, y)
    top, left, bottom, right = star[:, 1].min(), star[:, 0].min(), star[:, 1].max(), star[:, 0].max()
    # On the unit square of the star's bounds: (u, w) -> ((u sq_w + SHEAR w sq_h) / sheared_width, w).
    sq_w = sq_h = 100.0
    sheared_width = sq_w + SHEAR * sq_h  # the width of the sheared square's bounds
    check("shape mesh scaled into the star", np.allclose(shape[:, ::-1].min(axis=0), [left, top], atol=0.01) and
          abs(shape[:, 1].max() - right) < 0.01, str(shape[:4]))
    run = lumaro("convert", path("template-out.json"), path("template.svg"))
    check("svg written", run.returncode == 0, run.stderr)
    lint = subprocess.run(["xmllint", "--noout", path("template.svg")], capture_output=True, text=True)
    check("svg passes xmllint", lint.returncode == 0, lint.stderr)
    paths = svg_anchors(path("template.svg"))
    # The paths of the page: the square's and the star's outlines.
    star_paths = [p for p in paths if len(p) and p[:, 0].min() > left - 1 and p[:, 0].max() < right + 1 and
                  p[:, 1].min() > top - 1]
    check("the star's outline is in the svg", len(star_paths) == 1, str(len(paths)))
    if star_paths:
        # Each anchor, carried back through the inverse of the bend, lies on the polygon.
        def unbend(q):
            w = (q[1] - top) / (bottom - top)
            u = ((q[0] - left) / (right - left) * sheared_width - SHEAR * w * sq_h) / sq_w
            return np.array([left + u * (right - left), top + w * (bottom - top)])

        worst = max(distance_to_polygon(unbend(q), star) for q in star_paths[0])
        check("every anchor of the bent star lies on the sheared polygon", worst < 0.1, "off by %.3f" % worst)
        moved = max(float(np.linalg.norm(q - unbend(q))) for q in star_paths[0])
        check("the star is bent", moved > 5, "moved %.3f" % moved)

    # The palette as shown: Template hides the picture and the grid fields,
    # shows the list with Acquire and Delete.
    items = last_items(path("snaps"))
    check("template items", [items[i]["visible"] for i in (160, 162, 163, 158, 152, 153)] ==
          [True, True, True, False, False, False], str({i: items[i]["visible"] for i in items}))

    # The edit mode after Apply: a Warp handle of the star dragged 20 points up
    # moves that joint (both of its points) and nothing else; Backspace
    # deletes nothing; Escape ends the mode, so a later press drags nothing;
    # Undo takes the drag back as one step.
    star = np.array(star_points())
    top, left, right = star[:, 1].min(), star[:, 0].min(), star[:, 0].max()
    width = right - left
    handle = [left + width / 4, top]  # the end of the top side's first of four segments
    drag = [{"press": handle}, {"move": [handle[0], top - 10]}, {"move": [handle[0], top - 20]},
            {"release": [handle[0], top - 20]}]
    edit = [select(1), MENU, {"dialog": [150, 2]}, {"dialog": [153, 3]}, {"dialog": [152, 4]}, {"dialog": [3]}]
    run = play(path("shapes.json"), edit + drag + [{"key": "Backspace"}, {"key": "Escape"}] + drag, "drag")
    check("drag plays", run.returncode == 0, run.stderr)
    star_object = objects(path("drag-out.json"))[1]
    style, rows, columns, _, base, shape = read_record(star_object)
    moved = [i for i in range(len(base)) if not np.allclose(base[i], shape[i])]
    check("the dragged joint moved", moved == [3, 4], str(moved))
    check("20 points up", all(np.allclose(shape[i] - base[i], [-20, 0], atol=1e-3) for i in moved),
          str([shape[i] - base[i] for i in moved]))
    run = play(path("shapes.json"), edit + drag + [{"key": "Escape"}, {"undo": 1}], "drag-undone")
    check("drag undo plays", run.returncode == 0, run.stderr)
    _, _, _, _, base, shape = read_record(objects(path("drag-undone-out.json"))[1])
    check("undo takes the drag back", np.allclose(base, shape))

    # A double click on the enveloped star starts the mode again, so a drag
    # moves its joint; entering is a step of its own, whose Undo leaves the
    # mode and keeps the envelope.
    inside = [400.0, 300.0]
    again = edit + [{"key": "Escape"}, {"double-click": inside}]
    run = play(path("shapes.json"), again + drag, "reopened")
    check("reopened plays", run.returncode == 0, run.stderr)
    _, _, _, _, base, shape = read_record(objects(path("reopened-out.json"))[1])
    moved = [i for i in range(len(base)) if not np.allclose(base[i], shape[i])]
    check("a double click starts the mode", moved == [3, 4], str(moved))
    run = play(path("shapes.json"), edit + [{"key": "Escape"}, {"edit": inside}, {"undo": 1}] + drag, "entry-undone")
    check("entry undo plays", run.returncode == 0, run.stderr)
    _, _, _, _, base, shape = read_record(objects(path("entry-undone-out.json"))[1])
    check("undo of the entry leaves the mode and keeps the envelope", np.allclose(base, shape))

    # Single Cusp: corner 9 (the top right) 10 points up moves the side
    # below it by 10, 8.333, 6.667, 5 and the top side's second half across
    # its run by 2.5, 4.125, 6.7, 10.
    corner = [right, top]
    cusp = [select(1), MENU, {"dialog": [150, 5]}, {"dialog": [3]}, {"press": corner},
            {"move": [right, top - 5]}, {"move": [right, top - 10]}, {"release": [right, top - 10]}]
    run = play(path("shapes.json"), cusp, "cusp")
    check("cusp plays", run.returncode == 0, run.stderr)
    _, _, _, _, base, shape = read_record(objects(path("cusp-out.json"))[1])
    up = base[:, 0] - shape[:, 0]
    expected = np.zeros(32)
    expected[4:8] = [2.5, 4.125, 6.7, 10]
    expected[8:12] = [10, 8.3333, 6.6667, 5]
    check("the corner's sides follow their shares", np.allclose(up, expected, atol=0.002), str(np.round(up, 3)))
    check("a vertical drag moves nothing across", np.allclose(base[:, 1], shape[:, 1]))

    # Deleting the only template greys Delete; Distort leaves only the picture.
    run = play(path("template-out.json"), [select(1), MENU, {"dialog": [150, 1]}, {"dialog": [160, 1]},
                                          {"dialog": [163]}], "delete", "--snapshot", path("delete-snaps"))
    check("delete plays", run.returncode == 0, run.stderr)
    items = last_items(path("delete-snaps"))
    check("the last template deleted greys Delete", not items[163]["enabled"], str(items[163]))
    run = play(path("shapes.json"), [select(1), MENU, {"dialog": [150, 3]}], "distort", "--snapshot",
               path("distort-snaps"))
    items = last_items(path("distort-snaps"))
    check("distort shows only the picture", [items[i]["visible"] for i in (158, 152, 153, 160, 162, 163)] ==
          [True, False, False, False, False, False], str({i: items[i]["visible"] for i in items}))

    # A member chosen inside its group is refused; the file keeps it plain.
    DIRECT = "Envelope cannot be applied during a Direct Select"
    ARROWHEADS = ("Some objects have arrowheads on every segment. Once enveloped they will have more segments and "
                  "therefore more arrowheads.")
    square = objects(path("shapes.json"))[0]
    grouped = json.load(open(path("shapes.json")))
    box = [100.0, 100.0, 200.0, 200.0]
    grouped["pages"][0]["layers"][0]["objects"] = [{"kind": 99, "frame": box, "bounds": box,
                                                   "members": [dict(square), dict(square)]}]
    with open(path("grouped.json"), "w") as f:
        json.dump(grouped, f)
    member = {"select": ["/pages/0/layers/0/objects/0/members/1"]}
    run = play(path("grouped.json"), [member, MENU, {"dialog": [150, 2]}], "direct-palette", "--snapshot",
               path("direct-snaps"))
    check("direct palette plays", run.returncode == 0, run.stderr)
    check("the palette greys Apply for a member alone", not last_items(path("direct-snaps"))[3]["enabled"])
    run = play(path("grouped.json"), [member, {"replay": path("steps.json")}], "direct")
    check("direct plays", run.returncode == 0, run.stderr)
    check("a played step on a member alone is refused", DIRECT in run.stdout + run.stderr, run.stdout + run.stderr)
    members = objects(path("direct-out.json"))[0]["members"]
    check("the member stays plain", [m.get("tagged", []) for m in members] == [[], []] and members[1]["kind"] == 4,
          str(members[1]))

    # Arrowheads on every segment: one warning for a group whose two members
    # carry them; the end-only kind says nothing.
    def arrowhead(flags):
        shape = struct.pack("<2i6i", 2, 3, 0, 0, 5 * 65536, 10 * 65536, 10 * 65536, 0)
        head = struct.pack("<I3i2BHI", len(shape), 0, 0, 0, 0, 0, 0, flags)
        return base64.b64encode(head + shape).decode()

    for name, flags, shown in (("every", 1, 1), ("ends", 0, 0)):
        headed = json.loads(json.dumps(grouped))
        headed["strokes"] = [{"cap": "butt", "dash": 0, "join": "miter", "miterLimit": 4.0, "type": 1, "width": 1.0,
                              "arrowheads": {"end": arrowhead(flags), "mode": 0}}]
        for m in headed["pages"][0]["layers"][0]["objects"][0]["members"]:
            m["stroke"] = 0
        with open(path(name + ".json"), "w") as f:
            json.dump(headed, f)
        run = play(path(name + ".json"), [select(0), MENU, {"dialog": [150, 2]}, {"dialog": [3]}], name + "-heads")
        check(name + " plays", run.returncode == 0, run.stderr)
        said = (run.stdout + run.stderr).count(ARROWHEADS)
        check(name + " arrowheads warn %d times" % shown, said == shown, run.stdout + run.stderr)

    finish("envelope road")


main()
