"""An independent model of how one extrusion record is painted: it reads the
record (little-endian, field by field), builds each parallel part's solid
in the unit cube, takes it through the model, view and perspective
transforms, decides which facets face the eye, orders them far to near and
projects them to document points. It compares the result with the polygons
a painting recorded (JSON: a list of lists of [h, v]) and exits 1 when they
differ by more than the tolerance.
usage: painter_model.py RECORD.bin PAINTED.json [TOLERANCE]"""
import json
import math
import struct
import sys

import numpy as np


def doubles(b, at, n):
    return np.array(struct.unpack_from("<%dd" % n, b, at))


def view_matrix(rho, theta, phi):
    st, ct = math.sin(math.radians(theta)), math.cos(math.radians(theta))
    sp, cp = math.sin(math.radians(phi)), math.cos(math.radians(phi))
    v = np.array([[-st, -ct * cp, -ct * sp, 0], [ct, -st * cp, -st * sp, 0], [0, sp, -cp, 0], [0, 0, rho, 1]])
    eye = np.array([rho * ct * sp, rho * st * sp, rho * cp])
    return v, eye


def newell(t):
    n = np.zeros(3)
    for i in range(3):
        a, b = t[i], t[(i + 1) % 3]
        n += [(a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]), (a[0] - b[0]) * (a[1] + b[1])]
    length = np.linalg.norm(n)
    return n / length if length else n


def facets(record):
    orientation = doubles(record, 256, 16).reshape(4, 4)
    d, rho, theta, phi = struct.unpack_from("<4i", record, 384)
    centre, size = doubles(record, 456, 2), doubles(record, 496, 3)
    ref, cur = doubles(record, 544, 2), doubles(record, 560, 2)
    first, _, count = struct.unpack_from("<3i", record, 704)
    v, eye = view_matrix(rho, theta, phi)
    out, at = [], first
    while at and len(out) < count:
        offset, scale = doubles(record, at + 40, 3), doubles(record, at + 64, 3)
        kind, surfaces, has_contours, contours = struct.unpack_from("<4i", record, at + 88)
        points = struct.unpack_from("<i", record, at + 144)[0]
        following = struct.unpack_from("<i", record, at + 172)[0]
        assert kind & 1 and not has_contours, "the model covers parallel parts of one contour"
        xy = doubles(record, at + 176, 3 * points).reshape(points, 3)[:, :2]
        model = np.diag([size[0] * scale[0], size[1] * scale[1], size[2], 1.0])
        move = np.identity(4)
        move[3, :3] = [2 * offset[0] * size[0], 2 * offset[1] * size[1], offset[2]]
        model = model @ move @ orientation
        n = points
        local = np.vstack([np.column_stack([xy, -np.ones(n)]), np.column_stack([xy, np.ones(n)])])
        world = (np.column_stack([local, np.ones(2 * n)]) @ model)[:, :3]
        eyes = (np.column_stack([world, np.ones(2 * n)]) @ v)[:, :3]
        screen = d * eyes[:, :2] / eyes[:, 2:3]
        doc = screen * cur / ref + centre
        sides = [[k, n + k, n + k + 1, k + 1] for k in range(1, n)]
        caps = [list(range(1, n + 1)), list(range(2 * n, n, -1))] if surfaces == 3 else []

        def facet(corners):
            w = [world[c - 1] for c in corners]
            m = len(w)
            if m == 4 and np.array_equal(w[1], w[0]):
                t = [w[0], w[2], w[3]]
            elif m == 4 and np.array_equal(w[2], w[1]):
                t = [w[0], w[1], w[3]]
            elif m > 4:
                t = [w[0], w[m // 3], w[(2 * m) // 3]]
            else:
                t = w[:3]
            visible = np.dot(newell(t), eye - w[0]) < 0
            depth = max(p[2] for p in w)
            pts = [doc[c - 1] for c in corners]
            return depth, visible, pts + [pts[0]]

        side = sorted((facet(c) for c in sides), key=lambda f: f[0])
        if caps:
            a, b = sorted((facet(c) for c in caps), key=lambda f: f[0])
            order = [f for f in [a] + side + [b] if f[1]]
        else:
            order = side
        out.append((max(f[0] for f in side), [f[2] for f in order]))
        at = following
    return [p for _, part in sorted(out, key=lambda e: e[0]) for p in part]


if __name__ == "__main__":
    record = open(sys.argv[1], "rb").read()
    painted = json.load(open(sys.argv[2]))
    tolerance = float(sys.argv[3]) if len(sys.argv) > 3 else 0.01
    model = facets(record)
    if len(model) != len(painted):
        sys.exit("%d facets painted, the model paints %d" % (len(painted), len(model)))
    for i, (m, p) in enumerate(zip(model, painted)):
        m, p = np.array(m), np.array(p)
        if m.shape != p.shape or np.max(np.abs(m - p)) > tolerance:
            sys.exit("facet %d differs: model %s, painted %s" % (i, m.tolist(), p.tolist()))
    print("%d facets match" % len(model))
