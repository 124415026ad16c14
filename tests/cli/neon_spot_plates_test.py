#!/usr/bin/python3
"""A neon stroke in a spot colour prints its tints on that colour's own plate,
with every module loaded: `lumaro render --separations` finds the plate
"Rubine" in the stroke's layers and writes it beside the process plates.
Ghostscript renders each plate; NumPy reads the ink across the 20-point
stroke of a straight line.

- From Rubine at 20% outside to Rubine at full strength inside: the Rubine
  plate steps up from about 20% at the edge to full ink on the line, and the
  process plates stay empty there.
- From full Rubine outside to process black inside: the Rubine passes fade
  out towards the line and the black plate takes over; the process passes
  overprint, so they take none of the Rubine off its plate.

usage: neon_spot_plates_test.py LUMARO MODULE_DIR
"""
import json
import os
import subprocess
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumaro_script import check, finish, lumaro, path, start  # noqa: E402
from neon_fixture import document, neon_record, owned  # noqa: E402
from neon_fixture import path as line_path  # noqa: E402

DPI = 144
SCALE = DPI / 72.0
ROW, MIDDLE = 150.0, 200.0  # the line from (100, 150) to (300, 150), in points
SPOT = 0x1000
PROCESS = ("Cyan", "Magenta", "Yellow", "Black")


def rubine(position, tint):
    return (52000, 0, 20000, position, SPOT, tint, "Rubine")


def plates(name, layers):
    """The ink (0 none, 1 full) of every plate along the column across the
    line's middle, by plate name; None when a step failed."""
    doc = document([line_path([(100, ROW), (100, ROW), (300, ROW), (300, ROW)], 1)],
                   [owned(neon_record(layers=layers, width=20.0, cap=0, join=0))])
    with open(path(name + ".json"), "w") as f:
        json.dump(doc, f)
    run = lumaro("render", path(name + ".json"), path(name + ".ps"), "--separations")
    if not check(name + " renders its plates", run.returncode == 0, run.stderr):
        return None
    inks = {}
    for plate in PROCESS + ("Rubine",):
        ps, png = path("%s-%s.ps" % (name, plate)), path("%s-%s.png" % (name, plate))
        if not check(name + " has the plate " + plate, os.path.exists(ps), os.listdir(path(""))):
            return None
        gs = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r%d" % DPI,
                             "-o", png, ps], capture_output=True, text=True)
        if not check(name + " " + plate + " renders in Ghostscript", gs.returncode == 0, gs.stderr):
            return None
        grey = np.asarray(Image.open(png).convert("L")).astype(float)
        inks[plate] = 1 - grey[:, int(MIDDLE * SCALE)] / 255
    return inks


def at(column, dv):
    """The ink `dv` points below the line."""
    return column[int((ROW + dv) * SCALE)]


def band(column, low, high):
    return column[int((ROW + low) * SCALE):int((ROW + high) * SCALE)]


def levels(values):
    """The distinct ink levels, steps of the passes, over 2% apart."""
    kept = []
    for v in sorted(values):
        if not kept or v - kept[-1] > 0.02:
            kept.append(v)
    return kept


def same_spot():
    inks = plates("same", [rubine(0, 13107), rubine(100, 65535)])
    if inks is None:
        return
    spot = inks["Rubine"]
    check("full Rubine on the line", at(spot, 0) > 0.95, at(spot, 0))
    check("about 20% Rubine at the stroke's edge", 0.15 < at(spot, 9.6) < 0.35, at(spot, 9.6))
    check("no Rubine beside the stroke", at(spot, 12) < 0.02 and at(spot, -12) < 0.02, (at(spot, 12), at(spot, -12)))
    # Towards the line from above the ink only grows, in steps.
    upper = band(spot, -9.5, 0)
    check("the tint grows towards the line", np.all(np.diff(upper) >= -0.02), upper)
    check("in the passes' steps", len(levels(upper)) >= 4, levels(upper))
    for plate in PROCESS:
        check("the %s plate is empty under the stroke" % plate, band(inks[plate], -12, 12).max() < 0.02,
              band(inks[plate], -12, 12).max())


def spot_to_black():
    inks = plates("to-black", [rubine(0, 65535), (0, 0, 0, 100)])
    if inks is None:
        return
    spot, black = inks["Rubine"], inks["Black"]
    check("full Rubine at the edge", at(spot, 9.6) > 0.9, at(spot, 9.6))
    check("the Rubine fades out on the line", at(spot, 0) < 0.1, at(spot, 0))
    check("no black at the edge", at(black, 9.6) < 0.1, at(black, 9.6))
    check("full black on the line", at(black, 0) > 0.9, at(black, 0))
    # Half way in both inks show: the black passes overprint the Rubine.
    both = [(at(spot, dv), at(black, dv)) for dv in (4.5, -4.5)]
    check("both inks half way in", all(0.2 < s < 0.8 and 0.2 < b < 0.8 for s, b in both), both)
    for plate in ("Cyan", "Magenta", "Yellow"):
        check("the %s plate is empty under the stroke" % plate, band(inks[plate], -12, 12).max() < 0.02,
              band(inks[plate], -12, 12).max())


def main():
    start("neon-plates-")
    same_spot()
    spot_to_black()
    finish("neon_spot_plates_test")


if __name__ == "__main__":
    main()
