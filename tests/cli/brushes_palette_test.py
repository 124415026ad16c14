#!/usr/bin/python3
"""The Brushes palette through lumaro play, every module loaded: a white PNG
made by ImageMagick is edited with the Paintbrush, a cell of the palette's
grid is clicked and a stroke painted. What the stroke shows is read with
NumPy and ImageMagick against a model of the default brushes written apart
from the module and the host (tool_brushes.py): the stroke is as wide as the
picked brush, one dab's profile equals the brush's coverage, and dabs lie as
many pointer positions apart as the brush's spacing says. An Alt-click on a
cell takes that brush out of the list, and a cancelled New Brush adds no
cell. A press moved over the grid picks the cell it is let go over (the
pressed one when let go off the grid). A play step "brush" chooses a brush as its cell does. The option bar's brush button shows the brush pop-up, whose cell picks
the brush as the palette's does; torn off, the pop-up leaves the Brushes
palette where it was let go (its place and end picture under --snapshot; its grid drawn, read
with Pillow).

usage: brushes_palette_test.py LUMARO MODULE_DIR
"""
import json
import os
import subprocess
import sys

import numpy as np
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "modules", "brushwork", "tests", "data"))
from tool_brushes import brush_of_index  # noqa: E402

start("brushes-palette-")
subprocess.run(["/usr/bin/convert", "-size", "300x120", "xc:white", "PNG24:" + path("white.png")], check=True)
HEAD = [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pbrs"}, {"dialog": [1]},
        {"menu": ["Window", "Show Brushes"]}]


def play(name, steps):
    json.dump(HEAD + steps, open(path(name + ".json"), "w"))
    # Each play starts from the default brushes: a run's brush list is kept in its preferences.
    run = lumaro("play", path("white.png"), path(name + ".json"), path(name + ".png"),
                 settings=path(name + "-settings"))
    check(name + ": plays", run.returncode == 0, run.stdout + run.stderr)
    if run.returncode != 0:
        return None, run
    return np.array(Image.open(path(name + ".png")).convert("L"), np.int64), run


def drag(y, xs):
    return [{"press": [xs[0], y]}] + [{"move": [x, y]} for x in xs[1:-1]] + [{"release": [xs[-1], y]}]


def trimmed_size(name):
    """The painted area's width and height, as ImageMagick trims the picture."""
    out = subprocess.run(["/usr/bin/convert", path(name + ".png"), "-trim", "-format", "%w %h", "info:"],
                         capture_output=True, text=True, check=True).stdout.split()
    return int(out[0]), int(out[1])


# One click with each of four brushes: the dab equals 255 minus the brush's
# coverage, its hot spot on the pointer (the Paintbrush at full opacity lays
# the coverage, the fill colour is black).
for cell in (1, 5, 9, 10):
    picture, _ = play("dab-%d" % cell, [{"dialog": [100, {"cell": cell}]}] + drag(60, [150, 150]))
    if picture is None:
        continue
    mask, (hv, hh), _ = brush_of_index(cell)
    want = np.full_like(picture, 255)
    want[60 - hv:60 - hv + mask.shape[0], 150 - hh:150 - hh + mask.shape[1]] -= mask
    diff = np.abs(picture - want)
    check("dab-%d: equals the brush's coverage" % cell, diff.max() <= 1,
          "largest difference %d at %s" % (diff.max(), np.unravel_index(diff.argmax(), diff.shape)))
    if cell == 5:
        check("dab-5: ImageMagick trims it to the brush's 25 pixels", trimmed_size("dab-5") == (25, 25),
              str(trimmed_size("dab-5")))

# A script's brush step chooses as a click on the cell does; a number
# beyond the list chooses its last brush (the 24-pixel square).
for name, brush, painted in (("step-5", 5, 5), ("step-beyond", 99, 15)):
    picture, _ = play(name, [{"brush": brush}] + drag(60, [150, 150]))
    if picture is None:
        continue
    mask, (hv, hh), _ = brush_of_index(painted)
    want = np.full_like(picture, 255)
    want[60 - hv:60 - hv + mask.shape[0], 150 - hh:150 - hh + mask.shape[1]] -= mask
    check("%s: paints brush %d" % (name, painted), np.abs(picture - want).max() <= 1,
          "largest difference %d" % np.abs(picture - want).max())

# A brush of one pixel and one of 25 paint strokes of those heights; a
# stroke with brush 5 differs from one with brush 1.
strokes = {}
for cell in (1, 5):
    picture, _ = play("stroke-%d" % cell, [{"dialog": [100, {"cell": cell}]}] + drag(60, list(range(40, 261))))
    if picture is None:
        continue
    strokes[cell] = picture
    rows = np.nonzero((picture < 255).any(axis=1))[0]
    height = int(rows.max() - rows.min() + 1) if rows.size else 0
    check("stroke-%d: as high as the brush" % cell, height == brush_of_index(cell)[0].shape[0], str(height))
if len(strokes) == 2:
    check("strokes of brush 1 and 5 differ", (strokes[1] != strokes[5]).sum() > 1000)

