"""Bevel's oracle: the shading of each 128-pixel tile the host renders,
from the formulas in numpy, beside the filter's picture. The distances to
the outline are also held against scipy's exact distance transform.

usage: bevel_reference.py IN OUT DIRECTION ELEVATION BRIGHTNESS WIDTH EDGE CORNER [TOP LEFT BOTTOM RIGHT]
         (the last four: a selected rectangle, half-open; prints
         "N samples differ, largest difference D; distances off scipy at M pixels")
"""
import math
import sys

import numpy
import PIL.Image
import scipy.ndimage

TWO_PI = 6.283185307179586
SECTOR = TWO_PI / 128.0
SIN = numpy.array([0.0] + [math.sin((s - 1) * TWO_PI / 128.0) for s in range(1, 129)])
COS = numpy.array([0.0] + [math.cos((s - 1) * TWO_PI / 128.0) for s in range(1, 129)])


def sector_of(theta):
    return (numpy.trunc((theta + 0.001) / SECTOR).astype(numpy.int64) % 128 + 1).astype(numpy.int64)


def box_sums(values, radius):
    """Sums over the (2 radius + 1)² box about each pixel, the area's outside counting nothing."""
    h, w = values.shape
    padded = numpy.zeros((h + 2 * radius + 1, w + 2 * radius + 1), numpy.int64)
    padded[radius + 1:radius + 1 + h, radius + 1:radius + 1 + w] = values
    c = padded.cumsum(0).cumsum(1)
    k = 2 * radius + 1
    return c[k:k + h, k:k + w] - c[0:h, k:k + w] - c[k:k + h, 0:w] + c[0:h, 0:w]


