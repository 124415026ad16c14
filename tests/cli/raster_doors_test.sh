#!/usr/bin/env bash
# What the host asks of the raster module, every module loaded: the TIFF
# preview of an Illustrator EPS export is appended by the raster module's
# TIFF writer (the picture read by tiffinfo and ImageMagick against the
# page the host renders, the EPS read by Ghostscript), and the object menu's
# "Camera Information..." shows the selected photo's camera data in the
# raster module's dialog (the snapshot's items beside exiftool's reading),
# for a photo opened directly and for one read back from a document file.
# usage: raster_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3

# The preview pop-up's second item asks for the TIFF preview.
check eps-preview 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/preview.ai" --set 129:317=2
check tiff-extracted 0 '^$' -- "$python" -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
magic, ps, pslen, wmf, wmflen, start, length = struct.unpack("<7I", data[:28])
assert magic == 0xC6D3D0C5 and ps == 32 and ps + pslen == start and start + length == len(data), (start, length)
open(sys.argv[2], "wb").write(data[start:start + length])' "$work/preview.ai" "$work/preview.tif"
# The preview is 8-bit RGB of the page's size.
check tiff-reads 0 'Image Width: 612 Image Length: 792' -- tiffinfo "$work/preview.tif"
check tiff-rgb 0 'Samples/Pixel: 3' -- tiffinfo "$work/preview.tif"
# The preview is the page as the host draws it at 72 dpi.
check render-page 0 '^$' -- run render "$sample" "$work/page.png" --dpi 72
convert "$work/page.png" -background white -flatten "$work/page-flat.png"
check preview-is-the-page 0 '^0$' -- bash -c \
  'compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | cut -d" " -f1' _ "$work/preview.tif" "$work/page-flat.png"
# Ghostscript takes the file as an EPS with its binary header.
check ghostscript-reads 0 '^%%BoundingBox: ' -- gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$work/preview.ai"

# A photo whose camera data Pillow writes.
"$python" "$here/exif_photo.py" "$work/photo.jpg"
check exiftool-version 0 '^0210$' -- exiftool -s3 -ExifVersion "$work/photo.jpg"
cat >"$work/camera.json" <<'EOF'
[{"select": ["/pages/0/layers/0/objects/0"]},
 {"menu": ["Object", "Camera Information..."]},
 {"dialog": [26001, 3]},
 {"dialog": [26024, "seen from the pier"]},
 {"dialog": [26031]}]
EOF
# shown FOLDER DIALOG ITEM: the text the dialog's item showed.
shown() {
  "$python" -c '
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*-rasterport-" + sys.argv[2] + ".json")):
    for item in json.load(open(path))["items"]:
        if item["id"] == int(sys.argv[3]):
            print(item["text"])
            sys.exit(0)
sys.exit("no item " + sys.argv[3])' "$@"
}
check camera-from-photo 0 '^$' -- run --snapshot "$work/shots" play "$work/photo.jpg" "$work/camera.json" "$work/photo.json"
check camera-version-shown 0 '^0210$' -- shown "$work/shots" 26002 26013
check camera-comment-shown 0 '^first words$' -- shown "$work/shots" 26004 26024
# The typed comment is kept with the picture: a second run on the document
# file shows it (the camera data read back from the object's record).
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Object", "Camera Information..."]}, {"dialog": [26032]}]' \
  >"$work/look.json"
check camera-from-document 0 '^$' -- run --snapshot "$work/again" play "$work/photo.json" "$work/look.json" "$work/seen.json"
check camera-comment-kept 0 '^seen from the pier$' -- shown "$work/again" 26004 26024
# A picture without camera data: the user is told, nothing is shown.
convert -size 8x8 xc:red "$work/plain.png"
check camera-none 1 'the selected picture has no camera information' -- \
  run play "$work/plain.png" "$work/look.json" "$work/plain.json"
finish