# Brush 9 (soft, 25 pixels, spacing 6): the pointer, moved 10 pixels a step,
# passes every pixel between, and a dab lands every six positions from the
# press on. The stroke equals the model of the Paintbrush's rules (written
# apart from the module) laying brush 9 at the positions the pointer passes.
steps = [{"dialog": [100, {"cell": 9}]}] + drag(60, list(range(20, 290, 10)))
picture, _ = play("spaced", steps)
if picture is not None:
    from airbrush_model import RaisedStroke, read_script  # noqa: E402
    samples, options = read_script(path("spaced.json"))
    model = RaisedStroke(np.array(Image.open(path("white.png")).convert("RGB")), options)
    model.mask, model.hotspot, model.spacing = brush_of_index(9)
    model.size = model.mask.shape[0]
    model.threshold = int(model.size * model.size * 2.26 + 4093.0)
    model.counter = model.spacing
    for h, v, ms in samples:
        model.step(h, v, ms / 1000.0)
    model.end(samples[-1][2] / 1000.0)
    want = np.array(Image.fromarray(model.image.astype(np.uint8), "RGB").convert("L"), np.int64)
    check("spaced: brush 9 laid every six positions the pointer passes, as the model", np.abs(picture - want).max() <= 2,
          "largest difference %d" % np.abs(picture - want).max())
    check("spaced: the stroke holds paint in every column it crosses", (picture[60, 20:281] < 255).all())

# A press held and moved over the grid: the highlight follows the pointer
# and the cell it is let go over is the brush; let go off the grid, the
# pressed cell's brush stays. Each paints the dab of the brush it names.
for name, press, through, brush in (("tracked", 1, [3, 4, 5], 5), ("tracked-off", 9, [10, 0], 9),
                                    ("tracked-back", 5, [6, 5], 5)):
    picture, _ = play(name, [{"dialog": [100, {"cell": press, "through": through}]}] + drag(60, [150, 150]))
    if picture is None:
        continue
    mask, (hv, hh), _ = brush_of_index(brush)
    want = np.full_like(picture, 255)
    want[60 - hv:60 - hv + mask.shape[0], 150 - hh:150 - hh + mask.shape[1]] -= mask
    check("%s: paints brush %d" % (name, brush), np.abs(picture - want).max() <= 1,
          "largest difference %d" % np.abs(picture - want).max())

# Alt on a cell deletes its brush: cell 1 then holds the second brush (7
# pixels, hard), and the grid has one cell less.
picture, _ = play("deleted", [{"dialog": [100, {"cell": 1, "modifiers": ["alt"]}]},
                              {"dialog": [100, {"cell": 1}]}] + drag(60, [150, 150]))
if picture is not None:
    mask, (hv, hh), _ = brush_of_index(2)
    want = np.full_like(picture, 255)
    want[60 - hv:60 - hv + mask.shape[0], 150 - hh:150 - hh + mask.shape[1]] -= mask
    check("deleted: cell 1 paints the second brush", np.abs(picture - want).max() <= 1)
json.dump(HEAD + [{"dialog": [100, {"cell": 1, "modifiers": ["alt"]}]}, {"dialog": [100, {"cell": 15}]}],
          open(path("fewer.json"), "w"))
run = lumaro("play", path("white.png"), path("fewer.json"), path("fewer.png"), settings=path("fewer-settings"))
check("fewer: the grid lost a cell", run.returncode == 1 and "row 15 of item 100" in run.stderr, run.stderr)

# New Brush cancelled adds no cell.
json.dump(HEAD + [{"dialog": [103, {"menu": "New Brush..."}]}, {"dialog": [2]}, {"dialog": [100, {"cell": 16}]}],
          open(path("new.json"), "w"))
run = lumaro("play", path("white.png"), path("new.json"), path("new.png"), settings=path("new-settings"))
check("new: cancelled, the grid keeps its 15 cells", run.returncode == 1 and "row 16 of item 100" in run.stderr,
      run.stderr)

# The brush button's pop-up: cell 5 picks brush 5, as the palette's cell does.
POPUP = 290
picture, _ = play("popup", [{"brush-button": True}, {"dialog": [80, {"cell": 5}]}] + drag(60, [150, 150]))
if picture is not None:
    check("popup: its cell 5 paints as the palette's", trimmed_size("popup") == (25, 25), str(trimmed_size("popup")))

# Torn off at (420, 260), it is the Brushes palette there, the one shown
# before closed: one palette at the end, standing where the pop-up was let go.
snapshots = path("torn")
os.makedirs(snapshots, exist_ok=True)
json.dump(HEAD + [{"dialog": [100, {"cell": 5}]}, {"brush-button": True},
                  {"dialog": [POPUP, {"tear-off": [420, 260]}]}], open(path("torn.json"), "w"))
run = lumaro("play", "--snapshot", snapshots, path("white.png"), path("torn.json"), path("torn.png"),
             settings=path("torn-settings"))
check("torn: plays", run.returncode == 0, run.stdout + run.stderr)
ends = sorted(f for f in os.listdir(snapshots) if f.endswith("-end.json"))
check("torn: one palette is open at the end", len(ends) == 1, str(ends))
if len(ends) == 1:
    shown = json.load(open(os.path.join(snapshots, ends[0])))
    place = [shown["palette"].get("left"), shown["palette"].get("top")]
    check("torn: the palette stands where the pop-up was let go", place == [420, 260], str(place))
    end_picture = np.array(Image.open(os.path.join(snapshots, ends[0][:-5] + ".png")).convert("L"))
    check("torn: the palette's grid is drawn", (end_picture < 200).sum() > 200, str((end_picture < 200).sum()))

finish("brushes palette")
