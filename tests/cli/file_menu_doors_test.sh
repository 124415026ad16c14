#!/usr/bin/env bash
# The File menu's New... and Place... through lumaro play, every module
# loaded: New... makes a document that the wizard module's Document Setup
# sets up (pages, size and margins read from the output by Python; a
# cancelled wizard leaves the host's blank page), and Place... puts a TIFF,
# PNG, JPEG or BMP made by ImageMagick in the middle of the page as a paint object of its
# pixels (the render read back by Pillow).
# usage: file_menu_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
mkdir -p "$work/program"
cp -r "$root/modules/guidedsteps/tests/data/Actions" "$work/program/Wizards"
play() { timeout 120 "$lumaro" --quiet --modules "$modules" --program-folder "$work/program" play "$@"; }

# Document Setup from File > New...: pages of size 7, half-inch margins,
# two columns, three pages; the sample's objects are not in the new document.
cat >"$work/new.json" <<'SCRIPT'
[{"menu": ["File", "New..."]},
 {"dialog": [201]}, {"dialog": [1]},
 {"dialog": [201]}, {"dialog": [300, 8]}, {"dialog": [301, "0.5"]}, {"dialog": [302, "2"]}, {"dialog": [304, "3"]},
 {"dialog": [1]}, {"dialog": [300, "Draft"]}, {"dialog": [301, 0]}, {"dialog": [103]}]
SCRIPT
check new-set-up 0 '' -- play "$sample" "$work/new.json" "$work/new-out.json"
check new-document 0 '^pages \[729.0, 1032.0\] \[36.0, 36.0, 36.0, 36.0\] 3 Draft 3 0$' -- "$python" -c "
import json, sys
doc = json.load(open(sys.argv[1]))
d = doc['document']
objects = [o for p in doc['pages'] for l in p['layers'] for o in l['objects']]
header = [o['content']['chars'] for l in doc['pages'][2]['layers'] for o in l['objects'] if o.get('name') == 'Header']
# Only what the wizard made: headers, footers and column guides.
mine = [o for o in objects if o.get('name') not in ('Header', 'Footer') and o.get('owner') != 'LMsc']
print(d['layout'], d['pageSize'], d['margins'], len(doc['pages']), *header, len(mine))" "$work/new-out.json"

printf '[{"menu": ["File", "New..."]}, {"dialog": [2]}]' >"$work/cancel.json"
check new-cancelled 0 '' -- play "$sample" "$work/cancel.json" "$work/cancel-out.json"
check new-cancelled-blank 0 '^1 0$' -- "$python" -c "
import json, sys
doc = json.load(open(sys.argv[1]))
print(len(doc['pages']), sum(len(l['objects']) for p in doc['pages'] for l in p['layers']))" "$work/cancel-out.json"

# Place...: a 40 by 20 pixel picture at 72 pixels an inch, red on the left
# and blue on the right, lands in the middle of the 612 by 792 point page,
# whichever format the import side reads it in.
convert -size 20x20 'xc:rgb(220,30,30)' -size 20x20 'xc:rgb(30,40,210)' +append -density 72 -units PixelsPerInch \
  -depth 8 "$work/place.ppm"
convert "$work/place.ppm" -compress none "$work/place.tif"
convert "$work/place.ppm" "$work/place.png"
convert "$work/place.ppm" -quality 100 -sampling-factor 1x1 "$work/place.jpg"
convert "$work/place.ppm" BMP3:"$work/place.bmp"
for format in tif png jpg bmp; do
  printf '[{"menu": ["File", "Place..."]}, {"file": {"paths": ["%s"]}}]' "$work/place.$format" >"$work/place.json"
  check "place $format" 0 '' -- play "$sample" "$work/place.json" "$work/place-$format.json"
  check "place $format render" 0 '' -- run render "$work/place-$format.json" "$work/place-$format.png" --page 1
  check "place $format pixels" 0 '^ok$' -- "$python" - "$work/place-$format.json" "$work/place-$format.png" <<'PY'
import json, sys
import numpy as np
from PIL import Image
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][-1]["objects"]
placed = objects[-1]
# Within what the file's resolution, read as 16.16, gives.
assert all(abs(a - b) < 0.05 for a, b in zip(placed["bounds"], [386, 286, 406, 326])), placed["bounds"]
page = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
left, right = page[390:402, 290:302], page[390:402, 310:322]
assert (abs(left - [220, 30, 30]) <= 8).all(), left.mean(axis=(0, 1))
assert (abs(right - [30, 40, 210]) <= 8).all(), right.mean(axis=(0, 1))
print("ok")
PY
done

# A file that is no raster image is not placed, and the run says so.
echo "not a picture" >"$work/text.tif"
printf '[{"menu": ["File", "Place..."]}, {"file": {"paths": ["%s"]}}]' "$work/text.tif" >"$work/bad.json"
check place-refused 1 'could not be placed|text.tif' -- play "$sample" "$work/bad.json" "$work/bad-out.json"
check place-refused-nothing-written 1 '' -- test -e "$work/bad-out.json"

finish
