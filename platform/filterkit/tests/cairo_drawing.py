#!/usr/bin/env python3
"""A drawing written by cairo, the independent writer the kit's real filters
are checked against: filled and stroked rectangles, Bezier paths, dashes, a
clip, text in two fonts and an embedded image, on two pages.

usage: cairo_drawing.py OUT.(pdf|ps|eps)
"""
import sys

import cairo


def image_surface():
    image = cairo.ImageSurface(cairo.FORMAT_RGB24, 16, 8)
    data = image.get_data()
    stride = image.get_stride()
    for y in range(8):
        for x in range(16):
            i = y * stride + 4 * x
            data[i + 0] = (x * 16) & 0xFF  # blue
            data[i + 1] = (y * 32) & 0xFF  # green
            data[i + 2] = 0xC0 if (x // 4 + y // 4) % 2 else 0x20  # red
    image.mark_dirty()
    return image


def first_page(ctx):
    ctx.set_source_rgb(0.85, 0.1, 0.1)
    ctx.rectangle(40, 40, 200, 120)
    ctx.fill()
    ctx.set_source_rgb(0.1, 0.2, 0.8)
    ctx.set_line_width(6)
    ctx.rectangle(300, 40, 200, 120)
    ctx.stroke()
    # Bezier paths: a filled blob and a stroked wave.
    ctx.set_source_rgb(0.1, 0.6, 0.2)
    ctx.move_to(60, 260)
    ctx.curve_to(120, 180, 220, 340, 260, 250)
    ctx.curve_to(300, 170, 200, 380, 60, 260)
    ctx.close_path()
    ctx.fill()
    ctx.set_source_rgb(0.5, 0.2, 0.6)
    ctx.set_line_width(4)
    ctx.move_to(300, 260)
    ctx.curve_to(350, 200, 400, 320, 450, 260)
    ctx.curve_to(480, 220, 520, 300, 560, 260)
    ctx.stroke()
    # Dashes.
    ctx.set_source_rgb(0, 0, 0)
    ctx.set_line_width(3)
    ctx.set_dash([12, 6])
    ctx.move_to(40, 380)
    ctx.line_to(560, 380)
    ctx.stroke()
    ctx.set_dash([])
    # A clip: a big orange rectangle seen through a circle.
    ctx.save()
    ctx.arc(160, 500, 70, 0, 6.283185307)
    ctx.clip()
    ctx.set_source_rgb(1.0, 0.55, 0.0)
    ctx.rectangle(40, 400, 300, 200)
    ctx.fill()
    ctx.restore()
    # Text in two fonts.
    ctx.set_source_rgb(0, 0, 0)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(28)
    ctx.move_to(300, 480)
    ctx.show_text("Hello Lumaro")
    ctx.select_font_face("DejaVu Serif", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(22)
    ctx.move_to(300, 540)
    ctx.show_text("Serif words")
    # An embedded image, scaled up.
    ctx.save()
    ctx.translate(300, 600)
    ctx.scale(10, 10)
    ctx.set_source_surface(image_surface(), 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_NEAREST)
    ctx.paint()
    ctx.restore()


def second_page(ctx):
    ctx.set_source_rgb(0.2, 0.4, 0.9)
    ctx.rectangle(100, 100, 400, 300)
    ctx.fill()
    ctx.set_source_rgb(0, 0, 0)
    ctx.set_line_width(2)
    ctx.move_to(100, 500)
    ctx.curve_to(200, 400, 400, 600, 500, 500)
    ctx.stroke()


def main():
    out = sys.argv[1]
    width, height = 612, 792
    if out.endswith(".pdf"):
        surface = cairo.PDFSurface(out, width, height)
    else:
        surface = cairo.PSSurface(out, width, height)
        surface.set_eps(out.endswith(".eps"))
    ctx = cairo.Context(surface)
    first_page(ctx)
    if not out.endswith(".eps"):
        ctx.show_page()
        second_page(ctx)
    surface.finish()


if __name__ == "__main__":
    main()
