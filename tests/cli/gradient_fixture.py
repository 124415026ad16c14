#!/usr/bin/python3
"""Writes a document whose objects carry gradient inks ('ObFl'), and a copy
of it whose ink data is big-endian and says so ("byteOrder": "big").

usage: gradient_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/doc.json      little-endian ink data, as the host writes it
  OUT_DIR/doc-big.json  the same inks swapped field by field
  OUT_DIR/bad.json      one ink whose stop count is larger than its data
"""
import base64
import json
import struct
import sys

SAMPLE = None


def colour(r, g, b, flags=0):
    return struct.pack('<I6sH4HI', flags, b'\0' * 6, 65535, r, g, b, 0, 0x72676220)  # 'rgb '


def current(kind, stops, flags=0x20):
    """Version 223: 80 bytes of words, the 768-byte table, 60-byte stops."""
    words = [223, 1536, kind, flags, 0x8000, 0x8000, 0x4000, 0x8000, len(stops), 100 << 16, 50 << 16, 0,
             50 << 16, 50 << 16, 25 << 16, 50 << 16, 0, 0, 0, 0]
    data = struct.pack('<20i', *words) + bytes(range(256)) * 3
    for position, col, name in stops:
        data += struct.pack('<i', position) + col + name.encode().ljust(32, b'\0')
    return data


def old(kind, stops):
    """The older layout with its trailing points and 30-byte names."""
    data = struct.pack('<ii10iIHH', len(stops), kind, *([0x4000] * 10), 1, 0x1010, 0)
    for position, col, _ in stops:
        data += struct.pack('<i', position) + col
    data += struct.pack('<4i', 0, 0, 0x10000, 0x10000)
    for _, _, name in stops:
        data += name.encode().ljust(30, b'\0')
    return data


def swap_colour(c):
    flags, lib, tint, *rest = struct.unpack('<I6sH4HI', c)
    return struct.pack('>I6sH4HI', flags, lib, tint, *rest)


def swap_current(d):
    n = struct.unpack_from('<i', d, 32)[0]
    out = struct.pack('>20i', *struct.unpack_from('<20i', d)) + d[80:848]
    for i in range(n):
        s = d[848 + 60 * i:908 + 60 * i]
        out += struct.pack('>i', struct.unpack_from('<i', s)[0]) + swap_colour(s[4:28]) + s[28:]
    return out


def swap_old(d):
    n = struct.unpack_from('<i', d)[0]
    out = struct.pack('>13iH', *struct.unpack_from('<13iH', d)) + d[54:56]
    for i in range(n):
        s = d[56 + 28 * i:84 + 28 * i]
        out += struct.pack('>i', struct.unpack_from('<i', s)[0]) + swap_colour(s[4:28])
    tail = 56 + 28 * n
    if len(d) == 72 + 58 * n:
        out += struct.pack('>4i', *struct.unpack_from('<4i', d, tail)) + d[tail + 16:]
    return out


def document(inks):
    def rect(top, left, fill):
        return {"kind": 4, "frame": [top, left, top + 100.0, left + 150.0],
                "bounds": [top - 0.5, left - 0.5, top + 100.5, left + 150.5],
                "flags": ["closed"], "fill": fill, "pen": 0, "stroke": 0}
    # The document, page and layer settings of the bundled sample.
    sample = json.load(open(SAMPLE))
    page = {k: v for k, v in sample["pages"][0].items() if k != "layers"}
    layer = {k: v for k, v in sample["pages"][0]["layers"][0].items() if k != "objects"}
    layer["objects"] = [rect(72.0 + 120.0 * i, 72.0, i + 1) for i in range(len(inks))]
    page["layers"] = [layer]
    return {
        "format": "lumaro-document", "version": 1, "document": sample["document"],
        "inks": [{"type": "solid", "name": "Black",
                  "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}}] +
                [{"type": "ObFl", "name": "", "data": base64.b64encode(d).decode()} for d in inks],
        "strokes": sample["strokes"][:1],
        "pages": [page],
    }


def main():
    global SAMPLE
    out, SAMPLE = sys.argv[1], sys.argv[2]
    red, green, blue = colour(65535, 0, 0), colour(0, 65535, 0), colour(0, 0, 65535)
    inks = [
        current(1, [(0, red, ""), (100, blue, "")]),
        current(4, [(0, red, "Start"), (40, colour(0, 0, 0, 0x100), "Clear"), (100, green, "End")]),
        old(2, [(0, blue, "One"), (100, red, "Two")]),
    ]
    swapped = [swap_current(inks[0]), swap_current(inks[1]), swap_old(inks[2])]
    json.dump(document(inks), open(f"{out}/doc.json", "w"), indent=1)
    big = document(swapped)
    big["byteOrder"] = "big"
    json.dump(big, open(f"{out}/doc-big.json", "w"), indent=1)
    bad = bytearray(inks[0])
    struct.pack_into('<i', bad, 32, 1000)
    json.dump(document([bytes(bad)]), open(f"{out}/bad.json", "w"), indent=1)


main()
