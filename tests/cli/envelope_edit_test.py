#!/usr/bin/python3
"""The Envelope edit mode's handles through lumaro play, with every module
loaded: clicks and shift-clicks select handles of a Warp mesh and a marquee
selects those inside it; the arrow keys nudge the selection a point (ten with
shift), each nudge one undo step; a control handle of a Single Cusp outline
selects nothing and a corner nudged moves its joint; the view picture of
--snapshot shows the handles, selected ones filled (read with PIL); a square
with a transformation of its own is enveloped in its untransformed frame, its
handles are pressed where they are drawn, and the SVG export (xmllint, read
with Python's XML parser) draws the dragged corner there. Undo of an applied
envelope leaves the mode, and Redo is back in it (the view picture). Leaving
the mode measures a turned object by its drawing: its base bounds are the
SVG's extent of it taken back through its matrix (NumPy), its bounds hold
that drawing, and it keeps its place in the stack.

usage: envelope_edit_test.py LUMARO MODULE_DIR
"""
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "Envelope",
                                "tests", "data"))
from shapes_doc import document, objects, read_record  # noqa: E402  the envelope tests' helpers

from lumaro_script import LUMARO, MODULES, check, finish, path, start  # noqa: E402

WORK = start("envelope-edit-")
MENU = {"menu": [1185, "E&nvelope...\tCtrl+Alt+V"]}
SELECT = {"select": ["/pages/0/layers/0/objects/0"]}
WARP = [SELECT, MENU, {"dialog": [150, 2]}, {"dialog": [153, 1]}, {"dialog": [152, 1]}, {"dialog": [3]}]
CUSP = [SELECT, MENU, {"dialog": [150, 5]}, {"dialog": [3]}]


def play(doc, steps, name, *extra):
    with open(path(name + ".json"), "w") as f:
        json.dump(steps, f)
    run = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "play", doc,
                          path(name + ".json"), path(name + "-out.json"), *extra], cwd=WORK, capture_output=True,
                         text=True, timeout=300)
    check(name + " plays", run.returncode == 0, run.stderr)
    return run


def shape_of(name):
    return read_record(objects(path(name + "-out.json"))[0])[5]


def click(x, y, *modifiers):
    """A press with the keys held, let go after the release."""
    extra = {"modifiers": list(modifiers)} if modifiers else {}
    return [dict({"press": [x, y]}, **extra), {"release": [x, y]}]


def key(name, *modifiers):
    return dict({"key": name}, **({"modifiers": list(modifiers)} if modifiers else {}))


def write_square(name, transform=None):
    square = {"kind": 4, "frame": [100.0, 100.0, 200.0, 200.0], "bounds": [100.0, 100.0, 200.0, 200.0], "fill": 0,
              "pen": 0}
    if transform is not None:
        square["transform"] = transform
    with open(path(name), "w") as f:
        json.dump(document([square]), f)


