"""Lens Flare's oracle: the glows, the ring and the 19 elements along the
axis through the centre, from their formulas in floating point, beside
the filter's picture.

usage: flare_reference.py model IN OUT X Y ZOOM INTENSITY
         (X and Y as fractions; prints "N samples differ, largest difference D")
       flare_reference.py brightens IN OUT   (prints "N samples darker")
"""
import math
import sys

import numpy
import PIL.Image

ELEMENTS = [  # kind, size factor, axis position, colour
    (0, 0.027, 0.6699, (0, 14, 113)), (0, 0.01, 0.2692, (90, 181, 142)), (0, 0.005, -0.0112, (56, 140, 106)),
    (1, 0.031, 0.649, (9, 29, 19)), (1, 0.015, 0.4696, (24, 14, 0)), (1, 0.037, 0.4087, (24, 14, 0)),
    (1, 0.022, -0.2003, (42, 19, 0)), (1, 0.025, -0.4103, (17, 9, 0)), (1, 0.058, -0.4503, (10, 4, 0)),
    (1, 0.017, -0.5112, (5, 5, 14)), (1, 0.2, -1.496, (9, 4, 0)), (1, 0.5, -1.496, (9, 4, 0)),
    (2, 0.075, 0.4487, (34, 19, 0)), (2, 0.1, 1.0, (14, 26, 0)), (2, 0.039, -1.301, (10, 25, 13)),
    (3, 0.19, 1.309, (9, 0, 17)), (3, 0.195, 1.309, (9, 16, 5)), (3, 0.2, 1.309, (17, 4, 0)),
    (3, 0.038, -1.301, (17, 4, 0)),
]
GLOWS = [(0.0375, True, (239, 239, 239)), (0.078125, True, (245, 245, 245)), (0.1796875, True, (255, 38, 43)),
         (0.3359375, False, (69, 59, 64))]
RING, RING_COLOUR = 0.084375, (80, 15, 4)


def brighten(out, weight, colour, intensity, where):
    for i in range(3):
        k = min(1.0, intensity * (colour[i] / 255.0))
        plane = out[..., i]
        plane[where] = numpy.trunc(plane[where] + (255 - plane[where]) * weight[where] * k)


def weight_of(kind, size, dist):
    v = size - dist
    if kind == 0:
        t = v / size
        return numpy.where(t > 0, t * t, 0.0)
    if kind == 1:
        t = v / (0.15 * size)
        return numpy.where(t > 0, numpy.minimum(t, 1.0), 0.0)
    if kind == 2:
        t = v / (0.12 * size)
        return numpy.where(t <= 0, 0.0, numpy.where(t <= 1, t, 1 - 0.12 * t))
    u = numpy.abs(v / (0.04 * size))
    return numpy.where(u < 1, u, 0.0)


def flare(image, fx, fy, zoom, intensity):
    h, w = image.shape[:2]
    out = image[..., :3].astype(numpy.float64).copy()
    scale = w * zoom / 100.0
    light_x, light_y = int(w * fx), int(h * fy)
    cx, cy = w // 2, h // 2
    strength = intensity / 100.0
    rows, columns = numpy.mgrid[0:h, 0:w]
    d = numpy.sqrt(((rows - light_y) ** 2 + (columns - light_x) ** 2).astype(numpy.float64)) / scale
    for reach, squared, colour in GLOWS:
        t = (reach - d) / reach
        brighten(out, t * t if squared else t, colour, strength, d < reach)
    u = numpy.abs(d - RING) / (RING * 0.07)
    brighten(out, 1 - u, RING_COLOUR, strength, u < 1)
    for kind, factor, axis, colour in ELEMENTS:
        size = scale * factor
        x = cx + (cx - light_x) * axis
        y = cy + (cy - light_y) * axis
        ex = numpy.trunc(x - columns)
        ey = numpy.trunc(y - rows)
        weight = weight_of(kind, size, numpy.sqrt(ex * ex + ey * ey))
        brighten(out, weight, colour, strength, weight > 0)
    return out


def load(path):
    return numpy.asarray(PIL.Image.open(path).convert("RGB")).astype(numpy.float64)


def main():
    if sys.argv[1] == "model":
        image, got = load(sys.argv[2]), load(sys.argv[3])
        fx, fy, zoom, intensity = (float(v) for v in sys.argv[4:8])
        difference = numpy.abs(flare(image, fx, fy, zoom, intensity) - got)
        print(f"{int((difference != 0).sum())} samples differ, largest difference {int(difference.max())}")
    elif sys.argv[1] == "brightens":
        before, after = load(sys.argv[2]), load(sys.argv[3])
        print(f"{int((after < before).sum())} samples darker")
    else:
        sys.exit(__doc__)


main()
