#!/bin/sh
# Makes the imaging library's test files with independent tools: ImageMagick
# (/usr/bin/convert) draws and writes them, libtiff's tiffcp re-lays TIFFs
# (tiles, planes, pages) and Pillow writes the TGA files. Each picture gets a reference of its pixels as
# ImageMagick reads them back: NAME.rgb (8-bit R, G, B, top row first) or, for
# CMYK, NAME.cmyk (8-bit C, M, Y, K, 255 = full ink).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/data"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$out"
im=/usr/bin/convert

# Sources: a plasma picture with an odd width (rows need padding).
$im -seed 7 -size 23x17 plasma: -depth 8 "$tmp/src.png"
$im "$tmp/src.png" -colors 200 -depth 8 "$tmp/pal.png"

# BMP
$im "$tmp/src.png" -monochrome -compress None BMP3:bmp1.bmp
$im "$tmp/src.png" -colors 16 -compress None BMP3:bmp4.bmp
$im "$tmp/pal.png" -type Palette -compress None BMP3:bmp8.bmp
$im "$tmp/pal.png" -type Palette -compress RLE BMP3:bmp8rle.bmp
$im "$tmp/src.png" -compress None BMP3:bmp24.bmp
$im "$tmp/src.png" -alpha set -channel A -fx 0.5 +channel BMP:bmp32.bmp
$im "$tmp/src.png" -define bmp:subtype=RGB565 BMP:bmp16.bmp
$im "$tmp/src.png" -density 300 -units PixelsPerInch -compress None BMP3:bmp300dpi.bmp

# PNG
$im "$tmp/src.png" -colorspace Gray -depth 8 PNG8:png_grey.png
$im "$tmp/src.png" -colorspace Gray -depth 2 png_grey2.png
$im "$tmp/pal.png" PNG8:png_palette.png
$im "$tmp/src.png" PNG24:png_rgb.png
$im "$tmp/src.png" -alpha set -channel A -fx 0.25 +channel PNG32:png_rgba.png
$im "$tmp/src.png" -depth 16 PNG48:png_rgb16.png
$im "$tmp/src.png" -interlace PNG PNG24:png_interlaced.png

# JPEG
$im "$tmp/src.png" -colorspace Gray -quality 90 jpeg_grey.jpg
$im "$tmp/src.png" -quality 90 -density 150 -units PixelsPerInch jpeg_rgb.jpg
$im "$tmp/src.png" -colorspace CMYK -quality 90 jpeg_cmyk.jpg

# GIF: a palette picture, one with a transparent colour, and three frames of
# different sizes.
$im "$tmp/pal.png" gif_palette.gif
$im "$tmp/pal.png" -transparent "$($im "$tmp/pal.png" -format '%[pixel:p{0,0}]' info:)" gif_transparent.gif
$im -size 12x9 xc:red -size 8x5 xc:green -size 5x7 xc:blue -loop 0 gif_frames.gif

# TIFF: compressions, depths, tiles, planes and pages.
$im "$tmp/src.png" -compress None tiff_none.tif
$im "$tmp/src.png" -compress LZW tiff_lzw.tif
$im "$tmp/src.png" -compress RLE tiff_packbits.tif
$im "$tmp/src.png" -compress Zip tiff_deflate.tif
$im "$tmp/src.png" -compress JPEG -quality 90 tiff_jpeg.tif
$im "$tmp/src.png" -monochrome -compress Group4 tiff_group4.tif
$im "$tmp/src.png" -colorspace Gray -compress LZW tiff_grey.tif
$im "$tmp/pal.png" -type Palette tiff_palette.tif
$im "$tmp/src.png" -colorspace CMYK -compress None tiff_cmyk.tif
/usr/bin/tiffcp -t -w 16 -l 16 tiff_none.tif tiff_tiled.tif
/usr/bin/tiffcp -p separate tiff_none.tif tiff_planar.tif
$im "$tmp/src.png" -monochrome -compress None "$tmp/page2.tif"
/usr/bin/tiffcp tiff_lzw.tif "$tmp/page2.tif" tiff_pages.tif

# PCX and DCX (ImageMagick writes no 1-bit PCX; the 1-bit coding is checked by
# reading what the library writes).
$im "$tmp/pal.png" -type Palette pcx_palette.pcx
$im "$tmp/src.png" -type TrueColor pcx_rgb.pcx
$im "$tmp/pal.png" -type Palette \( "$tmp/src.png" -type TrueColor \) dcx_pages.dcx

# TGA: Pillow writes these (ImageMagick 6 stores the top row first while
# its header says bottom row first), and Pillow gives their references.
/usr/bin/python3 - "$tmp" <<'PY'
import sys
from PIL import Image
tmp = sys.argv[1]
src = Image.open(tmp + "/src.png").convert("RGB")
pal = Image.open(tmp + "/pal.png").convert("RGB").quantize(200)
files = {
    "tga_rgb.tga": (src, None),
    "tga_rle.tga": (src, "tga_rle"),
    "tga_palette.tga": (pal, None),
    "tga_grey_rle.tga": (src.convert("L"), "tga_rle"),
}
for name, (image, compression) in files.items():
    if compression:
        image.save(name, compression=compression)
    else:
        image.save(name)
    with open(name[:-4] + ".rgb", "wb") as f:
        f.write(Image.open(name).convert("RGB").tobytes())
PY

# An icon of two entries.
$im "$tmp/src.png" -define icon:auto-resize=16,32 icon_two.ico

# A format that is recognised but not decoded here.
$im "$tmp/src.png" -monochrome cals_mono.cal

# References.
for f in *.bmp *.png *.gif *.tif *.pcx *.dcx *.jpg; do
  case "$f" in
    jpeg_cmyk.jpg | tiff_cmyk.tif) $im "$f" -depth 8 "cmyk:${f%.*}.cmyk" ;;
    *) $im "${f}[0]" -alpha off -depth 8 "rgb:${f%.*}.rgb" ;;
  esac
done
$im "dcx_pages.dcx[1]" -alpha off -depth 8 rgb:dcx_pages_2.rgb
$im "tiff_pages.tif[1]" -alpha off -depth 8 rgb:tiff_pages_2.rgb
$im "icon_two.ico[1]" -alpha off -depth 8 rgb:icon_two_2.rgb
$im "icon_two.ico[0]" -alpha off -depth 8 rgb:icon_two.rgb
