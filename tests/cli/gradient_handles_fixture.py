#!/usr/bin/python3
"""Writes the drawing and scripts of the gradient handles' road test.

usage: gradient_handles_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/drawing.json  a 200 x 100 rectangle (bounds 100..200 by 100..300)
                        filled with a red to blue directional gradient from
                        its left edge to its right edge at mid height, and a
                        small black square
  OUT_DIR/end.json      the Vector Gradient tool chosen with the rectangle
                        selected, its end handle dragged to mid width
  OUT_DIR/empty.json    the same drag begun off the handles, below the line
                        that joins them
  OUT_DIR/drop.json     the palette's black dropped on the end handle (300, 150)
  OUT_DIR/drop-off.json the same black dropped beside the handles (250, 120)
  OUT_DIR/pick.json     a right click on the line a quarter along (150, 150)
                        with green chosen in the colour pop-up
  OUT_DIR/pick-none.json  the same right click with the pop-up cancelled
  OUT_DIR/turned.json   the rectangle's shape (0..100 by 0..200) turned a
                        quarter by its own matrix onto 200..300 by 100..300
  OUT_DIR/turned-end.json  its end handle, shown at (250, 300), dragged to
                        (250, 200)
  OUT_DIR/boxed.json    the rectangle with a red to blue rectangular
                        gradient whose handles span 25 % to 75 % of it
  OUT_DIR/insert.json   a press at the outer end of its stop line (300, 150)
                        dragged half way in, to (275, 150)
  OUT_DIR/three.json    three rectangles in a row (100..500 across), the
                        middle one with the gradient,
  OUT_DIR/lay.json      selected, the gradient chosen in the palette, made
                        directional, and the Vector Gradient tool dragged
                        across the row's width
"""
import json
import struct
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
red, blue = gf.colour(65535, 0, 0), gf.colour(0, 0, 65535)
data = bytearray(gf.current(2, [(0, red, ""), (100, blue, "")], 0x20, (0x8000, 0), (0x8000, 0x10000)))
# The editor's points, percent of the box: (50, 0) to (50, 100).
struct.pack_into("<4i", data, 48, 50 << 16, 0, 50 << 16, 100 << 16)
box = {"kind": 4, "frame": [100.0, 100.0, 200.0, 300.0], "bounds": [100.0, 100.0, 200.0, 300.0],
       "flags": ["closed"], "fill": 1}
# A black square beside it puts the palette's black into the drawing.
black = dict(box, frame=[400.0, 400.0, 420.0, 420.0], bounds=[400.0, 400.0, 420.0, 420.0], fill=0)
json.dump(gf.document([bytes(data)], objects=[box, black]), open(f"{out}/drawing.json", "w"), indent=1)

start = [{"select": ["/pages/0/layers/0/objects/0"]}, {"tool": "ObVg"}]
drag = lambda a, b: [{"press": a}, {"move": [(a[0] + b[0]) / 2, b[1]]}, {"release": b}]
json.dump(start + drag([300, 150], [200, 150]), open(f"{out}/end.json", "w"))
json.dump(start + drag([200, 180], [260, 180]), open(f"{out}/empty.json", "w"))
json.dump(start + [{"ink": [2, [300, 150]]}], open(f"{out}/drop.json", "w"))
json.dump(start + [{"ink": [2, [250, 120]]}], open(f"{out}/drop-off.json", "w"))
json.dump(start + [{"pick-color": [0, 65535, 0]}, {"context": [150, 150]}], open(f"{out}/pick.json", "w"))
json.dump(start + [{"context": [150, 150]}], open(f"{out}/pick-none.json", "w"))

# x' = 300 - y, y' = 100 + x, as the row-vector matrix (a b 0 c d 0 e f 1).
turned = dict(box, frame=[0.0, 0.0, 100.0, 200.0], bounds=[100.0, 200.0, 300.0, 300.0],
              transform=[0, 1, 0, -1, 0, 0, 300, 100, 1])
json.dump(gf.document([bytes(data)], objects=[turned]), open(f"{out}/turned.json", "w"), indent=1)
json.dump(start + drag([250, 300], [250, 200]), open(f"{out}/turned-end.json", "w"))

boxed = bytearray(gf.current(4, [(0, red, ""), (100, blue, "")], 0x20))
struct.pack_into("<4i", boxed, 48, 25 << 16, 25 << 16, 75 << 16, 75 << 16)
json.dump(gf.document([bytes(boxed)], objects=[box]), open(f"{out}/boxed.json", "w"), indent=1)
json.dump(start + drag([300, 150], [275, 150]), open(f"{out}/insert.json", "w"))

row = [{"kind": 4, "frame": [100.0, x, 200.0, x + 100.0], "bounds": [100.0, x, 200.0, x + 100.0],
        "flags": ["closed"], "fill": 0} for x in (100.0, 250.0, 400.0)]
row[1]["fill"] = 1  # the palette lists the inks the drawing uses
json.dump(gf.document([bytes(data)], objects=row), open(f"{out}/three.json", "w"), indent=1)
objects = ["/pages/0/layers/0/objects/%d" % i for i in range(3)]
# Points are (x, y); the panel's style pop-up makes the gradient directional.
json.dump([{"select": objects}, {"ink": 2}, {"dialog": [39, 2]}, {"tool": "ObVg"}] + drag([100, 150], [500, 150]),
          open(f"{out}/lay.json", "w"))
