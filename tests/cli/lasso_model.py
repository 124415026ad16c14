"""Independent models of the Lasso's masks, read back from a black picture
whose selected pixels Delete made white (so each pixel's level is the
selection's coverage).

usage: lasso_model.py points SEED             12 vertices of a star-shaped polygon
       lasso_model.py hard OUT "X,Y X,Y ..."    pixels outside the one-pixel edge band
                                                that differ from Pillow's polygon
       lasso_model.py smooth OUT "X,Y X,Y ..."  pixels more than 1/16 (and a level of
                                                rounding) from cairo's fill of the
                                                pixels the pointer passes on its way
                                                through the vertices
       lasso_model.py feather OUT HARD RADIUS   pixels more than 2 levels from the
                                                feather kernel applied to HARD (scipy)
       lasso_model.py count OUT                 pixels at 128 or more
The vertices are pixel corners: pixel (x, y) is the square from (x, y) to
(x + 1, y + 1), so Pillow, which centres pixels on whole numbers, gets
them half a pixel up and to the left.
"""
import math
import os
import random
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "modules", "brushwork",
                                "tests", "data"))
from pointer_path import travel  # noqa: E402


def level(path):
    return np.array(Image.open(path).convert("RGB"), np.int32)[:, :, 0]


def vertices(text):
    return [tuple(int(v) for v in p.split(",")) for p in text.split()]


def edge_band(points, h, w):
    """The pixels whose squares come within one pixel of the outline."""
    y, x = np.mgrid[0:h, 0:w] + 0.5
    near = np.zeros((h, w), bool)
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        dx, dy = bx - ax, by - ay
        t = np.clip(((x - ax) * dx + (y - ay) * dy) / max(dx * dx + dy * dy, 1e-9), 0.0, 1.0)
        near |= np.hypot(x - ax - t * dx, y - ay - t * dy) <= 1.0 + math.sqrt(0.5)
    return near


def feather_kernel(radius):
    kernel = [1.0]
    total = 1.0
    for i in range(1, 256):
        v = math.exp(-((i / radius) ** 2) / math.sqrt(2.0))
        if v / (2.0 * v + total) < 0.0044:
            break
        kernel.append(v)
        total += 2.0 * v
    kernel = [k / total for k in kernel]
    return np.array(kernel[:0:-1] + kernel)


def main():
    what = sys.argv[1]
    if what == "points":
        rng = random.Random(int(sys.argv[2]))
        angles = sorted(rng.uniform(0, 2 * math.pi) for _ in range(12))
        points = [(100 + round(rng.uniform(25, 65) * math.cos(a)), 75 + round(rng.uniform(20, 55) * math.sin(a)))
                  for a in angles]
        print(" ".join(f"{x},{y}" for x, y in points))
        return
    out = level(sys.argv[2])
    if what == "count":
        print(int((out >= 128).sum()))
        return
    if what == "feather":
        from scipy import ndimage
        hard = level(sys.argv[3]).astype(float)
        kernel = feather_kernel(float(sys.argv[4]))
        model = ndimage.convolve1d(ndimage.convolve1d(hard, kernel, axis=1, mode="constant"), kernel, axis=0,
                                   mode="constant")
        print(int((np.abs(out - np.rint(model)) > 2).sum()))
        return
    points = vertices(sys.argv[3])
    h, w = out.shape
    if what == "hard":
        picture = Image.new("L", (w, h), 0)
        ImageDraw.Draw(picture).polygon([(x - 0.5, y - 0.5) for x, y in points], fill=255)
        model = np.array(picture) >= 128
        print(int(((out >= 128) != model)[~edge_band(points, h, w)].sum()))
        return
    if what == "smooth":
        import cairo
        # A freehand outline holds every pixel the pointer passes (the
        # pixel a position falls in, as the host's 16.16 point gives it).
        passed = []
        for x, y in points:
            travel(passed, x, y, 0)
            passed.append((x, y, 0))
        points = [(int(round(x * 65536)) >> 16, int(round(y * 65536)) >> 16) for x, y, _ in passed]
        surface = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
        context = cairo.Context(surface)
        context.move_to(*points[0])
        for p in points[1:]:
            context.line_to(*p)
        context.close_path()
        context.set_fill_rule(cairo.FILL_RULE_WINDING)
        context.fill()
        surface.flush()
        stride = surface.get_stride()
        model = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, :w].astype(np.int32)
        print(int((np.abs(out - model) > 256 // 16 + 1).sum()))
        return
    raise SystemExit("unknown model " + what)


main()