def selection_and_nudge():
    # The Warp mesh of the square; the corners are at its corners (v, h).
    play(path("square.json"), WARP, "applied")
    base = shape_of("applied")
    moved = lambda name: np.abs(shape_of(name) - base).sum(axis=1) > 1e-6
    at = lambda v, h: np.all(np.isclose(base, [v, h]), axis=1)
    # A click selects the top left corner, a shift-click adds the bottom
    # right one; Up nudges both a point, shift Left ten points.
    steps = WARP + click(100, 100) + click(200, 200, "shift") + [key("Up"), key("Left", "shift")]
    play(path("square.json"), steps, "nudged")
    delta = shape_of("nudged") - base
    chosen = at(100, 100) | at(200, 200)
    check("the two corners (with their twins) are the selection", np.array_equal(moved("nudged"), chosen),
          str(np.nonzero(moved("nudged"))))
    check("the nudges moved them up 1 and left 10", np.allclose(delta[chosen], [-1, -10]), str(delta[chosen]))
    # Each nudge is one undo step.
    play(path("square.json"), steps + [{"undo": 1}], "nudge-undone")
    check("one undo takes back the last nudge only", np.allclose((shape_of("nudge-undone") - base)[chosen], [-1, 0]))
    play(path("square.json"), steps + [{"undo": 2}, {"redo": 1}], "nudge-redone")
    check("undo and redo of a nudge", np.allclose((shape_of("nudge-redone") - base)[chosen], [-1, 0]))
    # A shift-click on a selected handle takes it out of the selection.
    play(path("square.json"), WARP + click(100, 100) + click(200, 200, "shift") + click(100, 100, "shift") +
         [key("Down")], "toggled")
    check("shift-click deselects", np.array_equal(moved("toggled"), at(200, 200)), str(np.nonzero(moved("toggled"))))
    # A marquee from inside the square over its top right corner selects the
    # handles inside it, and only those.
    marquee = [{"press": [150, 150]}, {"move": [180, 120]}, {"move": [215, 85]}, {"release": [215, 85]}]
    play(path("square.json"), WARP + marquee + [key("Right")], "marquee")
    inside = (base[:, 0] >= 85) & (base[:, 0] <= 150) & (base[:, 1] >= 150) & (base[:, 1] <= 215)
    check("the marquee selects the handles inside it", inside.any() and np.array_equal(moved("marquee"), inside),
          str((np.nonzero(moved("marquee")), np.nonzero(inside))))
    # A drag is one step: Undo gives back the mesh, Redo the dragged one.
    drag = [{"press": [100, 100]}, {"move": [95, 90]}, {"move": [90, 80]}, {"release": [90, 80]}]
    play(path("square.json"), WARP + drag, "dragged")
    play(path("square.json"), WARP + drag + [{"undo": 1}], "drag-undone")
    play(path("square.json"), WARP + drag + [{"undo": 1}, {"redo": 1}], "drag-redone")
    dragged = shape_of("dragged")
    check("the drag moves the corner", np.allclose(dragged[at(100, 100)], [80, 90]), str(dragged[at(100, 100)]))
    check("undo of a drag", np.allclose(shape_of("drag-undone"), base))
    check("redo of a drag", np.allclose(shape_of("drag-redone"), dragged))
    # A press that moves nothing is one undo step that writes nothing.
    play(path("square.json"), WARP + [{"press": [200, 100]}, {"release": [200, 100]}, {"undo": 1}], "pressed")
    check("a press without a move changes nothing", np.allclose(shape_of("pressed"), base))
    check("and its undo step is not the envelope's", "tagged" in objects(path("pressed-out.json"))[0])


def joint_styles():
    play(path("square.json"), CUSP, "cusp")
    base = shape_of("cusp")
    # Point 2 (a control handle of the first side) selects nothing: Up moves
    # nothing; the corner 9 (0-based 8) nudged up moves with its joint.
    control = base[1]
    play(path("square.json"), CUSP + click(control[1], control[0]) + [key("Up")], "cusp-control")
    check("a control handle selects nothing", np.allclose(shape_of("cusp-control"), base))
    corner = base[8]
    play(path("square.json"), CUSP + click(corner[1], corner[0]) + [key("Up")], "cusp-corner")
    delta = shape_of("cusp-corner") - base
    check("the corner and its twin move a point up", np.allclose(delta[[7, 8]], [-1, 0]), str(delta[[7, 8]]))
    check("the cusp sides follow less", 0 < -delta[9, 0] < 1, str(delta[9]))


def drawn_handles():
    snaps = path("snaps")
    play(path("square.json"), WARP + click(100, 100), "view", "--snapshot", snaps)
    views = sorted(f for f in os.listdir(snaps) if f.endswith("-view.png")) if os.path.isdir(snaps) else []
    check("the view picture is written", len(views) == 1, str(views))
    if not views:
        return
    grey = np.asarray(Image.open(os.path.join(snaps, views[0])).convert("L")).astype(int)
    # 72 dpi: a point a pixel. The selected corner is filled black; the
    # unselected top right corner is white inside a black frame; the page
    # away from the square is white.
    check("the selected handle is filled", grey[99:102, 99:102].max() < 60, str(grey[98:103, 98:103]))
    inner, ring = grey[100, 200], [grey[97, 200], grey[102, 200], grey[100, 197], grey[100, 202]]
    check("an unselected handle is framed and white inside", inner > 200 and max(ring) < 100,
          str(grey[96:104, 196:204]))
    check("the page elsewhere is white", grey[300, 300] > 240)


