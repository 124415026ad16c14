"""Prints the colour of PNG pixels, one "X Y R G B" line each, read with
zlib alone (8-bit grey, RGB or RGBA, any row filter).
usage: png_pixels.py IMAGE.png X,Y [X,Y ...]"""
import struct
import sys
import zlib


def rows(path):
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
    raw, stride, out, prev = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = prev[i], prev[i - step] if i >= step else 0
            p = a + b - c
            pred = [0, a, b, (a + b) // 2,
                    a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c) else b if abs(p - b) <= abs(p - c) else c][f]
            line[i] = (line[i] + pred) & 255
        out.append(line)
        prev = line
    return out, step


if __name__ == "__main__":
    image, step = rows(sys.argv[1])
    for xy in sys.argv[2:]:
        x, y = (int(v) for v in xy.split(","))
        px = image[y][x * step:x * step + step]
        rgb = (px[0],) * 3 if step == 1 else tuple(px[:3])
        print(x, y, *rgb)
