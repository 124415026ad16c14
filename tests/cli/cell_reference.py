"""The cell filters' oracle: Crystallize's crystals laid out from the
module's 15-bit generator and drawn by the span rule of the polygon fill;
Stained Glass's grid, its corners moved toward the Sobel edges of each
render call's input and its shrunk panes, call by call over the host's
128-pixel tiles; each compared with the filter's picture.

usage: cell_reference.py crystallize IN OUT SIZE SATURATION WHITE ANTIALIAS
       cell_reference.py stained IN OUT SIZE BORDER SHAPE ANTIALIAS FROMIMAGE BRIGHTNESS SEED [R G B]
       (SEED "-": the one a run without the dialog draws from SIZE and BORDER;
       a dialog's run keeps the seed of the settings it started with)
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


def fill(out, corners, colour, f, direction, inverse, clip=None):
    """Coverage of f x f samples, weighed across the first edge, blended into
    out (inside the half-open rectangle clip when given)."""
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
        if clip is not None and not (clip[0] <= py < clip[2] and clip[1] <= px < clip[3]):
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


def cell_grid(height, width, size, hexagonal):
    """The grid's points in storage order, each [x, y, moved]."""
    cell = max(size, 1.0)
    h = cell / 2
    s = h / math.sqrt(3.0)
    step = 6.0 * s if hexagonal else cell
    rows = int((height + cell - 1) / cell + 2.0)
    columns = int((width + step - 1) / step + 2.0)
    x0, y0 = (-step, -h) if hexagonal else (-cell / 2, -cell / 2)
    points = []
    for r in range(rows):
        y = y0 + r * cell
        for c in range(columns):
            x = x0 + c * step
            if hexagonal:
                points += [[x, y, 0], [x + s, y - h, 0], [x + 3 * s, y - h, 0], [x + 4 * s, y, 0]]
            else:
                points.append([x, y, 0])
    return points, rows, columns


def grid_tiles(points, rows, columns, hexagonal):
    """Each tile's points (lists into the grid), in drawing order."""
    per = 4 if hexagonal else 1

    def at(r, c, k=0):
        return points[(r * columns + c) * per + k]

    for r in range(rows - 1):
        for c in range(columns - 1):
            if not hexagonal:
                yield [at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)]
                continue
            yield [at(r, c, 0), at(r, c, 1), at(r, c, 2), at(r, c, 3), at(r + 1, c, 2), at(r + 1, c, 1)]
            yield [at(r + 1, c, 2), at(r, c, 3), at(r, c + 1, 0), at(r + 1, c + 1, 1), at(r + 1, c + 1, 0),
                   at(r + 1, c, 3)]


def grow(rect, bounds, n):
    top, left, bottom, right = rect
    return (max(top - n, bounds[0]), max(left - n, bounds[1]), min(bottom + n + 1, bounds[2]),
            min(right + n + 1, bounds[3]))


def bounds_meet(area, corners):
    xs, ys = [p[0] for p in corners], [p[1] for p in corners]
    top, left, bottom, right = int(min(ys)), int(min(xs)), int(max(ys)), int(max(xs))
    return max(area[1], left) < min(area[3], right + 1) and max(area[0], top) < min(area[2], bottom + 1)


