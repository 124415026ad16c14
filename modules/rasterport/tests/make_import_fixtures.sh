#!/bin/sh
# Makes the import fixtures of the raster module's tests with independent
# tools: ImageMagick (/usr/bin/convert) draws and writes them, libtiff's tiffcp
# re-lays a TIFF in tiles. NAME.rgb beside each holds its pixels as ImageMagick
# reads them back (8-bit R, G, B, top row first). The 4-bit BMP whose palette
# is (0,0,0) ... (15,15,15) is written byte by byte by Debian's Python, since
# no converter keeps such a palette.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/data/import"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$out"
im=/usr/bin/convert

$im -seed 3 -size 21x13 plasma: -depth 8 "$tmp/src.png"
$im "$tmp/src.png" -colors 40 -depth 8 "$tmp/pal.png"

$im "$tmp/src.png" -density 144 -units PixelsPerInch PNG24:rgb.png
$im "$tmp/src.png" -colorspace Gray -depth 8 -density 300 -units PixelsPerInch -define png:color-type=0 -define png:bit-depth=8 PNG:grey.png
$im "$tmp/pal.png" -type Palette -density 300 -units PixelsPerInch -compress None BMP3:palette.bmp
$im "$tmp/src.png" -monochrome -density 300 -units PixelsPerInch -compress None BMP3:mono.bmp
$im "$tmp/src.png" -quality 95 -density 200 -units PixelsPerInch rgb.jpg
$im "$tmp/src.png" -density 200 -units PixelsPerInch -compress None "$tmp/strips.tif"
tiffcp -c none "$tmp/strips.tif" rgb.tif
$im "$tmp/src.png" -scale 400% -density 72 -units PixelsPerInch -compress None "$tmp/big.tif"
tiffcp -t -w 32 -l 32 "$tmp/big.tif" tiled.tif
$im "$tmp/pal.png" -type Palette -density 300 -units PixelsPerInch PCX:palette.pcx
# ImageMagick stores the picture's top row first yet flags the file as
# bottom row first, and reads such files back in stored order; flipped first,
# the file holds its rows as its header says, and its pixels are the source's.
$im "$tmp/src.png" -flip TGA:rgb.tga

# Five frames of 6 x 4 pixels at offsets (row 1 + n, column 2 n) on a 20 x 10
# screen; the third has a transparent colour.
for n in 0 1 2 3 4; do
  $im -size 6x4 "xc:rgb($((n * 50)),$((200 - n * 40)),90)" -depth 8 "$tmp/f$n.gif"
done
$im -size 6x4 xc:red -fill blue -draw 'point 0,0' -transparent blue "$tmp/f2.gif"
$im -dispose none -size 20x10 xc:white \
  -page +0+1 "$tmp/f0.gif" -page +2+2 "$tmp/f1.gif" -page +4+3 "$tmp/f2.gif" \
  -page +6+4 "$tmp/f3.gif" -page +8+5 "$tmp/f4.gif" -delete 0 -set page 20x10 frames5.gif
# The five frames as ImageMagick composes them on the screen, one after the other.
$im frames5.gif -coalesce -depth 8 rgb:frames5.gif.coalesced.rgb

/usr/bin/python3 - <<'PY'
import struct
w, h = 8, 2
rows = [bytes([0x01, 0x23, 0x45, 0x67]), bytes([0x89, 0xAB, 0xCD, 0xEF])]
palette = b"".join(bytes([i, i, i, 0]) for i in range(16))
pixels = b"".join(r for r in reversed(rows))
offset = 14 + 40 + len(palette)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 4, 0, len(pixels), 11811, 11811, 16, 0)
open("nearblack4.bmp", "wb").write(header + info + palette + pixels)
PY

for f in rgb.png grey.png palette.bmp mono.bmp rgb.jpg rgb.tif tiled.tif palette.pcx nearblack4.bmp; do
  $im "$f" -depth 8 "rgb:$f.rgb"
done
$im "$tmp/src.png" -depth 8 rgb:rgb.tga.rgb
