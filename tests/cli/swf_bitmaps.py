#!/usr/bin/python3
"""Reads the bitmaps of an SWF movie with a tag walker of its own and
compares each with a picture file: DefineBitsLossless pixels (zlib, four
bytes a pixel: 0, red, green, blue) and DefineBitsLossless2 colour-mapped
pixels must be the picture's exactly; a
DefineBitsJPEG2 is decoded by Pillow and compared by PSNR. Also lists the
bitmap-filled shapes with their bounds.

usage: swf_bitmaps.py MOVIE PICTURE
prints per bitmap: lossless WxH differing N | mapped WxH colours C transparent T
differing N | jpeg WxH psnr P; then
shapes: bounds of each shape filled with a bitmap, in twips
"""
import io
import struct
import sys
import zlib

import numpy as np
from PIL import Image


def tags(data):
    # Header: signature, version, length, then the frame rectangle, rate, count.
    assert data[:3] == b"FWS"
    bits = data[8] >> 3
    at = 8 + (5 + 4 * bits + 7) // 8 + 4
    while at + 2 <= len(data):
        word = struct.unpack_from("<H", data, at)[0]
        at += 2
        code, length = word >> 6, word & 0x3F
        if length == 0x3F:
            length = struct.unpack_from("<I", data, at)[0]
            at += 4
        yield code, data[at:at + length]
        at += length
        if code == 0:
            break


def rect(body):
    bits = body[0] >> 3
    value = int.from_bytes(body[: (5 + 4 * bits + 7) // 8], "big")
    total = ((5 + 4 * bits + 7) // 8) * 8
    fields = []
    for i in range(4):
        shift = total - 5 - (i + 1) * bits
        v = (value >> shift) & ((1 << bits) - 1)
        if v >> (bits - 1):
            v -= 1 << bits
        fields.append(v)
    return fields  # xmin, xmax, ymin, ymax


picture = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(np.int32)
shapes = []
for code, body in tags(open(sys.argv[1], "rb").read()):
    if code == 20:
        _, fmt, w, h = struct.unpack_from("<HBHH", body)
        assert fmt == 5, fmt
        argb = np.frombuffer(zlib.decompress(body[7:]), np.uint8).reshape(h, w, 4).astype(np.int32)
        assert (argb[:, :, 0] == 0).all()
        diff = int((argb[:, :, 1:] != picture[:h, :w]).any(axis=2).sum()) if picture.shape[:2] == (h, w) else -1
        print("lossless %dx%d differing %d" % (w, h, diff))
    elif code == 36:
        # DefineBitsLossless2, colour-mapped: the table (red, green, blue,
        # alpha), then rows of whole 32-bit words.
        _, fmt, w, h, last = struct.unpack_from("<HBHHB", body)
        assert fmt == 3, fmt
        data = zlib.decompress(body[8:])
        table = np.frombuffer(data[: 4 * (last + 1)], np.uint8).reshape(-1, 4).astype(np.int32)
        stride = (w + 3) // 4 * 4
        rows = np.frombuffer(data[4 * (last + 1):], np.uint8).reshape(h, stride)[:, :w]
        rgb = table[rows][:, :, :3]
        diff = int((rgb != picture[:h, :w]).any(axis=2).sum()) if picture.shape[:2] == (h, w) else -1
        print("mapped %dx%d colours %d transparent %d differing %d" % (
            w, h, last + 1, int((table[:, 3] == 0).sum()), diff))
    elif code == 21:
        jpeg = body[2:]
        # Movies may open the JPEG data with an end marker before its start.
        if jpeg[:4] == b"\xff\xd9\xff\xd8":
            jpeg = jpeg[4:]
        image = np.asarray(Image.open(io.BytesIO(jpeg)).convert("RGB")).astype(np.float64)
        h, w = image.shape[:2]
        mse = ((image - picture) ** 2).mean() if picture.shape[:2] == (h, w) else float("nan")
        psnr = 99.0 if mse == 0 else 10 * np.log10(255.0 ** 2 / mse)
        print("jpeg %dx%d psnr %.1f" % (w, h, psnr))
    elif code == 2:
        # DefineShape: id, bounds, then the fill styles: a bitmap fill is 0x40..0x43.
        bounds = rect(body[2:])
        at = 2 + (5 + 4 * (body[2] >> 3) + 7) // 8
        count = body[at]
        if count and body[at + 1] in (0x40, 0x41, 0x42, 0x43):
            shapes.append("%d,%d-%d,%d" % (bounds[0], bounds[2], bounds[1], bounds[3]))
print("shapes: " + " ".join(shapes))
