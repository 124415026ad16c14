#!/bin/sh
# Makes the raster files of raster_files_test.sh with tools no one here wrote:
# ImageMagick (/usr/bin/convert) draws and writes most of them, libtiff's
# tiffcp lays out tiles and pages, Pillow writes the TGA files (it stores rows
# as the header says) and Debian's Python damages copies of them byte by byte.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/data/raster"
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$out"
im=/usr/bin/convert

# Sources: a plasma picture of an odd width (rows need padding), at 72 dpi so
# that a page drawn at 72 dpi shows one pixel per image pixel.
$im -seed 11 -size 23x17 plasma: -depth 8 -density 72 -units PixelsPerInch "$tmp/src.png"
$im "$tmp/src.png" -colors 40 -depth 8 "$tmp/pal.png"

# Pictures that import and draw as they are.
$im "$tmp/src.png" PNG24:rgb.png
$im "$tmp/src.png" -colorspace Gray -depth 8 -define png:color-type=0 PNG:grey.png
$im "$tmp/pal.png" -type Palette PNG8:palette.png
$im "$tmp/src.png" -monochrome -compress None BMP3:mono.bmp
$im "$tmp/pal.png" -type Palette -compress None BMP3:palette.bmp
$im "$tmp/pal.png" palette.gif
$im "$tmp/src.png" -quality 90 -sampling-factor 1x1 rgb.jpg
$im "$tmp/src.png" -compress LZW rgb.tif
$im "$tmp/src.png" -scale 300% -compress None "$tmp/big.tif"
/usr/bin/tiffcp -t -w 16 -l 16 "$tmp/big.tif" tiled.tif
$im "$tmp/src.png" -monochrome -compress Group4 g4.tif
$im "$tmp/src.png" -compress JPEG -quality 90 jpeg.tif
# Associated (premultiplied) alpha: readers divide the colour by the alpha.
$im "$tmp/src.png" -alpha set -channel A -evaluate set 60% +channel -define tiff:alpha=associated \
  -compress None alpha.tif
$im "$tmp/src.png" -colorspace CMYK -compress None cmyk.tif
$im "$tmp/src.png" -colorspace CMYK -quality 95 cmyk.jpg
# Icons, from a smooth picture that stays small as PNG: 16, 32 and 256 pixels
# (the largest as a PNG entry), and one of 32.
$im -size 64x64 gradient:navy-gold -depth 8 "$tmp/icon.png"
$im "$tmp/icon.png" -alpha off -define icon:auto-resize=256,32,16 multi.ico
$im "$tmp/src.png" -alpha off -define icon:auto-resize=32 icon32.ico
# A format that is recognised but not decoded here.
$im "$tmp/src.png" -monochrome mono.cal

# TGA: Pillow writes the colour-mapped and true-colour pictures bottom row
# first, as their headers say.
/usr/bin/python3 - "$tmp" <<'PY'
import sys
from PIL import Image
tmp = sys.argv[1]
Image.open(tmp + "/pal.png").convert("RGB").quantize(40).save("palette.tga")
Image.open(tmp + "/src.png").convert("RGB").save("rgb.tga")
PY

# Three pages of 40 x 30, and copies that end at half and at nine tenths of it.
for colour in red green blue; do
  $im -size 40x30 "gradient:$colour-white" -depth 8 "$tmp/page-$colour.tif"
done
/usr/bin/tiffcp "$tmp/page-red.tif" "$tmp/page-green.tif" "$tmp/page-blue.tif" pages.tif

# Damaged copies: cut short, or with one byte changed inside the image data.
/usr/bin/python3 - <<'PY'
import struct
def cut(name, fraction, to):
    data = open(name, "rb").read()
    open(to, "wb").write(data[: int(len(data) * fraction)])
def strip_of(name):
    # The first strip's offset and size (the files are little-endian TIFFs).
    data = open(name, "rb").read()
    ifd = struct.unpack_from("<I", data, 4)[0]
    entries = {}
    for i in range(struct.unpack_from("<H", data, ifd)[0]):
        tag, kind, count, value = struct.unpack_from("<HHII", data, ifd + 2 + 12 * i)
        if kind == 3 and count == 1:
            value &= 0xFFFF
        entries[tag] = (count, value)
    def first(tag):
        count, value = entries[tag]
        return value if count == 1 else struct.unpack_from("<I", data, value)[0]
    return first(273), first(279)
def flip(name, to, where):
    data = bytearray(open(name, "rb").read())
    offset, size = strip_of(name)
    data[offset + int(size * where)] ^= 0xFF
    open(to, "wb").write(data)
def mark(name, to, where):
    # A byte of the compressed data set to 0xFF: the decoder meets a marker
    # that is none ("Unsupported marker type").
    data = bytearray(open(name, "rb").read())
    offset, size = strip_of(name)
    at = offset + int(size * where)
    while data[at + 1] in (0, 0xFF) or 0xD0 <= data[at + 1] <= 0xD9:
        at += 1
    data[at] = 0xFF
    open(to, "wb").write(data)
cut("pages.tif", 0.5, "pages-half.tif")
cut("pages.tif", 0.9, "pages-most.tif")
cut("rgb.tif", 0.6, "rgb-cut.tif")
mark("jpeg.tif", "jpeg-marked.tif", 0.5)
flip("g4.tif", "g4-flipped.tif", 0.4)
PY
