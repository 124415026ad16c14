#!/usr/bin/python3
"""Writes the document of the PDF link test.

usage: pdf_links_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/pages.json  five pages named Cover, Two, Three, Four and Five, 612
                      x 800; page 2 holds three rectangles (top, left,
                      bottom, right: 100 50 120 150; 200 50 260 150; 300 50
                      340 150), page 3 a group of two (100 50 120 150; 200 300
                      260 400), page 5 one (100 50 120 150)
"""
import copy
import json
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
doc = gf.document([], size=(800.0, 612.0))


def box(top, left, bottom, right):
    r = gf.rect(top, left, 0, bottom - top, right - left, pen=False)
    r["bounds"] = list(r["frame"])
    return r


page = doc["pages"][0]
pages = []
for number, name in enumerate(["Cover", "Two", "Three", "Four", "Five"], 1):
    p = copy.deepcopy(page)
    p["name"] = name
    p["layers"][0]["objects"] = []
    pages.append(p)
pages[1]["layers"][0]["objects"] = [box(100, 50, 120, 150), box(200, 50, 260, 150), box(300, 50, 340, 150)]
pages[2]["layers"][0]["objects"] = [{"kind": 99, "name": "group", "bounds": [100.0, 50.0, 260.0, 400.0],
                                     "frame": [100.0, 50.0, 260.0, 400.0],
                                     "members": [box(100, 50, 120, 150), box(200, 300, 260, 400)]}]
pages[4]["layers"][0]["objects"] = [box(100, 50, 120, 150)]
doc["pages"] = pages
json.dump(doc, open(f"{out}/pages.json", "w"), indent=1)