def tile_maps(selected, area, p):
    """Shade and coverage over the work area `area` (top, left, bottom, right)."""
    direction, elevation, brightness, width, edge, corner = p
    reach = width + edge
    top, left, bottom, right = area
    h, w = bottom - top, right - left
    shape = numpy.zeros((h, w), bool)
    rows, columns = selected.shape
    # The image part of the area; the frame beyond the image stays outside.
    t0, l0 = max(top, 0), max(left, 0)
    t1, l1 = min(bottom, rows), min(right, columns)
    shape[t0 - top:t1 - top, l0 - left:l1 - left] = selected[t0:t1, l0:l1]
    outside = ~shape
    near_outside = numpy.zeros((h, w), bool)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            near_outside[1:h - 1, 1:w - 1] |= outside[1 + dy:h - 1 + dy, 1 + dx:w - 1 + dx]
    boundary = shape & near_outside
    boundary[0, :] = boundary[-1, :] = False
    boundary[:, 0] = boundary[:, -1] = False

    distance = numpy.full((h, w), numpy.float32(reach), numpy.float32)
    vx = numpy.zeros((h, w), numpy.int64)
    vy = numpy.zeros((h, w), numpy.int64)
    oy, ox = numpy.mgrid[-reach:reach, -reach:reach]
    cached = numpy.sqrt((ox * ox + oy * oy).astype(numpy.float64)).astype(numpy.float32)
    for by, bx in zip(*numpy.nonzero(boundary)):  # row order
        y0, y1, x0, x1 = max(0, by - reach), min(h, by + reach), max(0, bx - reach), min(w, bx + reach)
        d = cached[y0 - by + reach:y1 - by + reach, x0 - bx + reach:x1 - bx + reach]
        window = distance[y0:y1, x0:x1]
        nearer = d < window
        window[nearer] = d[nearer]
        py, px = numpy.mgrid[y0:y1, x0:x1]
        vx[y0:y1, x0:x1][nearer] = (bx - px)[nearer]
        vy[y0:y1, x0:x1][nearer] = (py - by)[nearer]
    exact = scipy.ndimage.distance_transform_edt(~boundary) if boundary.any() else numpy.full((h, w), numpy.inf)
    within = distance < reach
    off_scipy = int((numpy.abs(distance[within].astype(numpy.float64) - exact[within]) > 1e-4).sum())

    sector = numpy.zeros((h, w), numpy.int64)
    coverage = numpy.zeros((h, w), numpy.int64)
    d64 = distance.astype(numpy.float64)
    inside = shape & (d64 > 0) & (d64 < reach)
    theta = numpy.arcsin(numpy.clip(vy / numpy.where(inside, d64, 1.0), -1.0, 1.0))
    theta = numpy.where(vx < 0, math.pi - theta, theta)
    theta = numpy.where(theta < 0, theta + TWO_PI, theta)
    sector[inside] = sector_of(theta)[inside]
    with numpy.errstate(divide="ignore", invalid="ignore"):
        fade = numpy.clip(numpy.trunc(255.0 * (reach - d64) / max(edge, 1)), 0, 255)
    coverage[inside] = numpy.where(reach - d64 >= edge, 255, fade)[inside]
    sector[boundary] = 0
    coverage[boundary] = 255

    # Corners: the box's sines and cosines added in its row order.
    g = corner if corner > 0 else 1
    sum_sin = numpy.zeros((h, w))
    sum_cos = numpy.zeros((h, w))
    padded = numpy.zeros((h + 2 * g, w + 2 * g), numpy.int64)
    padded[g:g + h, g:g + w] = sector
    for dy in range(-g, g + 1):
        for dx in range(-g, g + 1):
            s = padded[g + dy:g + dy + h, g + dx:g + dx + w]
            sum_sin = sum_sin + SIN[s]
            sum_cos = sum_cos + COS[s]
    wanted = ((corner > 0) & (sector != 0)) | boundary
    wanted &= ~((sum_sin == 0) & (sum_cos == 0))
    r = numpy.sqrt(sum_sin * sum_sin + sum_cos * sum_cos)
    with numpy.errstate(divide="ignore", invalid="ignore"):
        phi = numpy.arccos(numpy.clip(sum_cos / r, -1.0, 1.0))
    phi = numpy.where(sum_sin < 0, TWO_PI - phi, phi)
    phi = numpy.where(phi < 0, phi + TWO_PI, phi)
    sector = numpy.where(wanted, sector_of(numpy.nan_to_num(phi)), sector)

    radians = 0.01745329252
    light = (direction % 360) * radians
    lift = math.sin((90 - elevation) * radians)
    table = numpy.array([1] + [math.trunc(156 + 92.0 * lift * math.cos(light - (s - 1) * TWO_PI / 128.0))
                               for s in range(1, 129)])
    shade = table[sector]

    if edge > 0:
        counted = shade >= 64
        sums = box_sums(numpy.where(counted, shade, 0), edge)
        counts = box_sums(counted.astype(numpy.int64), edge)
        averaged = numpy.where(counts > 0, sums // numpy.maximum(counts, 1), shade)
        shade = numpy.where(coverage != 0, averaged, shade)
    return shade, coverage, off_scipy


def bevel(image, selected, p):
    direction, elevation, brightness, width, edge, corner = p
    rows, columns = image.shape[:2]
    out = image.copy()
    grow = width + edge + corner
    off = 0
    for top in range(0, rows, 128):
        for left in range(0, columns, 128):
            o = (top, left, min(top + 128, rows), min(left + 128, columns))
            i = (max(o[0] - grow, 0), max(o[1] - grow, 0), min(o[2] + grow + 1, rows), min(o[3] + grow + 1, columns))
            a = (i[0] - (i[0] == 0), i[1] - (i[1] == 0), i[2] + (i[2] == rows), i[3] + (i[3] == columns))
            shade, coverage, misses = tile_maps(selected, a, p)
            off += misses
            s = shade[o[0] - a[0]:o[2] - a[0], o[1] - a[1]:o[3] - a[1]][..., None]
            k = coverage[o[0] - a[0]:o[2] - a[0], o[1] - a[1]:o[3] - a[1]][..., None]
            v = image[o[0]:o[2], o[1]:o[3]]
            m = numpy.abs(s - 156)
            t = 3 * m * brightness // 255
            r = numpy.where(s <= 156, v * (255 - 2 * m) // 255, (v * (255 - t) + t * 255) // 255)
            r = numpy.where(k < 255, (r * k + v * (255 - k)) // 255, r)
            r = numpy.where(s == 1, v, numpy.clip(r, 0, 255))
            out[o[0]:o[2], o[1]:o[3]] = r
    return numpy.where(selected[..., None], out, image), off


def main():
    if len(sys.argv) not in (9, 13):
        sys.exit(__doc__)
    image = numpy.asarray(PIL.Image.open(sys.argv[1]).convert("RGB")).astype(numpy.int64)
    got = numpy.asarray(PIL.Image.open(sys.argv[2]).convert("RGB")).astype(numpy.int64)
    p = [int(v) for v in sys.argv[3:9]]
    selected = numpy.ones(image.shape[:2], bool)
    if len(sys.argv) == 13:
        top, left, bottom, right = (int(v) for v in sys.argv[9:13])
        selected[:] = False
        selected[top:bottom, left:right] = True
    want, off = bevel(image, selected, p)
    difference = numpy.abs(want - got)
    print(f"{int((difference != 0).sum())} samples differ, largest difference {int(difference.max())}; "
          f"distances off scipy at {off} pixels")


main()