def svg_path_points(svg):
    points = []
    for element in ET.parse(svg).iter():
        if element.tag.endswith("path") and element.get("d"):
            numbers = [float(n) for n in re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", element.get("d"))]
            points.extend(zip(numbers[0::2], numbers[1::2]))
    return np.array(points)


def transformed_object():
    # Scaled two times about the page origin: the square is drawn over
    # (200, 200)-(400, 400), its own points stay in (100, 100)-(200, 200).
    write_square("scaled-doc.json", [2, 0, 0, 0, 2, 0, 0, 0, 1])
    drag = [{"press": [400, 200]}, {"move": [410, 190]}, {"move": [420, 180]}, {"release": [420, 180]}]
    play(path("scaled-doc.json"), WARP + drag, "scaled")
    _, _, _, frame, base, shape = read_record(objects(path("scaled-out.json"))[0])
    check("the mesh is fitted to the untransformed frame", np.allclose(frame, [100, 100, 200, 200]), str(frame))
    at = np.all(np.isclose(base, [100, 200]), axis=1)
    check("the drawn top right corner drags its own point by half the drag",
          at.any() and np.allclose((shape - base)[at], [-10, 10]), str((shape - base)[at]))
    svg = path("scaled.svg")
    run = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "convert",
                          path("scaled-out.json"), svg], capture_output=True, text=True, timeout=300)
    check("svg written", run.returncode == 0, run.stderr)
    lint = subprocess.run(["xmllint", "--noout", svg], capture_output=True, text=True)
    check("svg passes xmllint", lint.returncode == 0, lint.stderr)
    if run.returncode == 0 and lint.returncode == 0:
        points = svg_path_points(svg)
        near = lambda x, y: len(points) and np.min(np.hypot(points[:, 0] - x, points[:, 1] - y)) < 0.05
        check("the SVG draws the dragged corner where the pointer left it", near(420, 180), str(points[:8]))
        check("and the other corners where they were drawn", near(200, 200) and near(400, 400) and near(200, 400))


def enveloped_group():
    # Two red halves of the square in a group; the group is enveloped whole,
    # a marquee takes every handle and two shifted Right nudges move the mesh
    # 20 points: both members are drawn 20 points right.
    halves = [{"kind": 4, "frame": f, "bounds": f, "fill": 0, "pen": 0}
              for f in ([100.0, 100.0, 200.0, 150.0], [100.0, 150.0, 200.0, 200.0])]
    box = [100.0, 100.0, 200.0, 200.0]
    with open(path("group-doc.json"), "w") as f:
        json.dump(document([{"kind": 99, "frame": box, "bounds": box, "members": halves}]), f)
    everything = [{"press": [90, 90]}, {"move": [210, 210]}, {"release": [210, 210]}]
    steps = WARP + everything + [key("Right", "shift"), key("Right", "shift")]
    play(path("group-doc.json"), steps, "group")
    group = objects(path("group-out.json"))[0]
    check("the group carries the envelope", "tagged" in group and all(m["kind"] == 10 for m in group["members"]),
          str([m["kind"] for m in group["members"]]))
    svg = path("group.svg")
    run = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "convert",
                          path("group-out.json"), svg], capture_output=True, text=True, timeout=300)
    check("group svg written", run.returncode == 0 and
          subprocess.run(["xmllint", "--noout", svg], capture_output=True).returncode == 0, run.stderr)
    if run.returncode == 0:
        points = svg_path_points(svg)
        check("the members are drawn 20 points right", len(points) and np.allclose(
            [points[:, 0].min(), points[:, 0].max(), points[:, 1].min(), points[:, 1].max()], [120, 220, 100, 200],
            atol=0.05), str(points[:8]))
    run = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "render",
                          path("group-out.json"), path("group.png")], capture_output=True, text=True, timeout=300)
    check("group rendered", run.returncode == 0, run.stderr)
    if run.returncode == 0:
        rgb = np.asarray(Image.open(path("group.png")).convert("RGB")).astype(int)
        red = lambda x, y: rgb[y, x, 0] > 180 and rgb[y, x, 1] < 80
        check("the picture is red over the moved square and white where it was",
              red(125, 150) and red(215, 150) and red(165, 150) and not red(110, 150), str(rgb[150, 105:225:10]))
    # Two nudges and the envelope undone: the plain group again.
    play(path("group-doc.json"), steps + [{"undo": 3}], "group-undone")
    check("undo gives back the plain group",
          [m["kind"] for m in objects(path("group-undone-out.json"))[0]["members"]] == [4, 4] and
          "tagged" not in objects(path("group-undone-out.json"))[0])


