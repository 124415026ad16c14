#!/usr/bin/python3
"""The reference side of the end-to-end export timings: draws the shapes of a
document written by make_shapes_doc.py with cairo, one page each, filled in
the fill ink and stroked with the pen ink and the stroke's width, onto
cairo's SVG or PDF surface.

usage: cairo_shapes.py DOC.json OUT.svg|OUT.pdf
"""
import json
import math
import sys

import cairo


def colour(inks, index):
    c = inks[index]["color"]["components"]
    return c[0] / 65535, c[1] / 65535, c[2] / 65535


def path(ctx, obj):
    top, left, bottom, right = obj["frame"]
    if obj["kind"] == 4:
        ctx.rectangle(left, top, right - left, bottom - top)
    elif obj["kind"] == 6:
        ctx.save()
        ctx.translate((left + right) / 2, (top + bottom) / 2)
        ctx.scale((right - left) / 2, (bottom - top) / 2)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
    else:
        points = obj["points"]
        ctx.move_to(points[0][1], points[0][0])
        for v, h in points[1:]:
            ctx.line_to(h, v)
    ctx.close_path()


def main():
    with open(sys.argv[1]) as f:
        doc = json.load(f)
    out = sys.argv[2]
    width, height = doc["document"]["pageSize"]
    surface = (cairo.SVGSurface if out.endswith(".svg") else cairo.PDFSurface)(out, width, height)
    ctx = cairo.Context(surface)
    inks, strokes = doc["inks"], doc["strokes"]
    for page in doc["pages"]:
        for layer in page["layers"]:
            for obj in layer.get("objects", []):
                path(ctx, obj)
                ctx.set_source_rgb(*colour(inks, obj["fill"]))
                ctx.fill_preserve()
                ctx.set_source_rgb(*colour(inks, obj["pen"]))
                ctx.set_line_width(strokes[obj["stroke"]]["width"])
                ctx.stroke()
        ctx.show_page()
    surface.finish()


if __name__ == "__main__":
    main()
