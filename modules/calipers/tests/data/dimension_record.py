#!/usr/bin/python3
"""An independent writer and reader of dimension records, built from the
record's swap template alone (field widths in record order).

  dimension_record.py doc OUT.json [--big] [--size N] [--kind K] [--patch I=V ...]
      a document with one 'DIMN' object whose record is the golden one, with
      the field at flat template index I set to V
  dimension_record.py read FILE [--big]
      the golden fields of a 420-byte record as JSON
"""
import base64
import json
import struct
import sys

# (type, count) in record order: 9 = 16-bit, 7 = 32-bit, 2 = object, 12 = byte.
TEMPLATE = [(9, 1), (9, 1), (7, 36), (9, 3), (9, 1), (9, 4), (7, 1), (9, 1), (9, 1), (7, 2), (9, 1), (12, 1),
            (12, 1), (2, 1), (9, 9), (9, 1), (7, 2), (9, 1), (12, 20), (9, 1), (7, 2), (9, 1), (9, 1), (7, 2),
            (7, 12), (9, 1), (12, 20), (9, 1), (12, 64), (2, 2), (7, 4)]
CODES = {9: "h", 7: "i", 2: "i", 12: "B"}
FORMAT = "".join("%d%s" % (count, CODES[kind]) for kind, count in TEMPLATE)


def layout(order):
    fmt = order + FORMAT
    assert struct.calcsize(fmt) == 420, struct.calcsize(fmt)
    return fmt


def fixed(value):
    return int(round(value * 65536))


def golden(kind):
    """The values of every field, flat in template order."""
    values = [kind, 0]
    values += [(i + 1) * 0x01000000 for i in range(36)]  # 2.30 fractions
    values += [1, 0, 12]  # font number, style, size
    values += [0] + [0] * 4 + [0] + [0, 0] + [0, 0] + [0] + [0, 0] + [0]  # reserved1, textSpec
    fmt = [1, 0, 0, 1, 1, 1, 0, 2, 1, 0, fixed(0.5), fixed(-0.5), 1]
    suffix = b'\x01"' + b"\0" * 20
    fmt += list(suffix[:20]) + [struct.unpack("<h", suffix[20:22])[0]]
    fmt += [fixed(1), fixed(72), 0, 0, fixed(1), fixed(1)]
    values += fmt
    std = [fixed(100), fixed(100), fixed(0.125), fixed(0.0625), fixed(0.0625), fixed(0.125), fixed(0.25),
           fixed(0.0625), fixed(0.125), fixed(0.25), 0, 0, 1]
    values += std + list(b"ANSI" + b"\0" * 16) + [0]
    values += list(b"\x0bDejaVu Sans" + b"\0" * 52)
    values += [0, 0] + [fixed(10), fixed(20), fixed(110), fixed(220)]
    return values


def pack(kind, big, patches=()):
    values = golden(kind)
    for index, value in patches:
        values[index] = value
    return struct.pack(layout(">" if big else "<"), *values)


def read(data, big):
    v = struct.unpack(layout(">" if big else "<"), data)
    suffix = bytes(v[68:88])
    return {
        "kind": v[0],
        "point0": [v[2], v[3]],
        "font": [v[38], v[39], v[40]],
        "precision": v[62],
        "toleranceUpper": v[65],
        "units": v[67],
        "unitSuffix": suffix[1:1 + suffix[0]].decode("latin-1"),
        "unitScale": v[90],
        "witnessGap": v[98],
        "standardUnits": v[107],
        "standard": bytes(v[108:128]).split(b"\0")[0].decode(),
        "fontName": bytes(v[130:130 + v[129]]).decode(),
        "frame": list(v[195:199]),
    }


def document(record, big):
    doc = {
        "format": "lumaro-document", "version": 1,
        "document": {"animation": 0, "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535},
                     "currentLayer": 0, "currentPage": 0, "facingPages": 0, "kind": "illustration",
                     "layout": "pages", "margins": [36.0, 36.0, 36.0, 36.0], "pageSize": [612.0, 792.0],
                     "units": "points"},
        "inks": [], "strokes": [],
        "pages": [{"master": 0, "name": "Page", "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                   "layers": [{"name": "Dimensions", "grayed": False, "hasColor": False, "locked": False,
                               "notEditable": False, "notExportable": False, "printable": True,
                               "protected": False, "restricted": False, "shared": False, "special": False,
                               "visible": True, "whiteFill": False, "objects": [
                       {"kind": 52, "owner": "DIMN", "frame": [10.0, 20.0, 110.0, 220.0],
                        "bounds": [10.0, 20.0, 110.0, 220.0],
                        "plugin": base64.b64encode(record).decode()}]}]}],
    }
    if big:
        doc["byteOrder"] = "big"
    return doc


def main(argv):
    big = "--big" in argv
    if argv[1] == "doc":
        kind = int(argv[argv.index("--kind") + 1]) if "--kind" in argv else 7
        patches = [tuple(int(x) for x in argv[i + 1].split("=")) for i, a in enumerate(argv) if a == "--patch"]
        record = pack(kind, big, patches)
        if "--size" in argv:
            size = int(argv[argv.index("--size") + 1])
            record = (record + b"\0" * size)[:size]
        with open(argv[2], "w") as out:
            json.dump(document(record, big), out, indent=1)
    elif argv[1] == "read":
        with open(argv[2], "rb") as f:
            print(json.dumps(read(f.read(), big), sort_keys=True))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
