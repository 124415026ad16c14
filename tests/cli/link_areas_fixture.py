#!/usr/bin/python3
"""Writes the document of the link-area road test.

usage: link_areas_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/areas.json  one page, 800 x 612: an unlinked background rectangle
                      (top, left, bottom, right: 40 40 300 420), a rectangle
                      A (80 60 200 220) and over it an oval B (140 160 260
                      340), both to be linked; below them two texts clear of
                      everything, one in DejaVu Sans, one in Nimbus Sans
"""
import json
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]


def shape(kind, top, left, bottom, right, fill):
    r = gf.rect(top, left, fill, bottom - top, right - left, pen=False)
    r["kind"] = kind
    r["bounds"] = list(r["frame"])
    return r


def text(top, chars, font):
    frame = [top, 60.0, top + 40.0, 400.0]
    return {"kind": 2, "bounds": frame, "frame": frame, "flags": [],
            "content": {"chars": chars, "runs": [{"first": 0, "style": 0}],
                        "styles": [{"font": font, "size": 14.0, "style": 0}]}}


doc = gf.document([], size=(800.0, 612.0))
doc["pages"][0]["layers"][0]["objects"] = [
    shape(4, 40, 40, 300, 420, 0), shape(4, 80, 60, 200, 220, 0), shape(6, 140, 160, 260, 340, 0),
    text(400.0, "Plain words in DejaVu", "DejaVu Sans"), text(500.0, "Words in Nimbus", "Nimbus Sans")]
json.dump(doc, open(f"{out}/areas.json", "w"), indent=1)
