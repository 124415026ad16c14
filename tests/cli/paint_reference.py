#!/usr/bin/python3
"""Writes a host document with 8 x 8 patterns, a dashed pen with arrowheads
at both ends, an open path with one arrowhead, a gradient placement and two
drawing scales, and draws the same shapes with cairo on its own, for the
command line's render to be compared with.

usage: paint_reference.py DOC.json REFERENCE.png DPI
"""
import base64
import json
import math
import struct
import sys

import cairo

PAGE_W, PAGE_H = 200.0, 150.0


def color(r, g, b):
    return {"model": "rgb ", "components": [r, g, b, 0], "tint": 65535}


def pattern_data(rows, fore, back, mode, cell):
    data = bytes(rows) + struct.pack("<12H", *fore, *back, mode, 8, 8, cell, cell, 0)
    return base64.b64encode(data).decode()


# An arrowhead block: the 24-byte header, then one filled triangle of
# `length` points with its tip on the path's end, `width` wide at its base.
def arrowhead(length, width):
    half = width / 2
    points = [(0, length), (-half, 0), (half, 0), (0, length)]  # (v, h)
    shape = struct.pack("<ii", 2, len(points))
    for v, h in points:
        shape += struct.pack("<ii", round(v * 65536), round(h * 65536))
    header = struct.pack("<IiiiBBHi", len(shape), round(-half * 65536), round(-length * 65536),
                         round(length * 65536), 0, 1, 0, 0)
    return base64.b64encode(header + shape).decode()


CHECKER = [0xAA, 0x55] * 4
STRIPES = [0xFF, 0x00, 0xFF, 0x00, 0xCC, 0x33, 0xCC, 0x33]
RED, WHITE, BLUE, YELLOW = (65535, 0, 0), (65535, 65535, 65535), (0, 0, 65535), (65535, 65535, 0)
ARROW_LENGTH, ARROW_WIDTH = 8.0, 6.0

inks = [
    {"type": "PATS", "name": "", "data": pattern_data(CHECKER, RED, WHITE, 8, 2)},
    {"type": "solid", "name": "Grey", "color": color(52428, 52428, 52428)},
    {"type": "PATS", "name": "", "data": pattern_data(STRIPES, BLUE, YELLOW, 8, 1)},
    {"type": "solid", "name": "Blue", "color": color(0, 0, 52428)},
    {"type": "solid", "name": "Green", "color": color(0, 26214, 0)},
    {"type": "ObFl", "name": "Sweep", "data": base64.b64encode(struct.pack("<3I", 223, 1, 2)).decode()},
]
head = arrowhead(ARROW_LENGTH, ARROW_WIDTH)
strokes = [
    {"width": 6.0, "cap": "butt", "join": "miter", "miterLimit": 10.0, "type": 1, "dash": 0},
    {"width": 2.0, "cap": "butt", "join": "miter", "miterLimit": 10.0, "type": 1, "dash": 1,
     "arrowheads": {"start": head, "end": head}},
    {"width": 3.0, "cap": "butt", "join": "round", "miterLimit": 10.0, "type": 1, "dash": 0,
     "arrowheads": {"end": head}},
]
dashes = [{"scale": 1.0, "lengths": [4.0, 2.0]}]


def rect(t, l, b, r):
    return [float(t), float(l), float(b), float(r)]


objects = [
    {"kind": 4, "bounds": rect(20, 20, 70, 80), "frame": rect(20, 20, 70, 80), "fill": 0},
    {"kind": 4, "bounds": rect(17, 97, 73, 183), "frame": rect(20, 100, 70, 180), "fill": 1, "pen": 2, "stroke": 0},
    {"kind": 3, "bounds": rect(97, 20, 103, 180), "frame": rect(100, 20, 100, 180), "pen": 3, "stroke": 1,
     "points": [[20.0, 100.0], [180.0, 100.0]]},
    {"kind": 9, "bounds": rect(120, 130, 140, 190), "frame": rect(120, 130, 140, 190), "pen": 4, "stroke": 2,
     "points": [[130.0, 120.0], [190.0, 125.0], [170.0, 140.0]]},
    # A gradient whose owner is not here: kept with its placement, not painted.
    {"kind": 4, "bounds": rect(110, 20, 140, 60), "frame": rect(110, 20, 140, 60), "fill": 5,
     "fillGeometry": [0.0, 0.0, 30.0, 40.0, 30.0, 20.0, 0.0, 0.0, 30.0, 20.0], "fillBox": rect(110, 20, 140, 60)},
]
layer = {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
         "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
         "shared": False, "notEditable": False, "notExportable": False, "objects": objects}
