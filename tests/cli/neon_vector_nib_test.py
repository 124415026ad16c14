#!/usr/bin/python3
"""A calligraphic neon keeps its slant in PDF and SVG, with every module
loaded: a straight 200-point line with a black neon of a 20 x 2 point nib
turned 45 degrees is rendered by lumaro, and converted to PDF (read by
pdftoppm, Ghostscript and qpdf) and SVG (read by rsvg-convert); the painted pixels of the
three pictures are the same stroke: as tall across the line as the turned
ellipse reaches (not the nib's width, which a pen without its turn leaves),
its ends leaning with the nib.

usage: neon_vector_nib_test.py LUMARO MODULE_DIR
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
ROW = 150.0
BLACK = (0, 0, 0, 0)


def painted(png):
    return np.asarray(Image.open(png).convert("L")) < 128


def overlap(a, b):
    return np.logical_and(a, b).sum() / max(np.logical_or(a, b).sum(), 1)


def run(what, command):
    done = subprocess.run(command, capture_output=True, text=True)
    check(what, done.returncode == 0, done.stderr + done.stdout)
    return done


def main():
    start("neon-vector-nib-")
    layers = [BLACK, BLACK[:3] + (100,)]
    doc = document([line_path([(100, ROW), (100, ROW), (300, ROW), (300, ROW)], 1)],
                   [owned(neon_record(layers=layers, width=20.0, height=2.0, nib=45.0, cap=0, join=0))])
    with open(path("nib.json"), "w") as f:
        json.dump(doc, f)
    done = lumaro("render", path("nib.json"), path("nib.png"), "--dpi", str(DPI))
    if not check("the nib renders", done.returncode == 0, done.stderr):
        finish("neon_vector_nib_test")
    rendered = painted(path("nib.png"))
    for extension in ("pdf", "svg"):
        done = lumaro("convert", path("nib.json"), path("nib." + extension))
        check("the nib converts to " + extension, done.returncode == 0, done.stderr)
    run("qpdf finds the PDF sound", ["qpdf", "--check", path("nib.pdf")])
    run("pdftoppm reads the PDF", ["pdftoppm", "-r", str(DPI), "-gray", "-singlefile", "-png", path("nib.pdf"),
                                   path("nib-pdf")])
    run("Ghostscript reads the PDF", ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                                      "-r%d" % DPI, "-o", path("nib-gs.png"), path("nib.pdf")])
    run("rsvg-convert reads the SVG", ["rsvg-convert", "--dpi-x", str(DPI), "--dpi-y", str(DPI),
                                       "-b", "white", "-o", path("nib-svg.png"), path("nib.svg")])
    for reader, png in (("pdftoppm", "nib-pdf.png"), ("Ghostscript", "nib-gs.png"), ("rsvg-convert", "nib-svg.png")):
        if not os.path.exists(path(png)):
            continue
        seen = painted(path(png))
        if not check(reader + " shows the page's size", seen.shape == rendered.shape, (seen.shape, rendered.shape)):
            continue
        check(reader + " shows the render's slanted stroke", overlap(seen, rendered) > 0.9, overlap(seen, rendered))
        tall = seen[:, int(200 * SCALE)].sum() / SCALE
        check(reader + " shows the stroke as tall as the turned nib", abs(tall - 2 * np.sqrt(50 + 0.5)) < 1.0, tall)
        # The stroke's left end leans: lower rows reach further left.
        lefts = [np.argmax(seen[int((ROW + dv) * SCALE)]) / SCALE for dv in (-5, 5)]
        check(reader + " shows the end leaning with the nib", lefts[1] < lefts[0] - 5, lefts)
    finish("neon_vector_nib_test")


if __name__ == "__main__":
    main()
