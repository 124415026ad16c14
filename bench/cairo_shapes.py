#!/usr/bin/python3
"""The reference side of the end-to-end export timings: draws the shapes of a
document written by make_shapes_doc.py with cairo, one page each, filled in
the fill ink and stroked with the pen ink and the stroke's width, cap, join
and miter limit, onto cairo's PDF surface, or onto one SVG surface a page
(SVG has no pages: OUT-N.svg for page N, as the host's SVG export writes a
file a page), or each shape onto a picture of its own, written as a PNG into
the folder OUT/ (what an HTML page in positioned boxes needs: a picture file
for every shape, cut to the shape and its pen).

usage: cairo_shapes.py DOC.json OUT.svg|OUT.pdf|OUT/
"""
import json
import math
import os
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
        points = obj["points"]  # [h, v]
        ctx.move_to(*points[0])
        for h, v in points[1:]:
            ctx.line_to(h, v)
    ctx.close_path()


CAPS = {"butt": cairo.LINE_CAP_BUTT, "round": cairo.LINE_CAP_ROUND, "square": cairo.LINE_CAP_SQUARE}
JOINS = {"miter": cairo.LINE_JOIN_MITER, "round": cairo.LINE_JOIN_ROUND, "bevel": cairo.LINE_JOIN_BEVEL}


def draw_object(ctx, obj, inks, strokes):
    path(ctx, obj)
    ctx.set_source_rgb(*colour(inks, obj["fill"]))
    ctx.fill_preserve()
    ctx.set_source_rgb(*colour(inks, obj["pen"]))
    stroke = strokes[obj["stroke"]]
    ctx.set_line_width(stroke["width"])
    ctx.set_line_cap(CAPS[stroke["cap"]])
    ctx.set_line_join(JOINS[stroke["join"]])
    ctx.set_miter_limit(stroke["miterLimit"])
    ctx.stroke()


def draw_page(ctx, page, inks, strokes):
    for layer in page["layers"]:
        for obj in layer.get("objects", []):
            draw_object(ctx, obj, inks, strokes)


def write_pictures(folder, doc):
    """Each shape on a picture of the frame grown by its pen, as PNG."""
    inks, strokes = doc["inks"], doc["strokes"]
    os.makedirs(folder, exist_ok=True)
    number = 0
    for page in doc["pages"]:
        for layer in page["layers"]:
            for obj in layer.get("objects", []):
                top, left, bottom, right = obj["frame"]
                grow = strokes[obj["stroke"]]["width"] / 2 + 1
                x, y = math.floor(left - grow), math.floor(top - grow)
                surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, math.ceil(right + grow) - x,
                                             math.ceil(bottom + grow) - y)
                ctx = cairo.Context(surface)
                ctx.translate(-x, -y)
                draw_object(ctx, obj, inks, strokes)
                number += 1
                surface.write_to_png(os.path.join(folder, "shape%d.png" % number))


def main():
    with open(sys.argv[1]) as f:
        doc = json.load(f)
    out = sys.argv[2]
    if out.endswith("/"):
        write_pictures(out, doc)
        return
    width, height = doc["document"]["pageSize"]
    inks, strokes = doc["inks"], doc["strokes"]
    if out.endswith(".svg"):
        stem = os.path.splitext(out)[0]
        for number, page in enumerate(doc["pages"], 1):
            surface = cairo.SVGSurface("%s-%d.svg" % (stem, number), width, height)
            draw_page(cairo.Context(surface), page, inks, strokes)
            surface.finish()
        return
    surface = cairo.PDFSurface(out, width, height)
    ctx = cairo.Context(surface)
    for page in doc["pages"]:
        draw_page(ctx, page, inks, strokes)
        ctx.show_page()
    surface.finish()


if __name__ == "__main__":
    main()
