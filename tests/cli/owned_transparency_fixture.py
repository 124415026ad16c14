#!/usr/bin/python3
"""Writes the drawing of the owned-transparency test: five rectangles in a
row whose fill, pen or stroke belongs to a module (gradient inks 'ObFl',
neon strokes 'ltub'), some with a transparent part (colour flag 0x100).

usage: owned_transparency_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/drawing.json  objects 0..4: an opaque gradient fill, a gradient
                        fill with a clear stop, a gradient pen with a clear
                        stop, a neon stroke with a clear layer, an opaque
                        neon stroke
"""
import base64
import json
import sys

import gradient_fixture as gf
import neon_fixture as nf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
red, blue = gf.colour(65535, 0, 0), gf.colour(0, 0, 65535)
opaque = gf.current(2, [(0, red, ""), (100, blue, "")], 0)
clear = gf.current(2, [(0, red, ""), (100, gf.colour(0, 0, 0, gf.CLEAR), "")], 0)


def neon(flags):
    record = bytearray(nf.neon_record())
    record[76:80] = flags.to_bytes(4, "little")  # the first layer's colour flags
    return {"type": "ltub", "dash": 0, "data": base64.b64encode(bytes(record)).decode()}


objects = [gf.rect(72.0, 20.0 + 110.0 * i, 0, 60.0, 100.0) for i in range(5)]
objects[0]["fill"], objects[1]["fill"], objects[2]["pen"] = 1, 2, 2
objects[3]["stroke"], objects[4]["stroke"] = 1, 2
doc = gf.document([opaque, clear], objects=objects)
doc["strokes"] += [neon(gf.CLEAR), neon(0)]
json.dump(doc, open(f"{out}/drawing.json", "w"), indent=1)
