#!/usr/bin/python3
"""The sequencer tests' document and what they compare of it, with Python's
json alone.

usage: sequencer_shapes.py make SHADOW_DATA_DIR OUT.json  (a rectangle and an oval)
       sequencer_shapes.py frames DOC.json  (each object's kind and frame, to a hundredth of a point)
"""
import json
import sys


def make(data_dir, out):
    sys.path.insert(0, data_dir)
    from shapes_doc import document

    def shape(kind, top, left, bottom, right):
        r = [float(top), float(left), float(bottom), float(right)]
        return {"kind": kind, "frame": r, "bounds": r, "fill": 0, "pen": 0}

    with open(out, "w") as f:
        json.dump(document([shape(4, 100, 100, 200, 250), shape(6, 300, 320, 420, 420)]), f)


def frames(path):
    for o in json.load(open(path))["pages"][0]["layers"][0]["objects"]:
        print(o["kind"], [round(v, 2) for v in o.get("frame", [])])


if sys.argv[1] == "make":
    make(sys.argv[2], sys.argv[3])
else:
    frames(sys.argv[2])
