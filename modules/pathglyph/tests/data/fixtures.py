#!/usr/bin/python3
"""Fixtures of the text-on-a-path tests.

  fixtures.py drawing SAMPLE OUT.json
      a one-page document with the sample's title text and a circle
  fixtures.py damage BOUND.json CASE OUT.json
      the bound document with the curve-text record of its 'LmTe' object
      damaged as CASE says (see CASES)
  fixtures.py stored DOC.json
      reads the full stored form of the document's 'LmTe' object on its
      own: the trailer, the point list and the font table
  fixtures.py forms BOUND.json FULL.json BARE.json OLDER.json
      the bound document's record as it stands (the record alone) and with
      a size word before it and the full form's point list after it
  fixtures.py damage-stored FULL.json CASE OUT.json
      the full stored form damaged as CASE says (see STORED_CASES)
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


MARK = 100564
FONT = 136


def curve_objects(d):
    return [o for o in d["pages"][0]["layers"][0]["objects"] if o.get("owner") == "LmTe"]


def read_stored(block):
    """The parts of a full stored form, each checked against the block."""
    size = len(block)
    mark, q, fonts_from, f = struct.unpack_from("<IIII", block, size - 16)
    if mark != MARK:
        raise SystemExit("no trailer mark")
    r = struct.unpack_from("<I", block, 0)[0]
    if 4 + r + q + FONT * f + 16 != size or fonts_from != r + q:
        raise SystemExit("the trailer disagrees with the block")
    record = block[4:4 + r]
    count = struct.unpack_from("<i", block, 4 + r + 4)[0]
    p = q
    if q >= 88 + 8 and struct.unpack_from("<I", block, 4 + r + q - 16)[0] == MARK:
        p = struct.unpack_from("<I", block, 4 + r + q - 12)[0]
        if p != q - 88:
            raise SystemExit("the transform marker disagrees with the trailer")
    if 8 + 8 * count != p:
        raise SystemExit("the point count disagrees with the path data")
    points = [struct.unpack_from("<ii", block, 4 + r + 8 + 8 * i) for i in range(count)]
    names = []
    for i in range(f):
        at = 4 + r + q + FONT * i
        length = block[at + 8]
        names.append(block[at + 9:at + 9 + length].decode("latin-1"))
    chars, styles, offset = counts(record)
    used = [struct.unpack_from("<h", record, HEADER + STYLE * i + 14)[0] for i in range(offset)]
    if any(u < 0 or u >= f for u in used):
        raise SystemExit("a style's font is not in the table")
    return {"record": record, "points": points, "fonts": names, "used": used, "path": p, "transformed": p != q}


def stored_summary(doc):
    block = base64.b64decode(curve_objects(json.load(open(doc)))[0]["plugin"])
    s = read_stored(block)
    print("points", len(s["points"]), "path", s["path"], "transformed", int(s["transformed"]))
    print("fonts", "|".join(n.replace(" ", "_") for n in s["fonts"]), "used", " ".join(str(u) for u in s["used"]))


def with_plugin(d, block):
    o = curve_objects(d)[0]
    o["plugin"] = base64.b64encode(bytes(block)).decode()
    o["pluginSize"] = len(block)
    return d


def forms(bound, full, bare_out, older_out):
    record = base64.b64decode(curve_objects(json.load(open(bound)))[0]["plugin"])
    block = base64.b64decode(curve_objects(json.load(open(full)))[0]["plugin"])
    s = read_stored(block)
    r = struct.unpack_from("<I", block, 0)[0]
    path = block[4 + r:4 + r + s["path"]]
    json.dump(with_plugin(json.load(open(bound)), record), open(bare_out, "w"))
    older = struct.pack("<I", len(record)) + record + path
    json.dump(with_plugin(json.load(open(bound)), older), open(older_out, "w"))


def damage_stored(block, case):
    block = bytearray(block)
    size = len(block)
    r = struct.unpack_from("<I", block, 0)[0]
    mark, q, fonts_from, f = struct.unpack_from("<IIII", block, size - 16)
    if case == "trailer-size":
        struct.pack_into("<I", block, size - 12, q + 8)
    elif case == "font-past-table":
        struct.pack_into("<h", block, 4 + HEADER + 14, f)
    elif case == "points-past-data":
        count = struct.unpack_from("<i", block, 4 + r + 4)[0]
        struct.pack_into("<i", block, 4 + r + 4, count + 1)
    elif case == "marker-size":
        # A transform whose marker names another size than the trailer's.
        p = q
        marker = bytes(72) + struct.pack("<IIII", MARK, p + 8, 0, 0)
        block = block[:4 + r + p] + marker + block[4 + r + p:]
        size = len(block)
        struct.pack_into("<III", block, size - 12, q + 88, r + q + 88, f)
    elif case == "cut":
        block = block[:size - 40]
    else:
        raise SystemExit("unknown case " + case)
    return block


STORED_CASES = ["trailer-size", "font-past-table", "points-past-data", "marker-size", "cut"]


def damage_stored_document(full, case, out):
    d = json.load(open(full))
    block = base64.b64decode(curve_objects(d)[0]["plugin"])
    json.dump(with_plugin(d, damage_stored(block, case)), open(out, "w"))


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
    elif sys.argv[1] == "stored":
        stored_summary(sys.argv[2])
    elif sys.argv[1] == "forms":
        forms(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    elif sys.argv[1] == "damage-stored":
        damage_stored_document(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "stored-cases":
        print(" ".join(STORED_CASES))
