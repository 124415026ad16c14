"""Writes a host document for the envelope tests: a red square 100 points wide
at (100, 100), and a square whose header flag 0x2000 marks it as one that
draws itself, which the Envelope command refuses.
usage: shapes_doc.py OUT.json"""
import base64
import json
import struct
import sys


def rect(top, left, size, flags=None):
    r = [float(top), float(left), float(top + size), float(left + size)]
    obj = {"kind": 4, "frame": r, "bounds": r, "fill": 0, "pen": 0}
    if flags:
        obj["flags"] = flags
    return obj


def envelope_tag(obj):
    return [t for t in obj.get("tagged", []) if t["tag"] == "Efct"][0]


def read_record(obj):
    """style, rows, columns, frame, base points, shape points ((v, h) in points)."""
    import numpy as np
    data = base64.b64decode(envelope_tag(obj)["data"])
    style, n1, n2, rows, columns = struct.unpack_from("<5i", data, 4)
    frame = np.array(struct.unpack_from("<4i", data, 24)) / 65536.0
    base = np.array(struct.unpack_from("<%di" % (2 * n1), data, 4 + 52 + 8)).reshape(-1, 2) / 65536.0
    shape = np.array(struct.unpack_from("<%di" % (2 * n2), data, 4 + 52 + 8 + 8 * n1 + 8)).reshape(-1, 2) / 65536.0
    return style, rows, columns, frame, base, shape


def objects(doc):
    return json.load(open(doc))["pages"][0]["layers"][0]["objects"]


def document(objects):
    white = {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}
    red = {"components": [56540, 10280, 10280, 0], "model": "rgb ", "tint": 65535}
    layer = {"grayed": False, "hasColor": False, "locked": False, "name": "Shapes", "notEditable": False,
             "notExportable": False, "printable": True, "protected": False, "restricted": False, "shared": False,
             "special": False, "visible": True, "whiteFill": False, "objects": objects}
    return {"format": "lumaro-document", "version": 1,
            "document": {"kind": "illustration", "pageSize": [612.0, 792.0], "units": "points",
                         "margins": [36.0, 36.0, 36.0, 36.0], "facingPages": 0, "layout": "pages",
                         "animation": 0, "currentLayer": 0, "currentPage": 0, "color": white},
            "inks": [{"color": red, "name": "Red", "type": "solid"}], "strokes": [],
            "pages": [{"master": 0, "name": "Shapes", "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                       "layers": [layer]}]}


if __name__ == "__main__":
    with open(sys.argv[1], "w") as out:
        json.dump(document([rect(100, 100, 100), rect(300, 300, 50, [8192])]), out, indent=1)
