#!/usr/bin/python3
"""Writes a host document with two boxes a smart line can join: A at
(100, 100)-(200, 200) and B at (100, 400)-(200, 500) (top, left, bottom,
right, in points), on the skeleton of the bundled sample; or the boxes
named, each NAME:TOP:LEFT.
usage: two_boxes.py SAMPLE OUT [NAME:TOP:LEFT...]"""
import json
import sys

doc = json.load(open(sys.argv[1]))
layer = doc["pages"][0]["layers"][0]
template = layer["objects"][0]


def box(name, top, left):
    frame = [top, left, top + 100.0, left + 100.0]
    return dict(template, name=name, frame=frame, bounds=frame)


named = [(name, float(top), float(left)) for name, top, left in (arg.split(":") for arg in sys.argv[3:])]
layer["objects"] = [box(*b) for b in named or [("A", 100.0, 100.0), ("B", 100.0, 400.0)]]
json.dump(doc, open(sys.argv[2], "w"), indent=1)
