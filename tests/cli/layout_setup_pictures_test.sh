#!/usr/bin/env bash
# The Document Setup dialog as a user sees it, every module loaded: in a
# page document the preview shows the layout's picture (a single page, then
# a tent card once the layout is chosen), the width and height fields their
# pictures; a sheet document's dialog leaves the
# margins column out, OK and Cancel moved in with its edge. Pillow finds each
# picture, pixel for pixel, in the item's rectangle of the snapshot as the
# module's picture script draws it.
# usage: layout_setup_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_all_modules
open='{"menu": ["Grids", "Document Setup..."]}'
echo "[$open, {\"dialog\": [414, \"Tent card\"]}, {\"dialog\": [1]}, $open, {\"dialog\": [2]}]" >"$work/pages.json"
check play-pages 0 '^$' -- run --snapshot "$work/pages" play "$sample" "$work/pages.json" "$work/pages-out.json"
echo "[$open, {\"dialog\": [2]}]" >"$work/sheets.json"
check play-sheets 0 '^$' -- run --snapshot "$work/sheets" play "$root/samples/layout.json" "$work/sheets.json" \
  "$work/sheets-out.json"
# shown FOLDER SHOT ITEM:BITMAP...: each bitmap inside its item's rectangle.
shown() {
  "$python" - "$root/modules/sheetdeck/tests/data" "$@" <<'PY'
import glob, json, sys
from PIL import Image
sys.path.insert(0, sys.argv[1])
from make_row_pictures import PICTURES
shot = sorted(glob.glob(sys.argv[2] + "/*-325.png"))[int(sys.argv[3])]
image = Image.open(shot).convert("RGB")
items = {i["id"]: i for i in json.load(open(shot[:-4] + ".json"))["items"]}
pixels = image.load()
for look in sys.argv[4:]:
    item, bitmap = map(int, look.split(":"))
    rows = PICTURES[bitmap]
    left, top, right, bottom = items[item]["rect"]
    h, w = len(rows), len(rows[0])
    hit = any(all(pixels[x + i, y + j] == rows[j][i] for j in range(h) for i in range(w))
              for y in range(top, min(bottom, image.height) - h + 1) for x in range(left, min(right, image.width) - w + 1))
    print(look, "shown" if hit else "missing")
PY
}
check page-pictures 0 $'^435:603 shown\n^432:610 shown\n^433:612 shown' -- shown "$work/pages" 0 435:603 432:610 433:612
check tent-card-preview 0 '^435:600 shown' -- shown "$work/pages" 1 435:600
check sheets-narrowed 0 '^narrowed$' -- "$python" -c '
import glob, json, sys
from PIL import Image
shot = sorted(glob.glob(sys.argv[1] + "/*-325.png"))[0]
items = {i["id"]: i for i in json.load(open(shot[:-4] + ".json"))["items"]}
width = Image.open(shot).width
size, margins, ok = items[426]["rect"], items[439]["rect"], items[1]["rect"]
assert size[2] < width <= margins[0], (width, size, margins)
assert ok[2] <= width and ok[2] == size[2], (ok, size)
print("narrowed")' "$work/sheets"
finish
