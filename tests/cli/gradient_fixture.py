#!/usr/bin/python3
"""Writes a document whose objects carry gradient inks ('ObFl'), and a copy
of it whose ink data is big-endian and says so ("byteOrder": "big").

usage: gradient_fixture.py OUT_DIR SAMPLE_JSON
  OUT_DIR/doc.json      little-endian ink data, as the host writes it
  OUT_DIR/doc-big.json  the same inks swapped field by field
  OUT_DIR/bad.json      one ink whose stop count is larger than its data
  OUT_DIR/kinds.json    one object per kind 1-6, plain, with a transparent
                        stop and with a spot stop
  OUT_DIR/page-NAME.json  a 400 x 300 page filled by one gradient, for the
                        pixel comparisons (gradient_reference.py NAME);
                        page-turned.json the elliptical one in a turned object
"""
import base64
import json
import struct
import sys

SAMPLE = None


def colour(r, g, b, flags=0):
    return struct.pack('<I6sH4HI', flags, b'\0' * 6, 65535, r, g, b, 0, 0x72676220)  # 'rgb '


def current(kind, stops, flags=0x20, start=(0x8000, 0x8000), end=(0x4000, 0x8000)):
    """Version 223: 80 bytes of words, the 768-byte table, 60-byte stops."""
    words = [223, 1536, kind, flags, *start, *end, len(stops), 100 << 16, 50 << 16, 0,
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


def rect(top, left, fill, height=100.0, width=150.0, pen=True):
    """A rectangle filled with ink `fill`, outlined in black unless pen is False."""
    r = {"kind": 4, "frame": [top, left, top + height, left + width],
         "bounds": [top - 0.5, left - 0.5, top + height + 0.5, left + width + 0.5],
         "flags": ["closed"], "fill": fill}
    if pen:
        r.update({"pen": 0, "stroke": 0})
    return r


def document(inks, objects=None, size=None):
    # The document, page and layer settings of the bundled sample.
    sample = json.load(open(SAMPLE))
    settings = dict(sample["document"])
    page = {k: v for k, v in sample["pages"][0].items() if k != "layers"}
    if size:
        settings["pageSize"] = [size[1], size[0]]
        page["rect"] = [0.0, 0.0, size[0], size[1]]
    layer = {k: v for k, v in sample["pages"][0]["layers"][0].items() if k != "objects"}
    layer["objects"] = objects or [rect(72.0 + 120.0 * i, 72.0, i + 1) for i in range(len(inks))]
    page["layers"] = [layer]
    return {
        "format": "lumaro-document", "version": 1, "document": settings,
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


SPOT = 0x1000
CLEAR = 0x100


def frac(v):
    return int(round(v * 65536))


# The 400 x 300 pages of the pixel comparisons: kind, flags, start, end, stops.
def pages(red, blue):
    half_clear = [(0, red, ""), (100, colour(0, 0, 0, CLEAR), "")]
    return {
        # Automatic axes: horizontal, and 30 degrees below it.
        "directional": current(2, [(0, red, ""), (100, blue, "")], 0, end=(frac(0.5), frac(1.0))),
        "directional30": current(2, [(0, red, ""), (100, blue, "")], 0, end=(frac(0.75), frac(0.5 + 0.75 ** 0.5 / 2))),
        "elliptical": current(5, [(0, red, ""), (100, blue, "")], 0, (0x8000, 0x8000), (0x8000, 0x8000)),
        "rectangular": current(4, [(0, red, ""), (100, blue, "")], 0, (frac(0.25), frac(0.25)), (frac(0.75), frac(0.75))),
        "radial": current(1, [(0, red, ""), (100, blue, "")], 0, (0x8000, 0x8000), (frac(0.25), frac(0.75))),
        "transparent": current(2, half_clear, 0, end=(frac(0.5), frac(1.0))),
    }


def kinds(red, green, blue):
    """Kinds 1-6, each plain, with a transparent stop, and with a spot stop."""
    inks, objects = [], []
    variants = [
        [(0, red, ""), (100, blue, "")],
        [(0, red, ""), (50, colour(0, 0, 0, CLEAR), "Clear"), (100, green, "")],
        [(0, red, ""), (100, colour(0, 0, 65535, SPOT), "Spot Blue")],
    ]
    for kind in range(1, 7):
        for column, stops in enumerate(variants):
            inks.append(current(kind, stops, 0x20, (frac(0.25), frac(0.25)), (frac(0.75), frac(0.75))))
            objects.append(rect(36.0 + 120.0 * (kind - 1), 36.0 + 190.0 * column, len(inks)))
    return document(inks, objects)


def write_more(out):
    red, green, blue = colour(65535, 0, 0), colour(0, 65535, 0), colour(0, 0, 65535)
    json.dump(kinds(red, green, blue), open(f"{out}/kinds.json", "w"), indent=1)
    for name, ink in pages(red, blue).items():
        json.dump(document([ink], [rect(0.0, 0.0, 1, 300.0, 400.0, pen=False)], (300.0, 400.0)),
                  open(f"{out}/page-{name}.json", "w"), indent=1)
    # The elliptical page's gradient in an upright 300 x 400 object lying off
    # the page, turned a quarter onto it: the same picture as page-elliptical.
    turned = rect(0.0, -1000.0, 1, 400.0, 300.0, pen=False)
    turned["transform"] = [0, -1, 0, 1, 0, 0, 0, -700, 1]
    turned["bounds"] = [-0.5, -0.5, 300.5, 400.5]
    json.dump(document([pages(red, blue)["elliptical"]], [turned], (300.0, 400.0)),
              open(f"{out}/page-turned.json", "w"), indent=1)


if __name__ == "__main__":
    main()
    write_more(sys.argv[1])
