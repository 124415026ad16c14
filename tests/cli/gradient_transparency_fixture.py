#!/usr/bin/python3
"""Writes the drawing of the gradient transparency test.

usage: gradient_transparency_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/drawing.json  a red rectangle over the page's upper part and on it
                        a 200 x 100 black rectangle at x 100..300, y 100..200
"""
import json
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
doc = gf.document([])
doc["inks"].append({"type": "solid", "name": "Red",
                    "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}})
red = gf.rect(0.0, 0.0, 1, 400.0, 400.0, pen=False)
box = gf.rect(100.0, 100.0, 0, 100.0, 200.0, pen=False)
for r in (red, box):
    r["bounds"] = list(r["frame"])
doc["pages"][0]["layers"][0]["objects"] = [red, box]
json.dump(doc, open(f"{out}/drawing.json", "w"), indent=1)
