#!/usr/bin/python3
"""Reference pictures of the 400 x 300 gradient pages of gradient_fixture.py,
made without the program under test, and the comparison of a render with one.

usage: gradient_reference.py NAME OUT.png   elliptical | rectangular | radial
       gradient_reference.py compare A.png B.png LEVELS FRACTION
         exit 0 when at most FRACTION of the pixels differ by more than LEVELS
         in any channel; prints the share that does.

The rectangular and radial references are a NumPy model of the kinds' rules
(nested rectangles inset by the points; the radial sweep's table over a
pseudo-angle); the elliptical one is a cairo radial gradient scaled to the
ellipse that circumscribes the frame (1.4 times its half-axes). Step colours
run from red (step 0) to blue (step 255) as the step table blends them.
"""
import sys

import numpy as np
from PIL import Image

W, H, N = 400, 300, 256
RED, BLUE = np.array([255, 0, 0]), np.array([0, 0, 255])


def step_colours():
    """Step i of two stops: t = i / 257 in 16.16 for i < N - 1, the last stop after."""
    d = (1 << 16) // (N + 1)
    a, b = RED * 257, BLUE * 257
    table = np.zeros((N, 3), dtype=np.int64)
    for i in range(N - 1):
        table[i] = (a + (((b - a) * (i * d)) >> 16)) >> 8
    table[N - 1] = BLUE
    return table


def rectangular(p0=(0.25, 0.25), p1=(0.75, 0.75)):
    index = np.zeros((H, W), dtype=np.int64)
    top, left = p0[0] * H / N, p0[1] * W / N
    bottom, right = (H - p1[0] * H) / N, (W - p1[1] * W) / N
    for i in range(N - 1):
        t, l = int(i * top), int(i * left)
        b, r = int(H - i * bottom), int(W - i * right)
        index[max(t, 0):min(b, H - 1) + 1, max(l, 0):min(r, W - 1) + 1] = i
    return index


def radial(p0=(0.5, 0.5), p1=(0.25, 0.75)):
    s = max(W, H)
    x0, y0 = np.ceil(p0[1] * s), np.ceil(p0[0] * s) - ((W - H) >> 1)
    x1, y1 = np.ceil(p1[1] * s), np.ceil(p1[0] * s) - ((W - H) >> 1)
    a = int(np.trunc(180 - np.degrees(np.arctan2(y0 - y1, x1 - x0)))) % 360
    start = (int(np.ceil(a * 2048 / 360)) + 1) % 2048
    table = np.zeros(2048, dtype=np.int64)
    for i in range(1024):
        table[(start + i) % 2048] = table[(start + 2047 - i) % 2048] = i * N // 1024
    y, x = np.mgrid[0:H, 0:W].astype(np.int64)
    dx, d = x - int(x0), np.abs(y - int(y0))
    above = y < y0
    with np.errstate(divide="ignore", invalid="ignore"):
        safe_dx = np.where(dx == 0, 1, dx)
        safe_d = np.where(d == 0, 1, d)
        left = -np.trunc(256 * d / safe_dx)
        middle = 512 + np.trunc(256 * dx / safe_d)
        right = 1024 - np.trunc(256 * d / safe_dx)
    in_left = np.where(above, x <= x0 - d, x < x0 - d)
    in_middle = np.where(above, x < x0 + d, x <= x0 + d) & ~in_left
    v = np.where(in_left, left, np.where(in_middle, middle, right)).astype(np.int64) % 2048
    index = np.where(above, table[v], table[2047 - v])
    centre_row = d == 0
    index = np.where(centre_row, np.where(x < x0, table[0], table[1024]), index)
    return index


def elliptical():
    import cairo
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, W, H)
    cr = cairo.Context(surface)
    cr.translate(W / 2, H / 2)
    cr.scale(W / 2 * 1.4, H / 2 * 1.4)
    pattern = cairo.RadialGradient(0, 0, 0, 0, 0, 1)
    pattern.add_color_stop_rgb(0, 0, 0, 1)
    pattern.add_color_stop_rgb(1, 1, 0, 0)
    pattern.set_extend(cairo.EXTEND_PAD)
    cr.set_source(pattern)
    cr.paint()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(H, surface.get_stride() // 4, 4)[:, :W]
    return np.stack([data[..., 2], data[..., 1], data[..., 0]], axis=-1).astype(np.uint8)


def compare(a, b, levels, fraction):
    pa = np.asarray(Image.open(a).convert("RGB"), dtype=np.int64)
    pb = np.asarray(Image.open(b).convert("RGB"), dtype=np.int64)
    if pa.shape != pb.shape:
        print(f"sizes differ: {pa.shape} {pb.shape}")
        return 1
    share = float((np.abs(pa - pb).max(axis=-1) > levels).mean())
    print(f"{share:.4%} of pixels differ by more than {levels}")
    return 0 if share <= fraction else 1


def main():
    if sys.argv[1] == "compare":
        return compare(sys.argv[2], sys.argv[3], int(sys.argv[4]), float(sys.argv[5]))
    name, out = sys.argv[1], sys.argv[2]
    if name == "elliptical":
        pixels = elliptical()
    else:
        pixels = step_colours()[{"rectangular": rectangular, "radial": radial}[name]()].astype(np.uint8)
    Image.fromarray(pixels, "RGB").save(out)
    return 0


sys.exit(main())
