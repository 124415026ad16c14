#!/usr/bin/env python3
"""Checks objects bound to a path against a NumPy model of the path: each
placed copy is the original shape turned and moved rigidly, its anchor (the
centre of the original's top, middle or bottom edge, carried along) lies on
the path's curve, the anchors follow each other at equal lengths along it,
and with rotation each copy is turned with the path there.

usage: bind_path_check.py DOCUMENT GEOMETRY PATH_NAME COPIES ALIGN ROTATE
ALIGN is tops, centers or bottom; ROTATE is on or off."""
import json
import math
import sys

import numpy as np

document, geometry_file, path_name, copies, align, rotate = sys.argv[1:7]
copies = int(copies)
geometry = json.load(open(geometry_file))
curve = np.array(geometry[path_name], dtype=float)
star = np.array(geometry["star"], dtype=float)
problems = []


def sample(segments, n=20000):
    """Dense points along the cubic Bezier path and their lengths from its start."""
    t = np.linspace(0.0, 1.0, n)[:, None]
    pieces = []
    for s in range(0, len(segments), 4):
        p0, p1, p2, p3 = segments[s:s + 4]
        pieces.append((1 - t) ** 3 * p0 + 3 * (1 - t) ** 2 * t * p1 + 3 * (1 - t) * t ** 2 * p2 + t ** 3 * p3)
    points = np.vstack(pieces)
    lengths = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(points, axis=0).T))])
    return points, lengths


points, lengths = sample(curve)


def nearest(p):
    d = np.hypot(points[:, 0] - p[0], points[:, 1] - p[1])
    i = int(np.argmin(d))
    # The nearest point of the chord on either side, so that the sampling
    # step does not count as a distance.
    best = d[i]
    for j in (i - 1, i + 1):
        if 0 <= j < len(points):
            a, b = points[min(i, j)], points[max(i, j)]
            ab = b - a
            u = np.clip(np.dot(p - a, ab) / max(np.dot(ab, ab), 1e-18), 0, 1)
            best = min(best, float(np.hypot(*(a + u * ab - p))))
    return best, lengths[i], i


def direction_at(i):
    j, k = max(i - 1, 0), min(i + 1, len(points) - 1)
    d = points[k] - points[j]
    return math.atan2(d[1], d[0])


doc = json.load(open(document))
groups = [o for o in doc["pages"][0]["layers"][0]["objects"] if o["kind"] == 99]
if len(groups) != 1:
    sys.exit(f"{len(groups)} groups in the document, not one")
members = groups[0].get("members", [])
if len(members) != copies:
    sys.exit(f"the group holds {len(members)} objects, not {copies}")

top, bottom = star[:, 1].min(), star[:, 1].max()
anchor0 = np.array([(star[:, 0].min() + star[:, 0].max()) / 2,
                    {"tops": top, "centers": (top + bottom) / 2, "bottom": bottom}[align]])
along = []
for k, member in enumerate(members):
    m = np.array(member["points"], dtype=float)
    if m.shape != star.shape:
        problems.append(f"copy {k} has {len(m)} points, not {len(star)}")
        continue
    turn = math.atan2(*(m[4] - m[0])[::-1]) - math.atan2(*(star[4] - star[0])[::-1])
    r = np.array([[math.cos(turn), -math.sin(turn)], [math.sin(turn), math.cos(turn)]])
    moved = (star - star[0]) @ r.T + m[0]
    if np.abs(moved - m).max() > 0.01:
        problems.append(f"copy {k} is not the shape turned and moved: off by {np.abs(moved - m).max():.4f} pt")
    anchor = (anchor0 - star[0]) @ r.T + m[0]
    off, length, index = nearest(anchor)
    if off > 0.01:
        problems.append(f"copy {k}'s anchor {anchor.round(3).tolist()} lies {off:.4f} pt off the path")
    along.append(length)
    # Screen angles: v grows downwards; the copy turns with the path's direction.
    wanted = direction_at(index) if rotate == "on" else 0.0
    slack = 0.002 if rotate == "on" else 1e-6
    if abs(math.remainder(turn - wanted, 2 * math.pi)) > slack:
        problems.append(f"copy {k} is turned by {math.degrees(turn):.2f} degrees, the path runs at "
                        f"{math.degrees(wanted):.2f}")

total = lengths[-1]
if copies > 1 and len(along) == copies:
    gaps = np.diff(along)
    if abs(along[0]) > 0.05 or abs(along[-1] - total) > 0.05 or np.abs(gaps - total / (copies - 1)).max() > 0.05:
        problems.append(f"anchors at {np.round(along, 3).tolist()} along a path of {total:.3f} pt, not evenly spread")

if problems:
    sys.exit("\n".join(problems))
