"""The cell filters' oracle: Crystallize's crystals laid out from the
module's 15-bit generator and drawn by the span rule of the polygon fill,
then compared with the filter's picture.

usage: cell_reference.py crystallize IN OUT SIZE SATURATION WHITE ANTIALIAS
       cell_reference.py oil IN OUT BRUSH
       (each prints "N samples differ, largest difference D")
       cell_reference.py same A B    (prints the share of pixels equal in both)
"""
import math
import sys

import numpy
import PIL.Image

import distort_reference


class Generator(distort_reference.Generator):
    """The module's generator with the cell filters' scaled draws."""

    def integer(self, lo, hi):
        t = self.next() / 32767.0 * (hi - lo) + lo
        return min(max(int(t), lo), hi)

    def real(self, lo, hi):
        t = self.next() / 32767.0 * (hi - lo) + lo
        return hi if t > hi else (lo if t < lo else t)


def crystals(height, width, size, saturation):
    size = max(size, 1)
    nx, ny = (width + size) // size, (height + size) // size
    count = (nx + 1) * (ny + 1)
    g = Generator(count)
    order = list(range(count))
    for _ in range(5 * count):
        i = g.integer(0, count - 1)
        j = g.integer(0, count - 1)
        order[i], order[j] = order[j], order[i]
    s = float(size)
    cells = []
    for k in order:
        column, row = k % (nx + 1), k // (nx + 1)
        cx = s * column + s / 4.0 - g.real(0.0, s / 2.0)
        cy = s * row + s / 4.0 - g.real(0.0, s / 2.0)
        w = (g.real(0.0, s / 4.0) + s - s / 8.0) * saturation
        h = (g.real(0.0, s / 4.0) + s - s / 8.0) * saturation
        angle = g.real(0.0, 6.0)
        c, sn = math.cos(angle), math.sin(angle)
        corners = [(c * x - sn * y + cx, sn * x + c * y + cy) for x, y in
                   ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2))]
        ex, ey = corners[1][0] - corners[0][0], corners[1][1] - corners[0][1]
        length = math.sqrt(ex * ex + ey * ey)
        inverse = 1.0 / length if length > 0 else 0.0
        direction = (ex / length, ey / length) if length > 0 else (ex, ey)
        seed = (min(max(int(cy), 0), height - 1), min(max(int(cx), 0), width - 1))
        cells.append((corners, direction, inverse, seed))
    return cells


def spans(points, top, bottom, left, right):
    """Each sub-row's leftmost and rightmost crossed column, from the vertices truncated."""
    lo = [right] * (bottom - top + 1)
    hi = [left] * (bottom - top + 1)
    for k in range(len(points)):
        (x1, y1), (x2, y2) = points[k - 1], points[k]
        x1, y1, x2, y2 = int(x1), int(y1), int(x2), int(y2)
        if y1 > y2:
            x1, y1, x2, y2 = x2, y2, x1, y1
        if y1 == y2:
            continue
        slope = (x2 - x1) / (y2 - y1)
        x = x1 + 0.5 * slope
        for y in range(y1, y2):
            i = y - top
            if 0 <= i < len(lo):
                if lo[i] > x:
                    lo[i] = int(x)
                if hi[i] < x:
                    hi[i] = int(x)
            x += slope
    return lo, hi


def fill(out, corners, colour, f, direction, inverse):
    """Coverage of f x f samples, weighed across the first edge, blended into out."""
    height, width = out.shape[:2]
    scaled = [(x * f, y * f) for x, y in corners]
    top, bottom = int(min(y for _, y in scaled)), int(max(y for _, y in scaled))
    left, right = int(min(x for x, _ in scaled)), int(max(x for x, _ in scaled))
    lo, hi = spans(scaled, top, bottom, left, right)
    cover = {}
    for y in range(top, bottom + 1):
        for x in range(max(lo[y - top], left), min(hi[y - top], right) + 1):
            key = (y // f, x // f)
            cover[key] = cover.get(key, 0) + 1
    # A pixel whose last sub-row or sub-column lies beyond the box is not drawn.
    last_row, last_column = (bottom + 1) // f, (right + 1) // f
    x0, y0 = corners[0]
    for (py, px), n in cover.items():
        if py >= last_row or px >= last_column or not (0 <= py < height and 0 <= px < width):
            continue
        alpha = n / float(f * f)
        if inverse != 0.0:
            t = ((px - x0) * direction[0] + (py - y0) * direction[1]) * inverse
            alpha *= min(max(t, 0.2), 1.0)
        for q in range(out.shape[2]):
            out[py, px, q] = int(colour[q] * alpha + (1.0 - alpha) * out[py, px, q])


def crystallize(image, size, saturation, white, antialias):
    height, width = image.shape[:2]
    out = numpy.full(image.shape, 255 if white else 0, dtype=numpy.int64)
    f = 4 if antialias else 1
    for corners, direction, inverse, (v, h) in crystals(height, width, size, saturation):
        fill(out, corners, image[v, h], f, direction, inverse)
    return out


def luminance(image):
    if image.shape[2] == 1:
        return image[:, :, 0]
    if image.shape[2] in (3, 4):
        return (77 * image[:, :, 0] + 150 * image[:, :, 1] + 29 * image[:, :, 2]) >> 8
    return numpy.zeros(image.shape[:2], dtype=numpy.int64)


def oil(image, brush):
    """Each window walked row by row: the pixel that first raises the highest luminance count."""
    height, width = image.shape[:2]
    r = brush // 2
    lum = luminance(image)
    rows, columns = numpy.mgrid[0:height, 0:width]
    counts = numpy.zeros((height, width, 256), dtype=numpy.int32)
    best = numpy.zeros((height, width), dtype=numpy.int32)
    out = numpy.zeros_like(image)
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            y, x = rows + dy, columns + dx
            valid = (y >= 0) & (y < height) & (x >= 0) & (x < width)
            y, x = numpy.clip(y, 0, height - 1), numpy.clip(x, 0, width - 1)
            v = lum[y, x]
            counts[rows, columns, v] += valid
            raised = valid & (counts[rows, columns, v] > best)
            best = numpy.where(raised, counts[rows, columns, v], best)
            out = numpy.where(raised[:, :, None], image[y, x], out)
    return out


def planes(path):
    a = numpy.asarray(PIL.Image.open(path)).astype(numpy.int64)
    return a if a.ndim == 3 else a[:, :, None]


def main():
    if sys.argv[1] == "crystallize":
        image, got = planes(sys.argv[2]), planes(sys.argv[3])
        size, saturation = int(sys.argv[4]), float(sys.argv[5])
        model = crystallize(image, size, saturation, int(sys.argv[6]), int(sys.argv[7]))
        difference = numpy.abs(model - got)
        print(f"{int((difference != 0).sum())} samples differ, largest difference {int(difference.max())}")
    elif sys.argv[1] == "oil":
        image, got = planes(sys.argv[2]), planes(sys.argv[3])
        difference = numpy.abs(oil(image, int(sys.argv[4])) - got)
        print(f"{int((difference != 0).sum())} samples differ, largest difference {int(difference.max())}")
    elif sys.argv[1] == "same":
        a, b = planes(sys.argv[2]), planes(sys.argv[3])
        print(f"{(a == b).all(axis=2).mean():.3f} of the pixels equal")
    else:
        sys.exit(f"unknown check {sys.argv[1]}")


if __name__ == "__main__":
    main()
