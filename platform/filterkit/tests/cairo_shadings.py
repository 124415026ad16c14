#!/usr/bin/env python3
"""PDF pages written by cairo with linear and radial gradients, drawn over,
under and inside other artwork: the cases the PDF import is checked against
pdftoppm with. Each page is a file of its own.

usage: cairo_shadings.py OUT_DIR   (writes OUT_DIR/<name>.pdf and prints the names)
"""
import math
import os
import sys

import cairo

WIDTH, HEIGHT = 400, 300


def text(ctx, x, y, words, size=24):
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ctx.move_to(x, y)
    ctx.show_text(words)


def stops(pattern, *colours):
    """The pattern with its colour stops: (offset, red, green, blue) each."""
    for offset, red, green, blue in colours:
        pattern.add_color_stop_rgb(offset, red, green, blue)
    return pattern


def fill_rectangle(ctx, source, x, y, width, height):
    ctx.set_source(source)
    ctx.rectangle(x, y, width, height)
    ctx.fill()


def over_circle(ctx):
    """A gradient drawn last, over the top of a stroked circle: it must hide
    what it covers."""
    ctx.set_source_rgb(0.9, 0.1, 0.1)
    ctx.rectangle(20, 20, 120, 80)
    ctx.fill()
    ctx.set_source_rgb(0.1, 0.2, 0.8)
    ctx.set_line_width(6)
    ctx.arc(240, 150, 70, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_source_rgb(0.1, 0.6, 0.2)
    ctx.set_line_width(4)
    ctx.move_to(20, 250)
    ctx.curve_to(80, 180, 140, 300, 200, 240)
    ctx.stroke()
    ctx.set_source_rgb(0, 0, 0)
    text(ctx, 20, 150, "Gradient")
    gradient = stops(cairo.LinearGradient(150, 0, 370, 0), (0, 1.0, 0.8, 0.0), (1, 0.0, 0.3, 0.9))
    fill_rectangle(ctx, gradient, 150, 60, 220, 70)


def radial(ctx):
    """A radial gradient with three stops and an offset focus, padded to a
    rectangle, and another that stops at its outer circle."""
    gradient = stops(
        cairo.RadialGradient(110, 120, 10, 130, 140, 100), (0, 1, 1, 0.6), (0.5, 0.9, 0.3, 0.1), (1, 0.2, 0.0, 0.4)
    )
    fill_rectangle(ctx, gradient, 10, 10, 250, 250)
    unpadded = stops(cairo.RadialGradient(320, 200, 0, 320, 200, 60), (0, 0.0, 0.7, 0.3), (1, 0.0, 0.1, 0.5))
    unpadded.set_extend(cairo.EXTEND_NONE)
    fill_rectangle(ctx, unpadded, 250, 130, 140, 140)
    ctx.set_source_rgb(0, 0, 0)
    text(ctx, 270, 60, "Radial", 28)


def clipped(ctx):
    """Gradients seen through clips: a circle and a star, one gradient
    turned by a transformation and one with stops bunched together."""
    ctx.save()
    ctx.arc(110, 150, 90, 0, 2 * math.pi)
    ctx.clip()
    gradient = stops(
        cairo.LinearGradient(0, 0, 0, 1),
        (0, 0.1, 0.8, 0.1),
        (0.45, 0.9, 0.9, 0.1),
        (0.55, 0.9, 0.1, 0.1),
        (1, 0.2, 0.1, 0.6),
    )
    gradient.set_matrix(cairo.Matrix(xx=1 / 180, yy=1 / 180).multiply(cairo.Matrix(x0=-20, y0=-60)))
    ctx.set_source(gradient)
    ctx.paint()
    ctx.restore()
    ctx.save()
    ctx.move_to(300, 40)
    for k in range(1, 10):
        r = 110 if k % 2 == 0 else 45
        a = -math.pi / 2 + k * math.pi / 5
        ctx.line_to(300 + r * math.cos(a), 150 + r * math.sin(a))
    ctx.close_path()
    ctx.clip()
    turned = stops(cairo.LinearGradient(200, 40, 400, 260), (0, 0.0, 0.0, 0.5), (1, 0.3, 0.9, 1.0))
    fill_rectangle(ctx, turned, 180, 30, 220, 240)
    ctx.restore()
    ctx.set_source_rgb(0, 0, 0)
    text(ctx, 20, 285, "Clipped shadings", 20)


def group(ctx):
    """A gradient inside a transparency group (cairo writes the group as a
    form with a transparency group dictionary), painted whole, then text and
    a stroked frame above it."""
    ctx.set_source_rgb(0.8, 0.8, 0.8)
    ctx.rectangle(0, 0, WIDTH, 60)
    ctx.fill()
    ctx.push_group()
    gradient = stops(cairo.LinearGradient(40, 0, 360, 0), (0, 0.9, 0.2, 0.5), (1, 0.2, 0.9, 0.5))
    fill_rectangle(ctx, gradient, 40, 40, 320, 160)
    ctx.set_source_rgb(1, 1, 1)
    ctx.arc(200, 120, 50, 0, 2 * math.pi)
    ctx.fill()
    ctx.pop_group_to_source()
    ctx.paint()
    ctx.set_source_rgb(0, 0, 0)
    ctx.set_line_width(4)
    ctx.rectangle(40, 40, 320, 160)
    ctx.stroke()
    text(ctx, 60, 260, "Grouped", 30)


def reflected(ctx):
    """A repeating and a reflecting gradient, which cairo writes out as one
    long shading with many stops, and a gradient running downwards under
    text."""
    repeating = stops(cairo.LinearGradient(20, 0, 70, 0), (0, 0.1, 0.1, 0.7), (1, 0.9, 0.9, 1.0))
    repeating.set_extend(cairo.EXTEND_REPEAT)
    fill_rectangle(ctx, repeating, 20, 20, 360, 80)
    mirrored = stops(cairo.LinearGradient(20, 0, 90, 0), (0, 0.9, 0.4, 0.0), (1, 0.3, 0.1, 0.0))
    mirrored.set_extend(cairo.EXTEND_REFLECT)
    fill_rectangle(ctx, mirrored, 20, 110, 360, 60)
    down = stops(cairo.LinearGradient(0, 180, 0, 290), (0, 1.0, 1.0, 1.0), (1, 0.0, 0.5, 0.5))
    fill_rectangle(ctx, down, 20, 180, 360, 110)
    ctx.set_source_rgb(0, 0, 0)
    text(ctx, 120, 250, "Repeated", 30)


def nested_clips(ctx):
    """A rectangle and a gradient that cross a circular clip: cairo clips
    each to its own box and then to the circle, two nested clips that both
    cut it."""
    ctx.save()
    ctx.arc(150, 150, 120, 0, 2 * math.pi)
    ctx.clip()
    ctx.set_source_rgb(0.2, 0.3, 0.8)
    ctx.rectangle(40, 40, 220, 110)
    ctx.fill()
    gradient = stops(cairo.RadialGradient(150, 200, 0, 150, 200, 110), (0, 1, 0.9, 0.2), (1, 0.7, 0.1, 0.1))
    fill_rectangle(ctx, gradient, 45, 150, 210, 110)
    ctx.restore()
    ctx.set_source_rgb(0, 0, 0)
    text(ctx, 290, 150, "Nested", 26)


PAGES = [over_circle, radial, clipped, group, reflected, nested_clips]


def main():
    folder = sys.argv[1]
    for page in PAGES:
        name = page.__name__.replace("_", "-")
        surface = cairo.PDFSurface(os.path.join(folder, name + ".pdf"), WIDTH, HEIGHT)
        ctx = cairo.Context(surface)
        page(ctx)
        surface.finish()
        print(name)


if __name__ == "__main__":
    main()
