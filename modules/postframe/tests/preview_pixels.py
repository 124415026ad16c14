#!/usr/bin/env python3
"""Compares the page the host drew of a document holding one EPSF object
with the EPS file's own preview, as Pillow reads it (a TIFF behind the DOS
EPS header, or EPSI hex lines) or ImageMagick draws it (a Windows metafile
behind the header), scaled onto the object's frame. Prints
"PIXELS DIFFERENT" (the share of the frame's pixels off by more than a
quarter of the range, in hundredths of a percent) and the preview's size.

usage: preview_pixels.py DOCUMENT PAGE.png FILE.eps
"""
import io
import json
import os
import struct
import subprocess
import sys
import tempfile

from PIL import Image, ImageOps


def preview_of(path):
    data = open(path, "rb").read()
    if data[:4] == b"\xc5\xd0\xd3\xc6":
        metafile, metafile_length, offset, length = struct.unpack("<IIII", data[12:28])
        if offset == 0:
            with tempfile.TemporaryDirectory() as folder:
                wmf, png = os.path.join(folder, "p.wmf"), os.path.join(folder, "p.png")
                open(wmf, "wb").write(data[metafile:metafile + metafile_length])
                subprocess.run(["convert", wmf, png], check=True)
                return Image.open(png).convert("L")
        return Image.open(io.BytesIO(data[offset:offset + length])).convert("L")
    lines = data.decode("latin-1").splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("%%BeginPreview:"))
    width, height, depth, _ = (int(v) for v in lines[start].split(":")[1].split())
    end = next(i for i in range(start, len(lines)) if lines[i].startswith("%%EndPreview"))
    pixels = bytes.fromhex("".join(line.lstrip("%").strip() for line in lines[start + 1:end]))
    if depth == 1:
        image = Image.frombytes("1", (width, height), pixels).convert("L")
    else:
        image = Image.frombytes("L", (width, height), pixels, "raw", "L;%d" % depth if depth < 8 else "L")
        if depth < 8:
            image = image.point(lambda v: v * 255 // ((1 << depth) - 1))
    # EPSI levels count black: 0 is white.
    return ImageOps.invert(image)


def main():
    document, page, eps = sys.argv[1:4]
    doc = json.load(open(document))
    obj = next(o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("owner") == "EGIN")
    top, left, bottom, right = obj["frame"]
    drawn = Image.open(page).convert("L")
    scale = drawn.width / doc["pages"][0]["rect"][3]
    box = tuple(round(v * scale) for v in (left, top, right, bottom))
    region = drawn.crop(box)
    preview = preview_of(eps)
    reference = preview.resize(region.size, Image.NEAREST)
    different = sum(1 for a, b in zip(region.getdata(), reference.getdata()) if abs(a - b) > 64)
    print(different * 10000 // (region.width * region.height), "%dx%d" % preview.size)


main()
