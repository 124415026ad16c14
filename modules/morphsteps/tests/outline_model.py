#!/usr/bin/env python3
"""A NumPy model of a blend step's outline: the two key outlines brought to
one number of cubic segments (the one with fewer split segment by segment
from its end, as the engine walks it; an oval against a corner shape doubled
first and started at the anchor nearest the top left corner of its box,
in parts of its height and width, where a rectangle starts), the second reversed when the two closed outlines run
opposite ways, mixed point by point at t, then a gap under a quarter point
closed and the segments joined.

usage: outline_model.py CASE.json
CASE holds "a" and "b" (the key outlines, [v, h] points in 16.16 units,
four to a segment), "doubleA" / "doubleB" (the oval rule), "t", and
"step" (the engine's step, in the same units).
Prints the largest difference in points; exits 1 when it is 0.001 or more
or the point counts differ."""
import json
import sys

import numpy as np


def split(segment, t):
    p0, p1, p2, p3 = segment
    a, b, c = p0 + (p1 - p0) * t, p1 + (p2 - p1) * t, p2 + (p3 - p2) * t
    d, e = a + (b - a) * t, b + (c - b) * t
    f = d + (e - d) * t
    return np.array([p0, a, d, f]), np.array([f, e, c, p3])


def quotient(a, b):
    """(a << 16) / b rounded half away from zero, as the host divides."""
    n = a * 65536
    q, r = abs(n) // abs(b), abs(n) % abs(b)
    if 2 * r >= abs(b):
        q += 1
    return q if (n < 0) == (b < 0) else -q


def resample(path, m, big_m):
    """Splits the m segments of `path` into big_m the way the engine walks
    them: from the last segment to the first, at 16.16 parameters."""
    segments = [path[4 * s:4 * s + 4] for s in range(m)]
    prev, made, last = 0, False, 65536
    for i in range(1, big_m):
        x = m * quotient(i, big_m)
        g = x >> 16
        if g != prev:
            prev, made = g, False
            continue
        t = (65536 - x) & 0xFFFF
        if made:
            t = quotient(t, last)
        index = m - g - 1
        first, second = split(segments[index], t / 65536)
        segments[index:index + 1] = [first, second]
        last, made = t, True
    return np.concatenate(segments)


def closed(path):
    return np.array_equal(path[0], path[-1])


def winding(path):
    anchors = path[::4]
    v, h = anchors[:, 0], anchors[:, 1]
    area = np.sum(h * np.roll(v, -1) - np.roll(h, -1) * v)
    return np.sign(area)


def main():
    case = json.load(open(sys.argv[1]))
    a = np.array(case["a"], dtype=float) / 65536
    b = np.array(case["b"], dtype=float) / 65536
    for key in ("a", "b"):
        path = a if key == "a" else b
        if case.get("double" + key.upper()):
            n = len(path) // 4
            path = resample(path, n, 2 * n)
            if closed(path):
                low, high = path.min(axis=0), path.max(axis=0)
                near = ((path[::4] - low) / np.maximum(high - low, 1 / 65536)).sum(axis=1)
                path = np.roll(path, -4 * int(np.argmin(near)), axis=0)
        if key == "a":
            a = path
        else:
            b = path
    sa, sb = len(a) // 4, len(b) // 4
    if sa < sb:
        a = resample(a, sa, sb)
    elif sb < sa:
        b = resample(b, sb, sa)
    if closed(b) and winding(a) * winding(b) < 0:
        b = b[::-1]
    t = case["t"]
    step = a + (b - a) * t
    if np.all(np.abs(step[-1] - step[0]) < 0.25):
        step[-1] = step[0]
    step[4::4] = step[3:-1:4][: len(step[4::4])]
    engine = np.array(case["step"], dtype=float) / 65536
    if engine.shape != step.shape:
        print(f"the engine's step has {len(engine)} points, the model's {len(step)}")
        sys.exit(1)
    worst = float(np.max(np.abs(engine - step)))
    print(f"{worst:.6f}")
    sys.exit(0 if worst < 0.001 else 1)


main()
