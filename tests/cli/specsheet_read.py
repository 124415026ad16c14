#!/usr/bin/python3
"""Reads the objects of a host document file as the Object Specs road checks
them: one line per object of the first layer, its kind, its frame (top,
left, bottom, right) and, for a rounded rectangle, its corner radii, for a
polygon its points (h v, in order); or, with --check, compares them with
expected lines within 1/65536 point.

usage: specsheet_read.py DOC.json
       specsheet_read.py DOC.json --check 'KIND T L B R [RH RV]' ...
"""
import json
import sys

KINDS = {3: "line", 4: "rectangle", 5: "rounded", 6: "oval", 7: "arc", 9: "polygon"}
TOLERANCE = 1.0 / 65536


def objects(path):
    with open(path) as f:
        doc = json.load(f)
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        kind = KINDS.get(obj["kind"], str(obj["kind"]))
        values = list(obj["frame"])
        if obj["kind"] == 5:
            values += obj.get("cornerRadii", [0, 0])
        if obj["kind"] == 9:
            values += [c for point in obj["points"] for c in point]
        yield kind, values


def main():
    found = list(objects(sys.argv[1]))
    if len(sys.argv) < 3 or sys.argv[2] != "--check":
        for kind, values in found:
            print(kind, " ".join("%g" % v for v in values))
        return 0
    wanted = [line.split() for line in sys.argv[3:]]
    if len(wanted) != len(found):
        print("%d objects, wanted %d" % (len(found), len(wanted)))
        return 1
    for (kind, values), want in zip(found, wanted):
        numbers = [float(v) for v in want[1:]]
        if kind != want[0] or len(numbers) != len(values) or any(
                abs(a - b) > TOLERANCE for a, b in zip(values, numbers)):
            print("found %s %s, wanted %s" % (kind, values, " ".join(want)))
            return 1
    return 0


sys.exit(main())
