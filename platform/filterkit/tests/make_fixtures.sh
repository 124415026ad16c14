#!/bin/sh
# Makes the TIFF filter's test files with independent tools: ImageMagick
# (/usr/bin/convert) draws and writes them, libtiff's tiffcp re-lays them
# (tiles, planes) and libtiff's tiff2rgba reads each one back as the
# reference of its pixels: NAME.rgba.tif (8-bit RGBA, top row first).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/data"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$out"
im=/usr/bin/convert

# A plasma picture with an odd width, so that rows need padding.
$im -seed 7 -size 23x17 plasma: -depth 8 "$tmp/src.png"
$im "$tmp/src.png" -colors 40 -depth 8 "$tmp/pal.png"

$im "$tmp/src.png" -monochrome -compress Group4 bilevel_strips.tif
tiffcp -t -w 16 -l 16 -c none bilevel_strips.tif bilevel_tiles.tif
$im "$tmp/src.png" -colorspace Gray -depth 8 -compress LZW grey_strips.tif
tiffcp -t -w 16 -l 16 grey_strips.tif grey_tiles.tif
$im "$tmp/src.png" -compress LZW -define tiff:rows-per-strip=5 rgb_strips.tif
tiffcp -t -w 16 -l 16 -c none rgb_strips.tif rgb_tiles.tif
tiffcp -p separate rgb_strips.tif rgb_planes.tif
$im "$tmp/pal.png" -type Palette palette.tif
$im "$tmp/src.png" -colorspace Gray -depth 2 grey2.tif
$im "$tmp/src.png" -colors 12 -type Palette -depth 4 palette4.tif
# Rows stored bottom up (the orientation tag set by tiffset).
cp rgb_strips.tif rgb_bottom_up.tif
tiffset -s 274 4 rgb_bottom_up.tif
# Large enough to arrive in bands.
$im -size 150x120 gradient:red-blue -depth 8 -compress LZW rgb_bands.tif
# Two pages: the TIFF filter sends two pictures.
$im "$tmp/src.png" \( "$tmp/src.png" -colorspace Gray \) -depth 8 -compress LZW pages.tif
# Not delivered: 16-bit samples; refused by libtiff: a file cut short.
$im "$tmp/src.png" -depth 16 -compress LZW rgb16.tif
head -c 200 rgb_strips.tif > truncated.tif

for f in bilevel_strips bilevel_tiles grey_strips grey_tiles grey2 rgb_strips rgb_tiles rgb_planes palette palette4 \
  rgb_bands; do
  tiff2rgba -c lzw "$f.tif" "$f.rgba.tif"
done

# A metafile written by Inkscape (the WMF filter reads it through libwmf):
# a red rectangle with a black edge, a green ellipse and a blue polyline.
inkscape --export-type=wmf --export-filename=shapes.wmf shapes.svg
