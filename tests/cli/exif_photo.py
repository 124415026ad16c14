#!/usr/bin/env python3
"""Writes a small JPEG whose camera data Pillow writes, as a camera does:
exposure 1/60, Exif version 0210, flash 7 and the comment "first words",
the camera block the file's first segment (Pillow's JFIF header goes).

usage: exif_photo.py OUT.jpg"""
import sys

from PIL import Image, TiffImagePlugin

exif = Image.Exif()
exif[0x8769] = {
    0x829A: TiffImagePlugin.IFDRational(1, 60),  # ExposureTime
    0x9000: b"0210",  # ExifVersion
    0x9209: 7,  # Flash
    0x9286: b"first words",  # UserComment
}
Image.new("RGB", (16, 8), (90, 120, 30)).save(sys.argv[1], exif=exif.tobytes(), quality=95)
raw = open(sys.argv[1], "rb").read()
length = raw[4] << 8 | raw[5]
open(sys.argv[1], "wb").write(raw[:2] + raw[4 + length:])
