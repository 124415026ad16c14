#!/usr/bin/python3
"""Writes the curve-math fixtures from SciPy and numpy alone:
data/spline_cases.txt, one three-point curve a line (x0 y0 x1 y1 x2 y2, then
its 256 table entries, an entry followed by "~" where SciPy's value lies
within 1e-9 of a half), and data/whittaker_cases.txt (m, lambda, then m
weights, m data and m results of solving (W + lambda D'D) z = W y)."""
import os
import numpy
from scipy.interpolate import CubicSpline

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
random = numpy.random.default_rng(17)

with open(os.path.join(here, "spline_cases.txt"), "w") as out:
    for _ in range(50):
        xs = sorted(random.choice(256, 3, replace=False).tolist())
        ys = random.integers(0, 256, 3).tolist()
        spline = CubicSpline(xs, ys, bc_type="natural")
        entries = []
        for i in range(256):
            if i <= xs[0]:
                entries.append(str(ys[0]))
            elif i >= xs[2]:
                entries.append(str(ys[2]))
            else:
                v = float(spline(i))
                t = int(min(max(numpy.trunc(v + 0.5), 0), 255))
                near_half = abs((v - numpy.floor(v)) - 0.5) < 1e-9
                entries.append(f"{t}~" if near_half else str(t))
        points = " ".join(f"{x} {y}" for x, y in zip(xs, ys))
        out.write(points + " " + " ".join(entries) + "\n")

with open(os.path.join(here, "whittaker_cases.txt"), "w") as out:
    for m, lam in ((12, 0.1), (40, 0.5), (256, 0.1), (361, 0.00001)):
        w = (random.random(m) < 0.3).astype(float)
        w[0] = w[-1] = 1.0
        y = random.uniform(-100, 255, m)
        d = numpy.diff(numpy.eye(m), 2, axis=0)
        z = numpy.linalg.solve(numpy.diag(w) + lam * d.T @ d, w * y)
        values = [m, lam] + w.tolist() + y.tolist() + z.tolist()
        out.write(" ".join(repr(float(v)) if i else str(v) for i, v in enumerate(values)) + "\n")
