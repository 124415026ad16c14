#!/usr/bin/python3
"""Writes a stored custom property list from its byte layout alone, with
Python's struct, so that readers and writers are checked against bytes they
did not make. Usage: property_fixture.py OUT [little|big]"""
import struct
import sys

VERSION = 0x05162000
RECORDS = [
    # id, type, owner, shown, label, format, unit, prompt, value
    (1001, 2, b"CsPr", 1, b"Size", b"##* ??*", b"pt", b"How large?", b"12 pt"),
    (1002, 7, b"CsPr", 0, b"Due", b"mm/dd/yyyy", b"", b"", b"03/29/1999"),
    (1003, 1, b"\0\0\0\0", 1, b"Note", b"", b"", b"", b""),
]


def text(order, value):
    return struct.pack(order + "I", len(value) + 1) + value + b"\0"


def record(order, rec):
    ident, kind, owner, shown = rec[:4]
    body = struct.pack(order + "5I", VERSION, ident, kind, struct.unpack(">I", owner)[0], shown)
    for value in rec[4:]:
        body += text(order, value)
    return body


def main():
    order = ">" if len(sys.argv) > 2 and sys.argv[2] == "big" else "<"
    flag = 1 if order == ">" else 0
    out = struct.pack(order + "3I", flag, VERSION, len(RECORDS))
    for rec in RECORDS:
        body = record(order, rec)
        out += struct.pack(order + "I", len(body)) + body
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
