#!/usr/bin/python3
"""The brush tip dialogs through lumaro play, every module loaded: on a white
PNG made by ImageMagick the Paintbrush paints a stroke with brush 5 of the
Brushes palette (25 pixels) after Brush Options set its diameter, after the
dialog was cancelled, after a double click on the cell opened it, and with a
brush New Brush made, whose tip editor turns and rounds it by dragging. ImageMagick trims each stroke to its height; Pillow
compares the cancelled stroke with the unchanged one and reads the dialog's
snapshot, whose preview shows the tip.

usage: brush_tip_dialog_test.py LUMARO MODULE_DIR
"""
import glob
import json
import subprocess

import numpy as np
from PIL import Image

from lumaro_script import check, finish, lumaro, path, start  # noqa: E402

start("brush-tip-")
subprocess.run(["/usr/bin/convert", "-size", "300x120", "xc:white", "PNG24:" + path("white.png")], check=True)
HEAD = [{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pbrs"}, {"dialog": [1]},
        {"menu": ["Window", "Show Brushes"]}]
STROKE = [{"press": [40, 60]}] + [{"move": [x, 60]} for x in range(41, 260)] + [{"release": [260, 60]}]


def play(name, steps, *extra):
    json.dump(HEAD + steps + STROKE, open(path(name + ".json"), "w"))
    # Each play starts from the default brushes: a run's brush list is kept in its preferences.
    run = lumaro("play", path("white.png"), path(name + ".json"), path(name + ".png"), *extra,
                 settings=path(name + "-settings"))
    check(name + ": plays", run.returncode == 0, run.stdout + run.stderr)
    return run


def height(name):
    """The stroke's height as ImageMagick trims the picture."""
    out = subprocess.run(["/usr/bin/convert", path(name + ".png"), "-trim", "-format", "%h", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return int(out)


def pixels(name):
    return np.array(Image.open(path(name + ".png")).convert("L"), np.int64)


OPTIONS = [{"dialog": [100, {"cell": 5}]}, {"dialog": [103, {"menu": "Brush Options..."}]}]
play("unchanged", [{"dialog": [100, {"cell": 5}]}])
check("unchanged: brush 5 paints 25 rows", height("unchanged") == 25, height("unchanged"))

play("options", OPTIONS + [{"dialog": [112, 60]}, {"dialog": [1]}], "--snapshot", path("snaps"))
check("options: the stroke is 60 rows high", height("options") == 60, height("options"))

play("cancelled", OPTIONS + [{"dialog": [112, 60]}, {"dialog": [2]}])
check("cancelled: the stroke equals the unchanged one", np.array_equal(pixels("cancelled"), pixels("unchanged")))

play("opened", [{"dialog": [100, {"cell": 5, "open": True}]}, {"dialog": [112, 40]}, {"dialog": [1]},
                {"dialog": [100, {"cell": 5}]}])
check("opened: a double click edits the cell's brush", height("opened") == 40, height("opened"))

play("new", [{"dialog": [103, {"menu": "New Brush..."}]}, {"dialog": [112, 50]}, {"dialog": [1]},
             {"dialog": [100, {"cell": 16}]}])
check("new: cell 16 paints the new brush of 50 pixels", height("new") == 50, height("new"))

# The tip editor (item 120, 64 pixels square, its centre at 32, 32): a drag
# from the arrow's end up to the top turns a flat brush (40 pixels, roundness
# 30) by 90 degrees; a drag on the cross line sets the roundness: past 70 % of
# the half height on either side it is 100, 10 pixels above the centre 43.
def dab_of_new_brush(name, drag):
    steps = [{"dialog": [103, {"menu": "New Brush..."}]}, {"dialog": [112, 40]}, {"dialog": [118, 30]}]
    steps += [{"dialog": [120, {kind: at}]} for kind, at in drag] + [{"dialog": [1]}, {"dialog": [100, {"cell": 16}]}]
    json.dump(HEAD + steps + [{"press": [150, 60]}, {"release": [150, 60]}], open(path(name + ".json"), "w"))
    run = lumaro("play", path("white.png"), path(name + ".json"), path(name + ".png"),
                 settings=path(name + "-settings"))
    check(name + ": plays", run.returncode == 0, run.stdout + run.stderr)
    out = subprocess.run(["/usr/bin/convert", path(name + ".png"), "-trim", "-format", "%w %h", "info:"],
                         capture_output=True, text=True, check=True).stdout.split()
    return int(out[0]), int(out[1])


for name, drag, size in [
        ("flat", [], (40, 12)),
        ("turned", [("press", [60, 32]), ("move", [46, 18]), ("move", [32, 4]), ("release", [32, 4])], (12, 40)),
        ("round-above", [("press", [32, 24]), ("move", [32, 4]), ("release", [32, 4])], (40, 40)),
        ("round-below", [("press", [32, 24]), ("move", [32, 58]), ("release", [32, 58])], (40, 40)),
        ("rounder", [("press", [32, 24]), ("move", [32, 22]), ("release", [32, 22])], (40, 18))]:
    got = dab_of_new_brush(name, drag)
    check(name + ": the dab is %dx%d" % size, got == size, got)

# The dialog as the user saw it, as it opened: its preview (item 121, inside
# its frame at 227..289 x 89..151) shows brush 5's round 25-pixel tip dark
# on white, centred.
dialog = sorted(glob.glob(path("snaps/*-5215.png")))
check("options: the dialog's snapshot is written", dialog, sorted(glob.glob(path("snaps/*"))))
if dialog:
    preview = np.array(Image.open(dialog[0]).convert("L").crop((227, 89, 289, 151)))
    dark = np.argwhere(preview < 128)
    check("options: the preview holds a disc of about 25 pixels across", 400 < len(dark) < 600, len(dark))
    if len(dark):
        check("options: the disc is centred", np.abs(dark.mean(axis=0) - 30.5).max() <= 1.5, dark.mean(axis=0))
        check("options: it is 25 pixels wide", dark[:, 1].max() - dark[:, 1].min() + 1 in (24, 25, 26),
              dark[:, 1].max() - dark[:, 1].min() + 1)
    check("options: the ground around it is white", (preview > 200).sum() > 62 * 62 - 700, (preview > 200).sum())
    # The tip editor (item 120, inside 11..73 x 89..151) at angle 0: the
    # brush's axis runs across its middle row, the round outline is drawn in
    # the second ink (blue).
    rgb = np.array(Image.open(dialog[0]).convert("RGB").crop((11, 89, 73, 151))).astype(int)
    black = (rgb.sum(axis=2) < 150)
    check("options: the tip editor's axis runs across its middle", black[29:33].any(axis=0).sum() >= 50,
          black[29:33].any(axis=0).sum())
    blue = (rgb[:, :, 2] > 180) & (rgb[:, :, 0] < 80)
    check("options: the tip's outline is drawn", blue.sum() > 100, blue.sum())

finish("brush tip dialogs")
