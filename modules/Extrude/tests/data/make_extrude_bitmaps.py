#!/usr/bin/python3
"""Draws the extrude palette's pictures and writes them as C++ byte arrays of
24-bit bottom-up device-independent bitmaps, one kExtrudeBitmap<id> array
each, and the LUMARO_EXTRUDE_BITMAPS table of blob resources:

  109   the toolbar: six turns (x, y, z, each way), a cube, a sphere, a lamp
  1100  eight cubes turned as the parallel presets turn them
  1200  six spheres turned as the revolution presets turn them
  1300  nine lamps in a three by three grid, then nine cubes lit from there

  make_extrude_bitmaps.py OUT.inc
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools"))
import resource_pictures  # noqa: E402

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
DARK = (64, 64, 64)
WHITE = (255, 255, 255)
BLUE = (40, 90, 200)
YELLOW = (250, 220, 60)

PARALLEL = [(12, 12, 1), (12, -12, -1), (-12, -12, 1), (-12, 12, -1), (-30, 30, 0), (-30, -30, 0), (30, 30, 0),
            (30, -30, 0)]
REVOLUTION = [(10, 0, 0), (0, -30, 90), (45, 0, 45), (-45, 0, -45), (-90, 30, -30), (-90, -30, 30)]


class Picture(resource_pictures.Picture):
    def __init__(self, width, height):
        super().__init__(width, height, FACE)

    def polygon(self, points, colour):
        """Fills a convex polygon by testing pixel centres."""
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
            for x in range(self.width):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def paste(self, other, left):
        for y in range(other.height):
            for x in range(other.width):
                self.put(left + x, y, other.pixels[y][x])


def inside(points, x, y):
    sign = 0
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
        cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax)
        if cross != 0:
            if sign == 0:
                sign = 1 if cross > 0 else -1
            elif (cross > 0) != (sign > 0):
                return False
    return True


def rotation(ax, ay, az):
    """Turns about x, then y, then z (degrees), as column vectors."""
    def rx(a):
        c, s = math.cos(a), math.sin(a)
        return [[1, 0, 0], [0, c, -s], [0, s, c]]

    def ry(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

    def rz(a):
        c, s = math.cos(a), math.sin(a)
        return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

    def mul(a, b):
        return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

    return mul(rz(math.radians(az)), mul(ry(math.radians(ay)), rx(math.radians(ax))))


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def shade(base, amount):
    return tuple(int(max(0, min(255, c * amount))) for c in base)


def cube(size, turn, light=(0.0, 0.0, 1.0), colour=BLUE):
    """A cube seen along -z, its faces toward the eye lit by `light`."""
    p = Picture(size, size)
    m = rotation(*turn)
    half = size * 0.27
    faces = [((0, 0, 1), [(-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]),
             ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
             ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
             ((-1, 0, 0), [(-1, -1, -1), (-1, -1, 1), (-1, 1, 1), (-1, 1, -1)]),
             ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
             ((0, -1, 0), [(-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)])]
    norm = math.sqrt(sum(c * c for c in light)) or 1.0
    for normal, corners in faces:
        n = apply(m, normal)
        if n[2] <= 0:
            continue
        lit = 0.35 + 0.65 * max(0.0, sum(a * b / norm for a, b in zip(n, light)))
        points = []
        for c in corners:
            q = apply(m, c)
            points.append((size / 2 + q[0] * half, size / 2 - q[1] * half))
        p.polygon(points, shade(colour, lit))
        for i in range(4):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % 4]
            p.line(x0, y0, x1, y1, DARK)
    return p


def sphere(size, turn):
    """A shaded ball with its equator drawn as the turn leaves it."""
    p = Picture(size, size)
    r = size * 0.42
    c = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - c) / r, (c - y - 0.5) / r
            if dx * dx + dy * dy <= 1:
                dz = math.sqrt(1 - dx * dx - dy * dy)
                p.put(x, y, shade(BLUE, 0.35 + 0.65 * max(0.0, -0.4 * dx + 0.4 * dy + 0.8 * dz)))
    m = rotation(*turn)
    for i in range(90):
        a = 2 * math.pi * i / 90
        q = apply(m, (math.cos(a), 0, math.sin(a)))
        if q[2] >= 0:
            p.put(int(c + q[0] * r), int(c - q[1] * r), WHITE)
    return p


def lamp(size, index):
    """A frame with the bulb at the lamp's place in it."""
    p = Picture(size, size)
    lo, hi = 3, size - 4
    p.line(lo, lo, hi, lo, DARK)
    p.line(hi, lo, hi, hi, DARK)
    p.line(hi, hi, lo, hi, DARK)
    p.line(lo, hi, lo, lo, DARK)
    bx = lo + (hi - lo) * 0.5 * (index % 3)
    by = lo + (hi - lo) * 0.5 * (index // 3)
    for y in range(size):
        for x in range(size):
            if (x - bx) ** 2 + (y - by) ** 2 <= 9:
                p.put(x, y, YELLOW)
            elif (x - bx) ** 2 + (y - by) ** 2 <= 16:
                p.put(x, y, BLACK)
    return p


def turn_arrow(size, axis, positive):
    """The axis's letter under a curved arrow that points the turn's way."""
    p = Picture(size, size)
    letters = {0: [(4, 8, 11, 15), (11, 8, 4, 15)], 1: [(4, 8, 7, 11), (10, 8, 7, 11), (7, 11, 7, 15)],
               2: [(4, 8, 11, 8), (11, 8, 4, 15), (4, 15, 11, 15)]}
    for x0, y0, x1, y1 in letters[axis]:
        p.line(x0, y0, x1, y1, BLACK)
    for i in range(13):
        a = math.pi * (0.15 + 0.7 * i / 12)
        p.put(int(8 + 6 * math.cos(a)), int(6 - 4 * math.sin(a)), BLUE)
    tip = (13, 5) if positive else (2, 5)
    p.line(tip[0], tip[1] - 2, tip[0], tip[1] + 1, BLUE)
    p.line(tip[0] + (-2 if positive else 2), tip[1], tip[0], tip[1], BLUE)
    return p


def strip(images):
    width = sum(i.width for i in images)
    out = Picture(width, images[0].height)
    left = 0
    for image in images:
        out.paste(image, left)
        left += image.width
    return out


def pictures():
    toolbar = [turn_arrow(16, axis, positive) for axis in range(3) for positive in (True, False)]
    toolbar += [cube(16, (-30, -30, 0)), sphere(16, (10, 0, 0)), lamp(16, 4)]
    lights = [(0.5 * (i % 3) - 0.5, 0.5 - 0.5 * (i // 3), 1.0) for i in range(9)]
    return {
        109: strip(toolbar),
        1100: strip([cube(23, turn) for turn in PARALLEL]),
        1200: strip([sphere(29, turn) for turn in REVOLUTION]),
        1300: strip([lamp(24, i) for i in range(9)] + [cube(24, (-30, -30, 0), light) for light in lights]),
    }


def main():
    resource_pictures.write_blob_include(sys.argv[1], "make_extrude_bitmaps.py", "kExtrudeBitmap",
                                         "LUMARO_EXTRUDE_BITMAPS", pictures())


main()
