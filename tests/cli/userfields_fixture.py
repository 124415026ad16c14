#!/usr/bin/python3
"""The userfields road's input: a page with three rectangles whose custom
property lists are written with struct from the stored layout (flag word,
version 0x05162000, count, then size-prefixed records of five words and
five length-prefixed texts). The first two share the definition "Size"
(one id) beside a property of their own; the third's list is cut inside
its second record, so it is damaged.

usage: userfields_fixture.py WORK   (writes WORK/props.json)
"""
import base64
import json
import struct
import sys

VERSION = 0x05162000
OWNER = struct.unpack(">I", b"CsPr")[0]
PAGE = [0, 0, 720, 540]


def text(value):
    data = value.encode("latin-1")
    return struct.pack("<I", len(data) + 1) + data + b"\0"


def record(ident, kind, label, fmt="", unit="", prompt="", value=""):
    body = struct.pack("<5I", VERSION, ident, kind, OWNER, 1)
    for part in (label, fmt, unit, prompt, value):
        body += text(part)
    return struct.pack("<I", len(body)) + body


def stored(records):
    return struct.pack("<3I", 0, VERSION, len(records)) + b"".join(records)


def rect(top, name, block):
    box = [top, 100, top + 50, 200]
    return {"kind": 4, "bounds": box, "frame": box, "fill": 0, "name": name,
            "tagged": [{"tag": "#AXP", "kind": 10, "data": base64.b64encode(block).decode()}]}


def main():
    size = lambda value: record(3001, 2, "Size", "##* ??*", "pt", "How large?", value)
    first = stored([size("10"), record(3002, 1, "Note", value="left")])
    second = stored([record(3003, 7, "Due", "mm/dd/yyyy", value="03/29/1999"), size("11")])
    damaged = stored([size("9"), record(3004, 1, "Lost", value="gone")])[:-3]
    layer = {"name": "Layer 1", "special": False, "visible": True, "printable": True, "locked": False,
             "grayed": False, "hasColor": False, "whiteFill": False, "protected": False, "restricted": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [rect(100, "first", first), rect(200, "second", second), rect(300, "broken", damaged)]}
    doc = {
        "format": "lumaro-document", "version": 5,
        "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [540, 720],
                     "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
                     "color": {"model": "rgb ", "components": [65535, 65535, 65535, 0], "tint": 65535}},
        "inks": [{"type": "solid", "name": "Black",
                  "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}}],
        "strokes": [],
        "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": PAGE, "layers": [layer]}],
    }
    with open(sys.argv[1] + "/props.json", "w") as out:
        json.dump(doc, out)


if __name__ == "__main__":
    main()
