#!/usr/bin/env python3
"""Writes a PDF whose pages carry /Thumb images, the way an authoring tool
embeds them, and the pictures those thumbnails hold as PNG files.

usage: thumbnail_pdf.py OUT.pdf PNG_FOLDER [indexed]

Page 1 has no thumbnail; page 2 (below a nested /Pages node) has an RGB
thumbnail 80 x 60 compressed by zlib (left out with "indexed"); page 3 has
an indexed one whose lookup is LZW-coded.
"""
import os
import sys
import zlib

from PIL import Image


def rgb_picture(width, height):
    img = Image.new("RGB", (width, height))
    px = img.load()
    for y in range(height):
        for x in range(width):
            px[x, y] = ((x * 3) % 256, (y * 4) % 256, ((x + y) * 2) % 256)
    return img


def lzw_literals(data):
    """LZW codes (9 bits, most significant first) that spell out each byte:
    Clear, the bytes, end of data. Short data only, so the width stays 9."""
    assert len(data) < 250
    bits, count, out = 0, 0, bytearray()
    for code in [256] + list(data) + [257]:
        bits, count = (bits << 9) | code, count + 9
        while count >= 8:
            out.append((bits >> (count - 8)) & 0xFF)
            count -= 8
    if count:
        out.append((bits << (8 - count)) & 0xFF)
    return bytes(out)


def main():
    out, pngs = sys.argv[1], sys.argv[2]
    only_indexed = len(sys.argv) > 3 and sys.argv[3] == "indexed"
    thumb = rgb_picture(80, 60)
    thumb.save(os.path.join(pngs, "thumb_rgb.png"))
    palette = bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    indexed = bytes((x // 4 + y // 4) % 4 for y in range(16) for x in range(24))
    pal_img = Image.frombytes("P", (24, 16), indexed)
    pal_img.putpalette(list(palette) + [0] * (768 - len(palette)))
    pal_img.convert("RGB").save(os.path.join(pngs, "thumb_indexed.png"))

    objects = {}

    def stream(dictionary, data):
        return b"<< " + dictionary + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"

    objects[1] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[2] = b"<< /Type /Pages /Kids [ 3 0 R 4 0 R ] /Count 3 >>"
    objects[3] = b"<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 200 100 ] >>"
    objects[4] = b"<< /Type /Pages /Parent 2 0 R /Kids [ 5 0 R 7 0 R ] /Count 2 >>"
    objects[5] = b"<< /Type /Page /Parent 4 0 R /MediaBox [ 0 0 200 150 ] %s>>" % (
        b"" if only_indexed else b"/Thumb 6 0 R ")
    objects[6] = stream(b"/Width 80 /Height 60 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter /FlateDecode",
                        zlib.compress(thumb.tobytes()))
    objects[7] = b"<< /Type /Page /Parent 4 0 R /MediaBox [ 0 0 240 160 ] /Thumb 8 0 R >>"
    objects[8] = stream(b"/Width 24 /Height 16 /BitsPerComponent 8 /ColorSpace [ /Indexed /DeviceRGB 3 9 0 R ]"
                        b" /Filter /FlateDecode", zlib.compress(indexed))
    objects[9] = stream(b"/Filter [ /LZWDecode ]", lzw_literals(palette))

    body = b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
    offsets = {}
    for number in sorted(objects):
        offsets[number] = len(body)
        body += b"%d 0 obj\n" % number + objects[number] + b"\nendobj\n"
    xref = len(body)
    body += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for number in sorted(objects):
        body += b"%010d 00000 n \n" % offsets[number]
    body += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(out, "wb") as f:
        f.write(body)


if __name__ == "__main__":
    main()