def handles_shown(name):
    """Whether the view picture of the run's snapshot folder shows the mesh's
    handles: the top right corner white inside a black frame."""
    snaps = path(name + "-snaps")
    views = sorted(f for f in os.listdir(snaps) if f.endswith("-view.png")) if os.path.isdir(snaps) else []
    if not views:
        return False
    grey = np.asarray(Image.open(os.path.join(snaps, views[-1])).convert("L")).astype(int)
    return grey[100, 200] > 200 and max(grey[97, 200], grey[102, 200], grey[100, 197], grey[100, 202]) < 100


def redo_enters_the_mode():
    # Undo of the applied Warp takes the envelope back and leaves the edit
    # mode; Redo gives the envelope back and the mode with it, as the view
    # shows, even when the mode had been left by Escape before the Undo.
    play(path("square.json"), WARP, "applied-mode", "--snapshot", path("applied-mode-snaps"))
    check("the applied envelope shows its handles", handles_shown("applied-mode"))
    left = WARP + [key("Escape")]
    play(path("square.json"), left, "escaped", "--snapshot", path("escaped-snaps"))
    check("escape leaves the mode", not handles_shown("escaped"))
    play(path("square.json"), left + [{"undo": 1}], "env-undone", "--snapshot", path("env-undone-snaps"))
    check("undo takes the envelope back", "tagged" not in objects(path("env-undone-out.json"))[0])
    check("and no mode runs", not handles_shown("env-undone"))
    play(path("square.json"), left + [{"undo": 1}, {"redo": 1}], "env-redone", "--snapshot",
         path("env-redone-snaps"))
    check("redo puts the envelope back", np.allclose(shape_of("env-redone"), shape_of("applied-mode")))
    check("and is back in the edit mode", handles_shown("env-redone"))
    # In the mode again, a nudge moves the mesh: the handles take keys.
    play(path("square.json"), left + [{"undo": 1}, {"redo": 1}] + click(100, 100) + [key("Up")],
         "env-redone-nudged")
    delta = shape_of("env-redone-nudged") - shape_of("applied-mode")
    check("the redone mode takes a nudge", np.isclose(delta[:, 0].min(), -1), str(delta.min(axis=0)))
    # Undo in the mode that Redo entered takes the envelope back again.
    play(path("square.json"), left + [{"undo": 1}, {"redo": 1}, {"undo": 1}], "env-again")
    check("and undo takes it back once more", "tagged" not in objects(path("env-again-out.json"))[0])


def rotation_about(degrees, h, v):
    """The host's row-vector matrix (x' = x*m0 + y*m3 + m6, y' = x*m1 + y*m4 + m7)
    that turns about (h, v)."""
    a = np.radians(degrees)
    turn = np.array([[np.cos(a), np.sin(a), 0], [-np.sin(a), np.cos(a), 0], [0, 0, 1]])
    to, back = np.eye(3), np.eye(3)
    to[2, :2], back[2, :2] = [-h, -v], [h, v]
    return to @ turn @ back


