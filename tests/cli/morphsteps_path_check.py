#!/usr/bin/env python3
"""Checks a blend from the command line against a NumPy model.

usage: morphsteps_path_check.py on-path DOC.json SHAPES
  The live group's keys and steps (every member but the curve) have their
  bounds' centres on the curve, evenly by length from its start to its end.
usage: morphsteps_path_check.py points DOC.json A_H A_V B_H B_V
  Every shape's outline starts on the straight line between the two chosen
  start points, evenly: the blend of outlines that start there.
usage: morphsteps_path_check.py pairs DOC.json
  Prints each pair's number of members, and checks that the members of
  every pair stand evenly between its first and its last one."""
import json
import sys

import numpy as np

TOLERANCE = 0.01


def members(doc):
    return doc["pages"][0]["layers"][0]["objects"][0]["members"]


def on_path(doc, shapes):
    group = members(doc)
    curves = [m for m in group if m.get("name") == "curve"]
    if len(curves) != 1:
        sys.exit(f"the group holds {len(curves)} curves")
    p = np.array(curves[0]["points"], dtype=float)
    t = np.linspace(0.0, 1.0, 200001)[:, None]
    curve = (1 - t) ** 3 * p[0] + 3 * (1 - t) ** 2 * t * p[1] + 3 * (1 - t) * t ** 2 * p[2] + t ** 3 * p[3]
    lengths = np.concatenate([[0.0], np.cumsum(np.hypot(*np.diff(curve, axis=0).T))])
    placed = [m for m in group if m.get("name") != "curve"]
    if len(placed) != shapes:
        sys.exit(f"{len(placed)} shapes follow the curve, not {shapes}")
    for i, member in enumerate(placed):
        top, left, bottom, right = member["bounds"]
        centre = np.array([(left + right) / 2, (top + bottom) / 2])
        want = lengths[-1] * i / (shapes - 1)
        k = int(np.searchsorted(lengths, want))
        point = curve[min(k, len(curve) - 1)]
        if np.hypot(*(centre - point)) > TOLERANCE:
            sys.exit(f"shape {i} stands at {centre.tolist()}, the curve's point is {point.tolist()}")
    print(f"{shapes} shapes along {lengths[-1]:.3f} pt")


def points(doc, a, b):
    shapes = members(doc)
    for i, member in enumerate(shapes):
        first = np.array(member["points"][0] if "points" in member else [np.nan, np.nan], dtype=float)
        want = a + (b - a) * i / (len(shapes) - 1)
        if i in (0, len(shapes) - 1):
            continue  # the keys are a rectangle and an oval, with no points of their own
        if not np.all(np.abs(first - want) <= TOLERANCE):
            sys.exit(f"shape {i} starts at {first.tolist()}, not {want.tolist()}")
    print(f"{len(shapes) - 2} steps start between the chosen points")


def pairs(doc):
    group = members(doc)
    centres = [np.array([(m["bounds"][1] + m["bounds"][3]) / 2, (m["bounds"][0] + m["bounds"][2]) / 2])
               for m in group]
    # Attachment members are indices into the document's objects in file order:
    # the group first, then its members.
    runs = [a["members"] for a in doc["attachments"] if "data" in a]
    for run in runs:
        placed = [centres[i - 1] for i in run]
        for k, centre in enumerate(placed):
            want = placed[0] + (placed[-1] - placed[0]) * k / (len(placed) - 1)
            if np.hypot(*(centre - want)) > TOLERANCE:
                sys.exit(f"member {k} of the pair {run} stands at {centre.tolist()}, not {want.tolist()}")
    print(" ".join(str(len(run)) for run in runs))


def main():
    doc = json.load(open(sys.argv[2]))
    if sys.argv[1] == "on-path":
        on_path(doc, int(sys.argv[3]))
    elif sys.argv[1] == "pairs":
        pairs(doc)
    else:
        a = np.array([float(sys.argv[3]), float(sys.argv[4])])
        b = np.array([float(sys.argv[5]), float(sys.argv[6])])
        points(doc, a, b)


main()