document = {
    "format": "lumaro-document", "version": 16,
    "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [612.0, 792.0],
                 "facingPages": 0, "margins": [0.0, 0.0, 0.0, 0.0], "animation": 0,
                 "color": color(65535, 65535, 65535), "currentPage": 0, "currentLayer": 0,
                 "drawingScales": [{"name": "1:100", "scale": [100.0, 100.0], "origin": [0.0, 0.0]},
                                   {"name": "1:20", "scale": [20.0, 20.0], "origin": [10.0, 5.5]}]},
    "inks": inks, "dashes": dashes, "strokes": strokes,
    "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": rect(0, 0, PAGE_H, PAGE_W),
               "layers": [layer]}],
}


def write_document(path):
    with open(path, "w") as out:
        out.write(json.dumps(document, indent=1, sort_keys=True) + "\n")


# --- the same shapes, drawn by cairo


def byte(c16):
    return round(c16 / 65535 * 255) / 255


def pattern_source(rows, fore, back, cell):
    tile = cairo.ImageSurface(cairo.FORMAT_RGB24, 8, 8)
    stride = tile.get_stride()
    data = tile.get_data()
    for y in range(8):
        for x in range(8):
            c = fore if (rows[y] >> (7 - x)) & 1 else back
            struct.pack_into("<I", data, y * stride + 4 * x, (c[0] >> 8) << 16 | (c[1] >> 8) << 8 | (c[2] >> 8))
    tile.mark_dirty()
    source = cairo.SurfacePattern(tile)
    source.set_extend(cairo.EXTEND_REPEAT)
    source.set_filter(cairo.FILTER_NEAREST)
    source.set_matrix(cairo.Matrix(xx=1 / cell, yy=1 / cell))
    return source


def pull_back(end, toward, length):
    d = math.dist(end, toward)
    return end if d <= length else (end[0] + (toward[0] - end[0]) * length / d,
                                    end[1] + (toward[1] - end[1]) * length / d)


def draw_arrowhead(cr, tip, toward, rgb):
    angle = math.atan2(tip[1] - toward[1], tip[0] - toward[0])
    half = ARROW_WIDTH / 2
    cr.save()
    cr.translate(*tip)
    cr.rotate(angle)
    cr.move_to(0, 0)
    cr.line_to(-ARROW_LENGTH, -half)
    cr.line_to(-ARROW_LENGTH, half)
    cr.close_path()
    cr.set_source_rgb(*rgb)
    cr.fill()
    cr.restore()


def stroke_path(cr, points, width, rgb, dash=None, join=cairo.LINE_JOIN_MITER):
    cr.new_path()
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.set_line_width(width)
    cr.set_line_cap(cairo.LINE_CAP_BUTT)
    cr.set_line_join(join)
    cr.set_miter_limit(10)
    cr.set_dash([length * width for length in dash] if dash else [])
    cr.set_source_rgb(*rgb)
    cr.stroke()


def draw_reference(path, dpi):
    scale = dpi / 72
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, round(PAGE_W * scale), round(PAGE_H * scale))
    cr = cairo.Context(surface)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    cr.scale(scale, scale)
    # The checker in two-point cells, fixed to the page.
    cr.rectangle(20, 20, 60, 50)
    cr.set_source(pattern_source(CHECKER, RED, WHITE, 2))
    cr.fill()
    # A grey box framed by a 6-point pen of stripes.
    cr.rectangle(100, 20, 80, 50)
    cr.set_source_rgb(byte(52428), byte(52428), byte(52428))
    cr.fill_preserve()
    cr.set_source(pattern_source(STRIPES, BLUE, YELLOW, 1))
    cr.set_line_width(6)
    cr.set_line_join(cairo.LINE_JOIN_MITER)
    cr.stroke()
    # The dashed line, cut back under an arrowhead at each end.
    blue = (0, 0, byte(52428))
    a, b = (20.0, 100.0), (180.0, 100.0)
    stroke_path(cr, [pull_back(a, b, ARROW_LENGTH), pull_back(b, a, ARROW_LENGTH)], 2, blue, dash=[4, 2])
    draw_arrowhead(cr, a, b, blue)
    draw_arrowhead(cr, b, a, blue)
    # The open path with its arrowhead at the end.
    green = (0, byte(26214), 0)
    points = [(130.0, 120.0), (190.0, 125.0), (170.0, 140.0)]
    trimmed = points[:-1] + [pull_back(points[-1], points[-2], ARROW_LENGTH)]
    stroke_path(cr, trimmed, 3, green, join=cairo.LINE_JOIN_ROUND)
    draw_arrowhead(cr, points[-1], points[-2], green)
    surface.write_to_png(path)


if __name__ == "__main__":
    write_document(sys.argv[1])
    draw_reference(sys.argv[2], float(sys.argv[3]))
