#!/usr/bin/python3
"""Writes the drawings of the knife's road test.

usage: knife_road_fixture.py OUT_DIR SAMPLE_JSON BOUND_JSON
  OUT_DIR/drawing.json  across y 250..350: a rectangle with a linear gradient,
                        a curve-text object bound to its circle (from
                        BOUND_JSON), an oval with a pattern placed at an offset
                        of the page's tiling, and an arc; a text object above
  OUT_DIR/absent.json   two plug-in objects of an owner that is not loaded
  OUT_DIR/knife.json    the drag across the first drawing's row
  OUT_DIR/edit.json     the same drag while the text is being edited
  OUT_DIR/band.txt      the drag as ImageMagick's polyline, to black out
"""
import base64
import json
import struct
import sys

import gradient_fixture as gf

out, sample, bound = sys.argv[1], sys.argv[2], sys.argv[3]
gf.SAMPLE = sample
red, blue = gf.colour(65535, 0, 0), gf.colour(0, 0, 65535)
gradient = gf.current(2, [(0, red, ""), (100, blue, "")], 0, (gf.frac(0.2), gf.frac(0.1)), (gf.frac(0.7), gf.frac(0.9)))
doc = gf.document([gradient], objects=[])
# Red and blue checks of 2-point bits; 8 copy mode.
checks = bytes([0xF0] * 4 + [0x0F] * 4) + struct.pack("<3H3H5h", 65535, 0, 0, 0, 0, 65535, 8, 8, 8, 2, 2) + b"\0\0"
doc["inks"].append({"type": "PATS", "name": "Checks", "data": base64.b64encode(checks).decode()})
doc["inks"].append({"type": "solid", "name": "Green",
                    "color": {"model": "rgb ", "components": [0, 40000, 0, 0], "tint": 65535}})

rect = {"kind": 4, "frame": [250.0, 20.0, 350.0, 125.0], "bounds": [250.0, 20.0, 350.0, 125.0],
        "flags": ["closed"], "fill": 1}
oval = {"kind": 6, "frame": [250.0, 365.0, 350.0, 465.0], "bounds": [250.0, 365.0, 350.0, 465.0],
        "flags": ["closed"], "fill": 2,
        # Three and five points off the page's tiling, in a frame twice the oval's size.
        "fillGeometry": [6.0, 10.0, 200.0, 200.0, 16.0, 16.0, 6.0, 10.0, 16.0, 16.0],
        "fillBox": [250.0, 365.0, 350.0, 465.0]}
arc = {"kind": 7, "frame": [230.0, 470.0, 370.0, 590.0], "bounds": [230.0, 470.0, 370.0, 590.0],
       "arc": {"start": 0.0, "sweep": 180.0}, "fill": 3}
text = {"kind": 2, "frame": [72.0, 72.0, 112.0, 300.0], "bounds": [72.0, 72.0, 112.0, 300.0],
        "content": {"chars": "Knife", "formats": [{"alignment": -1}],
                    "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
                    "styles": [{"font": "DejaVu Sans", "size": 24.0, "style": 0,
                                "ink": {"components": [0, 0, 0, 0], "flags": 0, "model": "rgb ", "tint": 65535}}]}}
# The curve text and its circle, moved down so that the drag crosses the
# letters above the circle but not the circle they run on.
curve = json.load(open(bound))["pages"][0]["layers"][0]["objects"]
for o in curve:
    for key in ("bounds", "frame"):
        o[key] = [o[key][0] + 115.0, o[key][1], o[key][2] + 115.0, o[key][3]]
    # The text keeps ink 0, black here too; the circle goes unpainted.
    if o["kind"] != 52:
        o.pop("fill", None), o.pop("pen", None), o.pop("stroke", None)
    o["id"] = o["id"] + 10
layer = doc["pages"][0]["layers"][0]
layer["objects"] = [text, rect, oval, arc] + curve
json.dump(doc, open(f"{out}/drawing.json", "w"), indent=1)

absent = gf.document([], objects=[])
absent["pages"][0]["layers"][0]["objects"] = [
    {"kind": 52, "owner": "ZZZZ", "frame": [250.0, 20.0 + 200 * i, 350.0, 180.0 + 200 * i],
     "bounds": [250.0, 20.0 + 200 * i, 350.0, 180.0 + 200 * i], "plugin": "AAAAAAAAAAA=", "pluginSize": 8}
    for i in range(2)]
json.dump(absent, open(f"{out}/absent.json", "w"), indent=1)

track = [[10, 300], [120, 290], [240, 310], [360, 296], [480, 305], [600, 300]]
steps = [{"press": track[0]}] + [{"move": p} for p in track[1:-1]] + [{"release": track[-1]}]
json.dump([{"tool": "KNIF"}] + steps, open(f"{out}/knife.json", "w"))
json.dump([{"tool": "KNIF"}, {"edit": "/pages/0/layers/0/objects/0"}] + steps, open(f"{out}/edit.json", "w"))
open(f"{out}/band.txt", "w").write("polyline " + " ".join("%g,%g" % tuple(p) for p in track))
