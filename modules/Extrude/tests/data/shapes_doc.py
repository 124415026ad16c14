"""Writes a host document of plain shapes for the Extrude command: a red
square 100 points wide at (100, 100), and a second square whose header flag
0x2000 marks it as an object the host leaves alone.
usage: shapes_doc.py OUT.json"""
import json
import sys

from one_page_doc import one_page_document


def rect(top, left, size, flags=None):
    r = [float(top), float(left), float(top + size), float(left + size)]
    obj = {"kind": 4, "frame": r, "bounds": r, "fill": 0, "pen": 0}
    if flags:
        obj["flags"] = flags
    return obj


def document():
    return one_page_document("Shapes", [rect(100, 100, 100), rect(300, 300, 50, [8192])])


if __name__ == "__main__":
    with open(sys.argv[1], "w") as out:
        json.dump(document(), out, indent=1)