def edge_strength(image):
    """25 on the border; inside trunc(sqrt(X g + Y g)), X and Y the Sobel sums >> 2 held to 0..255."""
    if image.shape[2] >= 3:
        r, g, b = (image[:, :, q].astype(numpy.float64) for q in range(3))
        grey = numpy.floor(numpy.clip(0.299 * r + 0.587 * g + 0.114 * b, 0, 255) + 0.5).astype(numpy.int64)
    else:
        grey = image[:, :, 0].astype(numpy.int64)
    h, w = grey.shape
    strength = numpy.full((h, w), 25, dtype=numpy.int64)
    if h < 3 or w < 3:
        return strength
    a = lambda dr, dc: grey[1 + dr:h - 1 + dr, 1 + dc:w - 1 + dc]
    sx = a(-1, -1) - a(-1, 1) + 2 * a(0, -1) - 2 * a(0, 1) + a(1, -1) - a(1, 1)
    sy = a(-1, -1) + 2 * a(-1, 0) + a(-1, 1) - a(1, -1) - 2 * a(1, 0) - a(1, 1)
    gx, gy = numpy.clip(sx >> 2, 0, 255), numpy.clip(sy >> 2, 0, 255)
    g = a(0, 0)
    strength[1:h - 1, 1:w - 1] = numpy.clip(numpy.trunc(numpy.sqrt(gx * g + gy * g)), 0, 255)
    return strength


def stained(image, size, border, hexagonal, antialias, from_image, brightness, seed, foreground):
    height, width = image.shape[:2]
    points, rows, columns = cell_grid(height, width, size, hexagonal)
    g = Generator(int(size * 1000.0 + border * 10.0) if seed is None else seed)
    reach = float(int(size) // (6 if hexagonal else 4))
    k = max(0.0, 1.0 - border / size)
    f = 4 if antialias else 1
    out = numpy.zeros(image.shape, dtype=numpy.int64)
    whole = (0, 0, height, width)
    for top in range(0, height, 128):
        for left in range(0, width, 128):
            area = (top, left, min(top + 128, height), min(left + 128, width))
            inside = grow(area, whole, 2 * int(size))
            strength = edge_strength(image[inside[0]:inside[2], inside[1]:inside[3]])
            for p in points:
                x, y = p[0], p[1]
                if p[2] or not (inside[0] <= y <= inside[2] and inside[1] <= x <= inside[3]):
                    continue
                window = grow((int(y), int(x), int(y), int(x)), inside, int(reach))
                nx = math.trunc(g.real(-reach, reach)) + x - inside[1]
                ny = math.trunc(g.real(-reach, reach)) + y - inside[0]
                if window[0] < window[2] and window[1] < window[3]:
                    best = strength[window[0] - inside[0], window[1] - inside[1]]
                    for r in range(window[0] - inside[0], window[2] - inside[0]):
                        for c in range(window[1] - inside[1], window[3] - inside[1]):
                            if strength[r, c] > best:
                                best, nx, ny = strength[r, c], c, r
                p[0], p[1], p[2] = inside[1] + nx, inside[0] + ny, 1
            out[area[0]:area[2], area[1]:area[3]] = 0
            for tile in grid_tiles(points, rows, columns, hexagonal):
                if not bounds_meet(area, tile):
                    continue
                if from_image:
                    g.real(0.0, brightness)
                g.integer(0, 100)
                cx, cy = 0.0, 0.0
                for p in tile:
                    cx += p[0]
                    cy += p[1]
                cx, cy = cx / len(tile), cy / len(tile)
                if from_image:
                    v = min(max(int(cy), inside[0]), inside[2] - 1)
                    h = min(max(int(cx), inside[1]), inside[3] - 1)
                    colour = image[v, h]
                else:
                    colour = foreground
                if k == 0.0:
                    continue  # no glass left: lead only
                shrunk = [(cx + k * (p[0] - cx), cy + k * (p[1] - cy)) for p in tile]
                fill(out, shrunk, colour, f, (0.0, 0.0), 0.0, area)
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
    elif sys.argv[1] == "stained":
        image, got = planes(sys.argv[2]), planes(sys.argv[3])
        size, border = float(sys.argv[4]), float(sys.argv[5])
        hexagonal, antialias, from_image = (int(v) for v in sys.argv[6:9])
        seed = None if sys.argv[10] == "-" else int(sys.argv[10])
        foreground = [int(v) for v in sys.argv[11:14]] or [0, 0, 0]
        model = stained(image, size, border, hexagonal, antialias, from_image, float(sys.argv[9]), seed, foreground)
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
