#!/usr/bin/python3
"""Writes a host document holding one 'Extr' object whose data block is an
extrusion record laid out field by field (little-endian): the 880-byte
header and a chain of parts of 176 bytes, extra contour lengths and
vertices. A damage name as the second argument spoils the record:
  past-block   a part offset past the end of the block
  points-back  the second part's offset pointing back at the first
  contours     a contourCount whose extra lengths overrun the block
  points       a pointCount whose vertices overrun the block
  short        a header of fewer than 880 bytes
usage: extrusion_doc.py OUT.json [DAMAGE]"""
import base64
import json
import math
import struct
import sys

from one_page_doc import one_page_document

import numpy as np


def matrix(rows):
    return b"".join(struct.pack("<4d", *row) for row in rows)


IDENTITY = [[1, 0, 0, 0], [0, 1, 0, 0], [0, 0, 1, 0], [0, 0, 0, 1]]
ORIENTATION = [[0.96879686041115, 0.021640078565166, 0.24690959936218, 0],
               [0.033828609138894, 0.9753146269588, -0.21821320685047, 0],
               [-0.24553669473466, 0.21975687802645, 0.94414969475124, 0],
               [0, 0, 0, 0]]
WHITE = struct.pack("<3d", 1.0, 1.0, 1.0)


def view(w, h, centre):
    # Row vectors: the model scales, moves (by nothing) and turns; the eye
    # sits at distance 4000, azimuth 270 and elevation 0.
    size = (w, h, 0.3 * min(w, h))
    model = np.diag([size[0], size[1], size[2], 1.0]) @ np.array(ORIENTATION)
    st, ct = math.sin(math.radians(270)), math.cos(math.radians(270))
    sp, cp = 0.0, 1.0
    eye = [[-st, -ct * cp, -ct * sp, 0], [ct, -st * cp, -st * sp, 0], [0, sp, -cp, 0], [0, 0, 4000, 1]]
    out = matrix(model.tolist()) + matrix(eye) + matrix(ORIENTATION)
    out += struct.pack("<4i", 2000, 4000, 270, 0)
    out += struct.pack("<4d", st, ct, sp, cp)
    out += struct.pack("<3d", 4000 * ct * sp, 4000 * st * sp, 4000 * cp)
    out += struct.pack("<2d", *centre) + bytes(24)
    out += struct.pack("<3d", *size) + struct.pack("<3d", 0, 0, 0)
    out += struct.pack("<2d", w, h) + struct.pack("<2d", w, h) + matrix(IDENTITY)
    assert len(out) == 704
    return out


def header(first, count, w, h, centre):
    out = view(w, h, centre)
    out += struct.pack("<8i", first, 0, count, 2, 1, 0, 0, 1)
    out += WHITE + struct.pack("<3d", 0.45, 0.6, 0.5) + struct.pack("<i3I", 2, 0, 1, 1)
    out += struct.pack("<3d", 0, 0, 0) + struct.pack("<3d", 0, 0, 0) + WHITE
    out += struct.pack("<d", 1.0)
    assert len(out) == 880
    return out


def part(vertices, contours, following):
    extra = contours[10:]
    out = struct.pack("<3d", 0.0, 0.0, 180.0) + struct.pack("<4i", 1, 0, 1, 0)
    out += struct.pack("<3d", 0, 0, 0) + struct.pack("<3d", 1, 1, 1)
    inline = (contours[:10] + [0] * 10)[:10]
    out += struct.pack("<4i", 1, 3, 1 if contours else 0, len(contours)) + struct.pack("<10i", *inline)
    out += struct.pack("<i", len(vertices)) + bytes(20) + struct.pack("<2i", 0, following)
    assert len(out) == 176
    out += struct.pack("<%di" % len(extra), *extra)
    for v in vertices:
        out += struct.pack("<3d", *v)
    return out


def record(damage):
    square = [(-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0), (-1, -1, 0)]
    first = part(square, [], 0)
    # The second part: twelve contours, so two lengths follow its header.
    second_vertices = [(x / 6.0 - 1, (x % 2) * 2.0 - 1, 0) for x in range(13)]
    second_at = 880 + len(first)
    first = part(square, [], second_at)
    contours = [1] * 12 + []
    second = part(second_vertices, contours, 0)
    block = bytearray(header(880, 2, 100.0, 50.0, (150.0, 125.0)) + first + second)
    if damage == "past-block":
        struct.pack_into("<i", block, 880 + 172, len(block) + 8)
    elif damage == "points-back":
        struct.pack_into("<i", block, second_at + 172, 880)
    elif damage == "contours":
        struct.pack_into("<i", block, second_at + 100, 10 + 10000)
    elif damage == "points":
        struct.pack_into("<i", block, 880 + 144, 100000)
    elif damage == "short":
        block = block[:600]
    return bytes(block)


def document(block):
    plugin = {"kind": 52, "owner": "Extr", "frame": [100.0, 100.0, 150.0, 200.0],
              "bounds": [100.0, 100.0, 150.0, 200.0], "fill": 0, "pen": 0,
              "plugin": base64.b64encode(block).decode("ascii")}
    return one_page_document("Extruded", [plugin])


if __name__ == "__main__":
    damage = sys.argv[2] if len(sys.argv) > 2 else ""
    with open(sys.argv[1], "w") as out:
        json.dump(document(record(damage)), out, indent=1)
