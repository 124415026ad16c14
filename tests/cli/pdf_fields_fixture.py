#!/usr/bin/python3
"""Writes the document of the PDF text field test.

usage: pdf_fields_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/fields.json  one 612 x 800 page of text objects that are form
                       fields (top, left, bottom, right; text; size; alignment):
                       "name" 100 50 130 250 "Ada Lovelace" 12 right, named;
                       "pin" 150 50 160 250 "****" 12 left (lower than a line);
                       "notes" 200 50 300 250 "Dear Ada" 12 centred;
                       "blank" 320 50 340 250 "   " 12 left;
                       "town" 360 50 380 250 "Zürich" 12 left;
                       "" 400 50 420 250 "tab\tbed" 12 left, unnamed;
                       and the ordinary text "Plain words" 500 50 520 300
"""
import copy
import json
import sys

import gradient_fixture as gf

out, gf.SAMPLE = sys.argv[1], sys.argv[2]
sample = json.load(open(gf.SAMPLE))
title = next(o for p in sample["pages"] for o in p["layers"][0]["objects"] if o["kind"] == 2)
doc = gf.document([], size=(800.0, 612.0))


def text(name, top, left, bottom, right, chars, alignment, field=True):
    t = copy.deepcopy(title)
    t["name"] = name
    t["frame"] = [top, left, bottom, right]
    t["bounds"] = [top, left, bottom, right]
    c = t["content"]
    c["chars"] = chars
    c["formats"] = [{"alignment": alignment}]
    c["styles"][0]["size"] = 12.0
    c["styles"][0]["style"] = 0
    c["styles"][0]["ink"]["components"] = [0, 0, 65535, 0]
    if field:
        c["flags"] = 0x8000
    if not name:
        del t["name"]
    return t


doc["pages"][0]["layers"][0]["objects"] = [
    text("name", 100, 50, 130, 250, "Ada Lovelace", -1),
    text("pin", 150, 50, 160, 250, "****", 0),
    text("notes", 200, 50, 300, 250, "Dear Ada", 1),
    text("blank", 320, 50, 340, 250, "   ", 0),
    text("town", 360, 50, 380, 250, "Z\u00fcrich", 0),
    text("", 400, 50, 420, 250, "tab\tbed", 0),
    text("plain", 500, 50, 520, 300, "Plain words", 0, field=False),
]
json.dump(doc, open(f"{out}/fields.json", "w"), indent=1)
