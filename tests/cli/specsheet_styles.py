#!/usr/bin/python3
"""Reads a document file's object styles and the objects of its first
layer, independently of the host: the "objectStyles" block is base64 of
little-endian words (count; per style a length byte, the name, then pen
ink, fill ink, stroke, attributes, deleted), inks and stroke as places in
the file's tables from 1.

usage: specsheet_styles.py DOC
prints one line per style: style NAME attributes=A fill=INK pen=INK width=W deleted=D
and one per object:       object I fill=INK width=W style=REF bits=B
"""
import base64
import json
import struct
import sys


def ink_name(doc, place):
    return doc["inks"][place - 1]["name"] if place else "-"


def width(doc, place):
    return "%g" % doc["strokes"][place - 1]["width"] if place else "-"


def main():
    doc = json.load(open(sys.argv[1]))
    block = base64.b64decode(doc.get("objectStyles", ""), validate=True)
    if block:
        (count,), at = struct.unpack_from("<I", block), 4
        for _ in range(count):
            length = block[at]
            name = block[at + 1:at + 1 + length].decode()
            at += 1 + length
            pen, fill, stroke, attributes, deleted = struct.unpack_from("<5I", block, at)
            at += 20
            print("style %s attributes=%d fill=%s pen=%s width=%s deleted=%d" %
                  (name, attributes, ink_name(doc, fill), ink_name(doc, pen), width(doc, stroke), deleted))
        if at != len(block):
            sys.exit("bytes after the last style")
    objects = doc["pages"][0]["layers"][0]["objects"]
    for i, o in enumerate(objects):
        fill = o.get("fill")
        stroke = o.get("stroke")
        fields = o.get("fields", {})
        print("object %d fill=%s width=%s style=%s bits=%s" %
              (i, doc["inks"][fill]["name"] if fill is not None else "-",
               "%g" % doc["strokes"][stroke]["width"] if stroke is not None else "-",
               fields.get("2097152", 0), fields.get("4194304", 0)))


main()
