"""Measures the shadow in a rendered page: the box of its dark pixels and how
wide its soft edge is along a row of the strip below the square.
Prints "top left bottom right edge" in pixels.
usage: shadow_pixels.py IMAGE.png"""
import struct
import sys
import zlib

import numpy as np


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    assert depth == 8 and colour in (0, 2, 6), "unsupported PNG"
    step = {0: 1, 2: 3, 6: 4}[colour]
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8).reshape(height, width * step + 1)
    out = np.zeros((height, width * step), dtype=np.int32)
    prev = np.zeros(width * step, dtype=np.int32)
    for y in range(height):
        kind, line = raw[y, 0], raw[y, 1:].astype(np.int32)
        if kind == 0:
            row = line
        elif kind == 2:
            row = (line + prev) & 255
        else:
            row = np.zeros_like(line)
            for i in range(width * step):
                a = row[i - step] if i >= step else 0
                b, c = prev[i], prev[i - step] if i >= step else 0
                if kind == 1:
                    pred = a
                elif kind == 3:
                    pred = (a + b) // 2
                else:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    pred = a if pa <= pb and pa <= pc else b if pb <= pc else c
                row[i] = (line[i] + pred) & 255
        out[y], prev = row, row
    return out.reshape(height, width, step)[:, :, :3]


def main():
    pixels = read_png(sys.argv[1])
    grey = pixels.mean(axis=2)
    dark = np.argwhere(grey < 60)
    (top, left), (bottom, right) = dark.min(axis=0), dark.max(axis=0)
    # A row through the strip of shadow below the square: its grey pixels
    # (not the square's red) are the shadow's soft edge.
    row = pixels[bottom - 4]
    neutral = (np.abs(row[:, 0] - row[:, 1]) < 12) & (np.abs(row[:, 1] - row[:, 2]) < 12)
    middle = grey[bottom - 4]
    edge = int(np.count_nonzero(neutral & (middle > 30) & (middle < 225)))
    print(top, left, bottom + 1, right + 1, edge)


if __name__ == "__main__":
    main()
