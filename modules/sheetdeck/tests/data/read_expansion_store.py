#!/usr/bin/env python3
"""Reads a stored expansion state on its own and prints it as JSON.

The stream is 32-bit little-endian words: a list is its stamp 0x10261999, its
element count and its elements; a page entry is a stamp, the page state, the
master state, then its object list and its layer list; a layer or object
state is a stamp and a state. Exits 1 on anything else, or on bytes left over.
"""
import json
import struct
import sys

STAMP = 0x10261999


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def word(self):
        if self.at + 4 > len(self.data):
            raise ValueError("stream ends early")
        (value,) = struct.unpack_from("<I", self.data, self.at)
        self.at += 4
        return value

    def stamp(self):
        if self.word() != STAMP:
            raise ValueError(f"bad stamp at byte {self.at - 4}")

    def states(self):
        self.stamp()
        out = []
        for _ in range(self.word()):
            self.stamp()
            out.append(self.word())
        return out

    def store(self):
        self.stamp()
        pages = []
        for _ in range(self.word()):
            self.stamp()
            page, master = self.word(), self.word()
            objects, layers = self.states(), self.states()
            pages.append({"page": page, "master": master, "objects": objects, "layers": layers})
        return pages


def main():
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    reader = Reader(data)
    try:
        pages = reader.store()
    except ValueError as problem:
        print(problem, file=sys.stderr)
        return 1
    if reader.at != len(data):
        print(f"{len(data) - reader.at} bytes left over", file=sys.stderr)
        return 1
    print(json.dumps(pages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
