#!/usr/bin/python3
"""Independent coverage of a polygon: cairo fills it (non-zero winding,
without anti-aliasing) at 16 x 16 samples a pixel into an A8 surface, and
the samples are averaged per pixel. Compares with a PGM of our coverage and
prints the largest difference in levels (0..255).

usage: polygon_reference.py POINTS.txt OURS.pgm
POINTS.txt: "width height" then one "h v" vertex a line, in pixels."""
import sys

import cairo

SCALE = 16


def main():
    with open(sys.argv[1]) as f:
        width, height = map(int, f.readline().split())
        points = [tuple(map(float, line.split())) for line in f if line.strip()]
    surface = cairo.ImageSurface(cairo.FORMAT_A8, width * SCALE, height * SCALE)
    cr = cairo.Context(surface)
    cr.set_antialias(cairo.ANTIALIAS_NONE)
    cr.set_fill_rule(cairo.FILL_RULE_WINDING)
    cr.scale(SCALE, SCALE)
    cr.move_to(*points[0])
    for p in points[1:]:
        cr.line_to(*p)
    cr.close_path()
    cr.fill()
    surface.flush()
    data, stride = surface.get_data(), surface.get_stride()

    with open(sys.argv[2], "rb") as f:
        assert f.readline().strip() == b"P5"
        w, h = map(int, f.readline().split())
        assert (w, h) == (width, height) and int(f.readline()) == 255
        ours = f.read()
    worst = 0
    for r in range(height):
        for c in range(width):
            total = 0
            for y in range(r * SCALE, (r + 1) * SCALE):
                row = y * stride
                total += sum(data[row + c * SCALE:row + (c + 1) * SCALE]) // 255
            reference = total * 255 / (SCALE * SCALE)
            worst = max(worst, abs(reference - ours[r * width + c]))
    print(round(worst, 2))


main()