def exit_measures_the_drawing():
    # A square turned 30 degrees about its centre stands between two plain
    # ones. Its Warp mesh's top left corner is dragged out and the mode left
    # with Escape: the square keeps its place, its bounds hold what it draws,
    # and its base bounds are that drawing's extent (read from the SVG export)
    # taken back through the inverse of its matrix. Entering and leaving again
    # moves nothing.
    matrix = rotation_about(30, 150, 150)
    square = lambda top, left, size: {"kind": 4, "frame": [top, left, top + size, left + size],
                                      "bounds": [top, left, top + size, left + size], "fill": 0, "pen": 0}
    turned = dict(square(100.0, 100.0, 100.0), transform=[float(x) for x in matrix.flatten()])
    with open(path("turned-doc.json"), "w") as f:
        json.dump(document([square(400.0, 400.0, 50.0), turned, square(500.0, 60.0, 40.0)]), f)
    corner = np.array([100.0, 100.0, 1.0]) @ matrix  # (h, v) where the own corner is drawn
    drag = [{"press": [corner[0], corner[1]]}, {"move": [corner[0] - 15, corner[1] - 10]},
            {"move": [corner[0] - 30, corner[1] - 20]}, {"release": [corner[0] - 30, corner[1] - 20]}]
    warp = [{"select": ["/pages/0/layers/0/objects/1"]}] + WARP[1:]
    play(path("turned-doc.json"), warp + drag + [key("Escape")], "turned")
    out = objects(path("turned-out.json"))
    check("the turned square keeps its place in the stack",
          [o["kind"] for o in out] == [4, 10, 4] and "tagged" in out[1] and out[0]["frame"][0] == 400 and
          out[2]["frame"][0] == 500, str([(o["kind"], o["frame"]) for o in out]))
    svg = path("turned.svg")
    run = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings"), "convert",
                          path("turned-out.json"), svg], capture_output=True, text=True, timeout=300)
    check("turned svg written", run.returncode == 0 and
          subprocess.run(["xmllint", "--noout", svg], capture_output=True).returncode == 0, run.stderr)
    if run.returncode != 0:
        return
    points = svg_path_points(svg)
    mine = points[(points[:, 0] < 300) & (points[:, 1] < 300)]
    drawn = np.array([mine[:, 1].min(), mine[:, 0].min(), mine[:, 1].max(), mine[:, 0].max()])  # t, l, b, r
    to = np.hypot(mine[:, 0] - (corner[0] - 30), mine[:, 1] - (corner[1] - 20))
    check("the drawing takes the corner where the pointer left it", to.min() < 0.05 and
          np.isclose(drawn[0], corner[1] - 20, atol=0.05), str((drawn, corner, to.min())))
    corners = np.array([[drawn[1], drawn[0], 1], [drawn[3], drawn[0], 1], [drawn[3], drawn[2], 1],
                        [drawn[1], drawn[2], 1]]) @ np.linalg.inv(matrix)
    expected = [corners[:, 1].min(), corners[:, 0].min(), corners[:, 1].max(), corners[:, 0].max()]
    check("the base bounds are the drawing taken back through the matrix",
          "baseBounds" in out[1] and np.allclose(out[1]["baseBounds"], expected, atol=0.05),
          str((out[1].get("baseBounds"), expected)))
    bounds = out[1]["bounds"]
    check("its bounds hold what it draws", bounds[0] <= drawn[0] + 0.01 and bounds[1] <= drawn[1] + 0.01 and
          bounds[2] >= drawn[2] - 0.01 and bounds[3] >= drawn[3] - 0.01, str((bounds, drawn)))
    again = warp + drag + [key("Escape"), {"edit": [150, 150]}, key("Escape")]
    play(path("turned-doc.json"), again, "turned-again")
    check("entering and leaving again moves no handle",
          np.allclose(read_record(objects(path("turned-again-out.json"))[1])[5], read_record(out[1])[5]))
    check("nor the base bounds", np.allclose(objects(path("turned-again-out.json"))[1].get("baseBounds", []),
                                             out[1].get("baseBounds", [0])))


def main():
    write_square("square.json")
    exit_measures_the_drawing()
    redo_enters_the_mode()
    selection_and_nudge()
    joint_styles()
    drawn_handles()
    transformed_object()
    enveloped_group()
    finish("envelope editing")


if __name__ == "__main__":
    main()
