"""Writes the files of the open dialog's preview road and the pictures they
hold: a CorelDRAW file whose DISP chunk keeps a 50 x 40 bitmap written by
Pillow (corel.png), a 100 x 50 TIFF (photo.png) and an EPS file with header
comments to which epstool adds a TIFF preview.

usage: open_preview_files.py FOLDER
"""
import io
import os
import struct
import sys

from PIL import Image

out = sys.argv[1]
corel = Image.new("RGB", (50, 40))
corel.putdata([((x * 5) % 256, (y * 7) % 256, 90) for y in range(40) for x in range(50)])
corel.save(os.path.join(out, "corel.png"))
bmp = io.BytesIO()
corel.save(bmp, "BMP")
dib = bmp.getvalue()[14:]
riff = bytearray(max(22 + 12 + len(dib), 216))
riff[0:4] = b"RIFF"
riff[8:12] = b"CDR6"
riff[22:26] = b"DISP"
riff[26:30] = struct.pack("<I", len(dib))
riff[34:34 + len(dib)] = dib
with open(os.path.join(out, "drawing.cdr"), "wb") as f:
    f.write(bytes(riff))

photo = Image.new("RGB", (100, 50))
photo.putdata([((x * 2) % 256, (y * 5) % 256, 140) for y in range(50) for x in range(100)])
photo.save(os.path.join(out, "photo.tif"))
photo.save(os.path.join(out, "photo.png"))

with open(os.path.join(out, "art.eps"), "w") as f:
    f.write("%!PS-Adobe-3.0 EPSF-3.0\n%%Title: (Harbour plan)\n%%For: (Ann Lee) (Studio North)\n"
            "%%BoundingBox: 0 0 60 40\n%%EndComments\n"
            "0 0.5 0 setrgbcolor 0 0 60 40 rectfill 1 0 0 setrgbcolor 10 10 20 20 rectfill\nshowpage\n"
            + "% padding\n" * 60 + "%%EOF\n")
