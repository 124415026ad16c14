#!/usr/bin/python3
"""The Neon nib and the Partial stroke through lumaro play and render, with
every module loaded. A straight 200-point line gets a calligraphic black neon
of a 20 x 2 point nib with round ends, turned 45 degrees: the render (read
with Pillow) is the line swept by that ellipse, as a NumPy model of the sweep
gives it, and neither the flat nib's sweep nor a round pen's. A Partial neon
from black outside to white inside shades across the stroke from one edge to
the other, where a centred one is dark at both edges.

usage: neon_nib_test.py LUMARO MODULE_DIR
"""
import json
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lumaro_script import check, finish, lumaro, path, start  # noqa: E402
from neon_fixture import document  # noqa: E402
from neon_fixture import path as line_path  # noqa: E402

DPI = 144
SCALE = DPI / 72.0
START, END, ROW = 100.0, 300.0, 150.0  # the line, in points
PALETTE = {"menu": ["Palettes", "Lumitube Manager..."]}
SELECT = {"select": ["/pages/0/layers/0/objects/0"]}
# Colour wells take 0xRRGGBB; cap and join 1 are the round ones.
BLACK_NEON = [{"dialog": [316, 0]}, {"dialog": [315, 0]}, {"dialog": [112, 1]}, {"dialog": [110, 1]}]


def rendered(name, steps):
    with open(path(name + ".json"), "w") as f:
        json.dump([SELECT, PALETTE] + steps + [{"dialog": [3]}], f)
    run = lumaro("play", path("line.json"), path(name + ".json"), path(name + "-out.json"))
    if not check(name + " plays", run.returncode == 0, run.stderr):
        return None
    run = lumaro("render", path(name + "-out.json"), path(name + ".png"), "--dpi", str(DPI))
    if not check(name + " renders", run.returncode == 0, run.stderr):
        return None
    return np.asarray(Image.open(path(name + ".png")).convert("L")).astype(float)


def swept(shape, width, height, degrees):
    """Pixels whose centre the ellipse (width across, height up, turned
    counter-clockwise on the page) covers somewhere along the line."""
    rows, columns = shape
    y, x = np.mgrid[0:rows, 0:columns]
    px, py = (x + 0.5) / SCALE, (y + 0.5) / SCALE  # points
    a = np.radians(degrees)
    # The ellipse's axes on the page (the vertical grows downward).
    ux, uy = np.cos(a), -np.sin(a)
    vx, vy = np.sin(a), np.cos(a)
    # Quadratic form of the ellipse: (d.u / (w/2))^2 + (d.v / (h/2))^2 <= 1,
    # with d = p - (t, ROW); smallest over t in [START, END].
    ka, kb = 1 / (width / 2) ** 2, 1 / (height / 2) ** 2
    dy = py - ROW
    # q(t) = A s^2 + 2 B s + C with s = px - t.
    qa = ka * ux * ux + kb * vx * vx
    qb = (ka * ux * uy + kb * vx * vy) * dy
    qc = (ka * uy * uy + kb * vy * vy) * dy * dy
    s = np.clip(-qb / qa, px - END, px - START)
    return qa * s * s + 2 * qb * s + qc <= 1


def overlap(painted, model):
    return np.logical_and(painted, model).sum() / max(np.logical_or(painted, model).sum(), 1)


def nib():
    grey = rendered("nib45", [{"dialog": [164, 2]}, {"dialog": [311, 20]}, {"dialog": [162, 2]},
                              {"dialog": [163, 45]}] + BLACK_NEON)
    if grey is None:
        return
    painted = grey < 128
    turned = swept(painted.shape, 20, 2, 45)
    check("the turned nib's sweep is drawn", overlap(painted, turned) > 0.9, overlap(painted, turned))
    for name, model, most in (("the flat nib", swept(painted.shape, 20, 2, 0), 0.3),
                              ("a round pen", swept(painted.shape, 20, 20, 0), 0.8)):
        check("not " + name + "'s sweep", overlap(painted, model) < most, overlap(painted, model))
    # Slanted: across the middle the stroke is as tall as the turned ellipse
    # reaches, and its left end leans (the lower rows reach further left).
    middle = painted[:, int(200 * SCALE)]
    tall = middle.sum() / SCALE
    check("the stroke is as tall as the turned nib", abs(tall - 2 * np.sqrt(50 + 0.5)) < 1.0, tall)
    lefts = [np.argmax(painted[int((ROW + dv) * SCALE)]) / SCALE for dv in (-5, 5)]
    check("its end leans with the nib", lefts[1] < lefts[0] - 5, lefts)


def partial():
    grey = rendered("partial", [{"dialog": [320, 1]}, {"dialog": [311, 20]}, {"dialog": [316, 0]},
                                {"dialog": [315, 16777215]}])
    if grey is None:
        return
    column = grey[:, int(200 * SCALE)]
    inside = lambda dv: column[int((ROW + dv) * SCALE)]  # noqa: E731
    # The passes share the edge above the line (left of its direction): the
    # widest pass, black, shows only below, and the core lies above.
    check("dark along the lower edge", inside(8.5) < 60, column[int(140 * SCALE):int(161 * SCALE)])
    check("light along the upper edge", inside(-8.5) > 190, column[int(140 * SCALE):int(161 * SCALE)])
    band = column[int((ROW - 9) * SCALE):int((ROW + 9) * SCALE)]
    check("shaded from one edge to the other", np.all(np.diff(band) <= 2), band)


def main():
    start("neon-nib-")
    with open(path("line.json"), "w") as f:
        json.dump(document([line_path([(START, ROW), (START, ROW), (END, ROW), (END, ROW)])]), f)
    nib()
    partial()
    finish("neon_nib_test")


if __name__ == "__main__":
    main()
