#!/usr/bin/python3
"""Writes the drawing of the gradient panel test.

usage: gradient_panel_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/drawing.json  a 200 x 100 black rectangle at x 100..300, y 100..200,
                        and below it a square filled with a radial red to
                        blue gradient, which is the ink palette's entry 2
"""
import json
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
red, blue = gf.colour(65535, 0, 0), gf.colour(0, 0, 65535)
radial = gf.current(1, [(0, red, ""), (100, blue, "")], 0)
box = gf.rect(100.0, 100.0, 0, 100.0, 200.0, pen=False)
swatch = gf.rect(300.0, 100.0, 1, 50.0, 50.0, pen=False)
for r in (box, swatch):
    r["bounds"] = list(r["frame"])
json.dump(gf.document([radial], objects=[box, swatch]), open(f"{out}/drawing.json", "w"), indent=1)
