#!/usr/bin/python3
"""Prints each object's comments as a host document file keeps them, one
line each: "INDEX REVIEWER | TEXT" for the objects of the first layer of
the first page, then "end". A comment list is the object's tagged block
'TEXT' of kind 5: a 48-byte header whose first word counts the comments,
then per comment a 52-byte header (reviewer text length, comment length,
size of what follows) with the two texts after it.

usage: object_comments.py DOC.json
"""
import base64
import json
import struct
import sys

objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
for n, o in enumerate(objects):
    for block in o.get("tagged", []):
        if block["tag"] != "TEXT" or block["kind"] != 5:
            continue
        data = base64.b64decode(block["data"])
        count, at = struct.unpack_from("<I", data, 0)[0], 48
        for _ in range(count):
            reviewer, comment, size = struct.unpack_from("<III", data, at)
            at += 52
            texts = data[at:at + reviewer + comment].split(b"\0")
            print(n, texts[0].decode(), "|", texts[1].decode())
            at += reviewer + comment + size
print("end")
