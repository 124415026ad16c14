#!/usr/bin/python3
"""Draws, with cairo on its own, what a document of filled polygons and
lines with arrowheads shows: each line in its 2-point black pen, and at each
end the arrowhead's picture (its 24-byte header, then shapes of 16.16
points, vertical first) with its bounds' corner at the header's offsets from
the end, in a frame whose +h axis points out of the line, filled in the pen
or outlined by it. The command line's pictures of the page are compared
with it.

usage: linecaps_reference.py DOC.json OUT.png DPI
"""
import base64
import json
import math
import struct
import sys

import cairo

STROKE, FILL, CURVES = 0x1, 0x2, 0x10


def arrowhead(block):
    size, across, along, length, _size_flag, filled, _pad, _mode = struct.unpack("<IiiiBBHi", block[:24])
    shapes, at = [], 24
    while at < 24 + size:
        flags, count = struct.unpack("<ii", block[at:at + 8])
        at += 8
        points = [struct.unpack("<ii", block[at + 8 * i:at + 8 * i + 8]) for i in range(count)]
        at += 8 * count
        shapes.append((flags, [(h / 65536, v / 65536) for v, h in points]))
    return {"across": across / 65536, "along": along / 65536, "length": length / 65536, "filled": filled,
            "shapes": shapes}


def draw_head(cr, head, end, angle):
    xs = [x for _, pts in head["shapes"] for x, _ in pts]
    ys = [y for _, pts in head["shapes"] for _, y in pts]
    cr.save()
    cr.translate(*end)
    cr.rotate(angle)
    cr.translate(head["along"] - min(xs), head["across"] - min(ys))
    for flags, pts in head["shapes"]:
        cr.move_to(*pts[0])
        for p in pts[1:]:
            cr.line_to(*p)
        if flags & FILL and head["filled"]:
            cr.fill_preserve()
        if flags & STROKE or (flags & FILL and not head["filled"]):
            cr.stroke_preserve()
        cr.new_path()
    cr.restore()


def main():
    doc = json.load(open(sys.argv[1]))
    scale = float(sys.argv[3]) / 72
    top, left, bottom, right = doc["pages"][0]["rect"]
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, round((right - left) * scale), round((bottom - top) * scale))
    cr = cairo.Context(surface)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.scale(scale, scale)
    cr.set_source_rgb(0, 0, 0)
    for o in doc["pages"][0]["layers"][0]["objects"]:
        pts = [tuple(p) for p in o["points"]]
        if o["kind"] == 9:
            cr.move_to(*pts[0])
            for p in pts[1:]:
                cr.line_to(*p)
            cr.close_path()
            cr.fill()
            continue
        stroke = doc["strokes"][o["stroke"]]
        cr.set_line_width(stroke["width"])
        cr.set_line_cap(cairo.LINE_CAP_BUTT)
        cr.set_line_join(cairo.LINE_JOIN_MITER)
        cr.set_miter_limit(stroke["miterLimit"])
        heads = {k: arrowhead(base64.b64decode(v)) for k, v in stroke.get("arrowheads", {}).items()}
        (x0, y0), (x1, y1) = pts[0], pts[-1]
        d = math.dist((x0, y0), (x1, y1))
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        a = heads["start"]["length"] if "start" in heads else 0
        b = heads["end"]["length"] if "end" in heads else 0
        cr.move_to(x0 + ux * max(a, 0), y0 + uy * max(a, 0))
        cr.line_to(x1 - ux * max(b, 0), y1 - uy * max(b, 0))
        cr.stroke()
        if "start" in heads:
            draw_head(cr, heads["start"], (x0, y0), math.atan2(y0 - y1, x0 - x1))
        if "end" in heads:
            draw_head(cr, heads["end"], (x1, y1), math.atan2(y1 - y0, x1 - x0))
    surface.write_to_png(sys.argv[2])


main()
