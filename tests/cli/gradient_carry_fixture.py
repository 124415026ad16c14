#!/usr/bin/python3
"""Writes the drawing and the knife drag of the gradient carry test.

usage: gradient_carry_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/drawing.json  two 200 x 100 rectangles, x 100..300: at y 100..200 a
                        red to blue gradient from the left edge to the right
                        edge (the editor's points), at y 250..350 one pointing
                        up and right from the centre (direction only)
  OUT_DIR/knife.json    a vertical drag at x = 180 across both
"""
import json
import struct
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
red, blue = gf.colour(65535, 0, 0), gf.colour(0, 0, 65535)
stops = [(0, red, ""), (100, blue, "")]
across = bytearray(gf.current(2, stops, 0x20, (gf.frac(0.5), 0), (gf.frac(0.5), gf.frac(1.0))))
# The editor's points in percent (y, x): the middle of the left and right edges.
struct.pack_into('<4i', across, 48, 50 << 16, 0, 50 << 16, 100 << 16)
diagonal = gf.current(2, stops, 0, (gf.frac(0.5), gf.frac(0.5)), (gf.frac(0.25), gf.frac(0.75)))
rects = [gf.rect(100.0, 100.0, 1, 100.0, 200.0, pen=False), gf.rect(250.0, 100.0, 2, 100.0, 200.0, pen=False)]
for r in rects:
    r["bounds"] = list(r["frame"])
json.dump(gf.document([bytes(across), diagonal], objects=rects), open(f"{out}/drawing.json", "w"), indent=1)
json.dump([{"tool": "KNIF"}, {"press": [180, 60]}, {"move": [180, 200]}, {"release": [180, 400]}],
          open(f"{out}/knife.json", "w"))
