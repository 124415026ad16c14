#!/usr/bin/python3
"""Fixtures of the text-on-a-path tests.

  fixtures.py drawing SAMPLE OUT.json
      a one-page document with the sample's title text and a circle
  fixtures.py damage BOUND.json CASE OUT.json
      the bound document with the curve-text record of its 'LmTe' object
      damaged as CASE says (see CASES)
"""
import base64
import json
import struct
import sys

HEADER = 176
STYLE = 72
CHAR = 60


def drawing(sample, out):
    d = json.load(open(sample))
    title = next(o for p in d["pages"] for l in p["layers"] for o in l["objects"] if o.get("name") == "title")
    circle = {"bounds": [199.5, 155.5, 400.5, 356.5], "flags": ["closed"], "frame": [200.0, 156.0, 400.0, 356.0],
              "kind": 6, "name": "circle", "pen": 1, "stroke": 0}
    page = d["pages"][0]
    page["layers"] = [dict(page["layers"][0], objects=[title, circle])]
    d["pages"] = [page]
    json.dump(d, open(out, "w"), indent=1, sort_keys=True)


def counts(record):
    chars, styles = struct.unpack_from("<hh", record, 96)
    offset = struct.unpack_from("<h", record, 106)[0]
    return chars, styles, offset


def damage(record, case):
    chars, styles, offset = counts(record)
    if case == "characters-past-block":
        struct.pack_into("<h", record, 96, (len(record) - HEADER) // CHAR + 1)
    elif case == "offset-past-block":
        struct.pack_into("<h", record, 106, (len(record) - HEADER) // STYLE + 1)
    elif case == "style-past-count":
        first = HEADER + STYLE * offset
        struct.pack_into("<h", record, first, styles)
    elif case == "version":
        struct.pack_into("<h", record, 2, 10563)
    elif case == "cut-short":
        record = record[:HEADER - 4]
    elif case == "stored-ink":
        struct.pack_into("<i", record, HEADER + 20, -7)
    else:
        raise SystemExit("unknown case " + case)
    return record


CASES = ["characters-past-block", "offset-past-block", "style-past-count", "version", "cut-short", "stored-ink"]


def damage_document(bound, case, out):
    d = json.load(open(bound))
    for o in d["pages"][0]["layers"][0]["objects"]:
        if o.get("owner") == "LmTe":
            record = bytearray(base64.b64decode(o["plugin"]))
            record = damage(record, case)
            o["plugin"] = base64.b64encode(bytes(record)).decode()
            o["pluginSize"] = len(record)
    json.dump(d, open(out, "w"), indent=1, sort_keys=True)


if __name__ == "__main__":
    if sys.argv[1] == "drawing":
        drawing(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "damage":
        damage_document(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "cases":
        print(" ".join(CASES))
