#!/usr/bin/python3
"""A page of three rectangles for the recorded Find steps whose inks and
strokes belong to modules: 0 filled with the gradient "Sunrise" and drawn
with a neon stroke, 1 filled black, 2 filled with "Sunrise" and a plain pen.
usage: owner_parameters_fixture.py OUT.json"""
import base64
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gradient_fixture import colour, current  # noqa: E402
from neon_fixture import document, neon_record, owned  # noqa: E402


def rect(left, fill, stroke):
    box = [60.0, left, 160.0, left + 100.0]
    return {"kind": 4, "bounds": box, "frame": box, "fill": fill, "pen": 0, "stroke": stroke, "flags": ["closed"]}


def main():
    stops = [(0, colour(65535, 0, 0), "Red"), (100, colour(0, 0, 65535), "Blue")]
    sunrise = current(2, stops)
    doc = document([rect(20.0, 1, 1), rect(140.0, 0, 0), rect(260.0, 1, 0)], [owned(neon_record(width=12.0))])
    doc["inks"].append({"type": "ObFl", "name": "Sunrise", "data": base64.b64encode(sunrise).decode()})
    json.dump(doc, open(sys.argv[1], "w"))


if __name__ == "__main__":
    main()
