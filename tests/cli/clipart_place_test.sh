#!/usr/bin/env bash
# Placing what the ClipArt palette picked, on the command line with every
# module loaded: an item of a volume in drive E: whose file is a document
# (placed with its top-left corner at the click), an item found only as its
# JPEG twin (read by the raster module), and a document of the library
# folder dragged into a rectangle. Python reads the written document, and
# ImageMagick the render, for where each landed; an undone place leaves the
# others.
# usage: clipart_place_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
writer=$root/modules/Macros/tests/data/make_clipart_volumes.py
use_all_modules

check volumes-written 0 '^$' -- "$python" "$writer" "$work/vol"
# Documents of the sample's first objects: one object as the item of row 2,
# two as the library's document.
part() {
  "$python" - "$sample" "$1" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
page = doc["pages"][0]
page["layers"] = page["layers"][:1]
page["layers"][0]["objects"] = page["layers"][0]["objects"][:int(sys.argv[3])]
doc["pages"] = [page]
doc["document"]["currentPage"] = 0
json.dump(doc, open(sys.argv[2], "w"))
PY
}
mkdir -p "$work/vol/ndx/ANIMALS" "$work/lib"
check item-document 0 '^$' -- part "$work/vol/ndx/ANIMALS/ITEM001.LMV" 1
check library-document 0 '^$' -- part "$work/lib/Pair.lmv" 2
check item-jpeg 0 '^$' -- convert -size 40x20 xc:'#ff0000' "$work/vol/ndx/ANIMALS/ITEM002.JPG"

cat >"$work/place.json" <<JSON
[{"menu": ["Palettes", "ClipArt..."]},
 {"dialog": [101, {"row": 2}]}, {"press": [300, 620]}, {"release": [300, 620]},
 {"dialog": [101, {"row": 3}]}, {"press": [100, 650]}, {"release": [100, 650]},
 {"dialog": [5052, {"menu": "View Directory..."}]}, {"file": "$work/lib/Pair.lmv"},
 {"dialog": [101, {"row": 1}]}, {"press": [350, 630]}, {"move": [400, 660]}, {"release": [530, 730]}]
JSON
# Each play has preferences of its own: the palette keeps the folder it
# showed last in them.
play() {
  run --settings "$work/$1-settings" --drive "E=$work/vol/ndx:cdrom" play "$sample" "$work/$1.json" "$work/$1-out.json"
}
check play-places 0 '^$' -- play place
check placed 0 '^placed$' -- "$python" - "$sample" "$work/place-out.json" <<'PY'
import json, sys
doc, out = (json.load(open(p)) for p in sys.argv[1:3])
shapes = doc["pages"][0]["layers"][0]["objects"]
before = len(shapes)
objects = out["pages"][0]["layers"][0]["objects"]
assert objects[:before] == shapes
item, jpeg, pair = objects[before:]
def size(o, box="bounds"):
    t, l, b, r = o[box]
    return b - t, r - l
# The item's one object, its top-left corner at the click.
assert item["kind"] == shapes[0]["kind"] and item["bounds"][:2] == [620, 300], item["bounds"]
assert size(item) == size(shapes[0], "frame"), (size(item), item)
# The JPEG is one image of its 40 by 20 pixels at the click.
assert jpeg["kind"] not in (99, shapes[0]["kind"]) and jpeg["bounds"][:2] == [650, 100], jpeg
assert [round(v) for v in size(jpeg)] == [20, 40], size(jpeg)
# The library's two objects as one group filling the dragged rectangle.
assert pair["kind"] == 99 and len(pair["members"]) == 2, pair["kind"]
assert [round(v) for v in pair["bounds"]] == [630, 350, 730, 530], pair["bounds"]
print("placed")
PY

# The render shows them where they were placed: the JPEG's red, and ink in
# the item's and the group's places that the sample's render lacks there.
check render 0 '^$' -- run render "$work/place-out.json" "$work/page.png"
check render-before 0 '^$' -- run render "$sample" "$work/before.png"
check jpeg-drawn 0 '^1$' -- convert "$work/page.png" -format '%[fx:p{120,660}.r>0.94&&p{120,660}.g<0.06&&p{120,660}.b<0.06]' info:
changed() {
  local n
  n=$(compare -metric AE "$work/before.png[$1]" "$work/page.png[$1]" null: 2>&1)
  awk -v n="$n" 'BEGIN { print (n ~ /^[0-9.e+]+$/ && n + 0 > 500 ? "drawn" : "unchanged " n) }'
}
check item-drawn 0 '^drawn$' -- changed 181x101+300+620
check group-drawn 0 '^drawn$' -- changed 180x100+350+630

# A library folder's cells show each document's current page, drawn by the
# host into the cell while the played document stays the user's: in the
# snapshot the page's red rectangles fill one cell-sized box of the page's
# proportions, and the played document comes out as it went in.
check library-alone 0 '^$' -- part "$work/lib/Red.lmv" 1
cat >"$work/library.json" <<JSON
[{"menu": ["Palettes", "ClipArt..."]},
 {"dialog": [5052, {"menu": "View Directory..."}]}, {"file": "$work/lib/Red.lmv"}, {"clock": 100}]
JSON
check play-library 0 '^$' -- run --settings "$work/library-settings" --snapshot "$work/library" \
  play "$sample" "$work/library.json" "$work/library-out.json"
check library-names 0 'Pair\.lmv
Red\.lmv' -- cat "$(ls "$work/library"/*-Macros-3846-end.txt)"
# red_box IMAGE: where the sample's red ink (220, 40, 40) is in the picture.
red_box() {
  convert "$1" +repage -fill black -fuzz 15% +opaque 'rgb(220,40,40)' -fill white -opaque 'rgb(220,40,40)' \
    -format '%@' info:
}
# The second cell (Red.lmv: 51 pixels a cell, the grid 2 pixels into the
# palette) against the document rendered on its own at the cell's scale
# (its page of 612 by 792 in 42 pixels), so that pens thinner than a pixel
# are drawn alike in both, and fitted into the cell's square.
check library-render 0 '^$' -- run render "$work/lib/Red.lmv" "$work/red.png" --dpi 3.8181818
check library-preview-drawn 0 '^alike$' -- "$python" -c '
import re, sys
def box(text):
    return [int(v) for v in re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)$", text).groups()]
cell, ref = box(sys.argv[1]), box(sys.argv[2])
print("alike" if cell[0] > 0 and all(abs(a - b) <= 1 for a, b in zip(cell, ref)) else "differ %s %s" % (cell, ref))' \
  "$(red_box "$(ls "$work/library"/*-Macros-3846-end.png)[42x42+57+6]")" \
  "$(convert "$work/red.png" -resize '32x42!' -bordercolor white -border 5x0 png:- | red_box png:-)"
check library-document-kept 0 '^same$' -- "$python" -c '
import json, sys
def plain(node):
    if isinstance(node, dict):
        return {k: plain(v) for k, v in node.items() if k != "passwordHash"}
    return [plain(v) for v in node] if isinstance(node, list) else node
a, b = (plain(json.load(open(p))["pages"]) for p in sys.argv[1:3])
print("same" if a == b else "differs")' "$sample" "$work/library-out.json"

# Each place is one undo step: undoing the last leaves the first two.
sed 's/{"release": \[530, 730\]}]/{"release": [530, 730]}, {"undo": 1}]/' "$work/place.json" >"$work/undone.json"
check play-undone 0 '^$' -- play undone
check last-undone 0 '^two$' -- "$python" -c '
import json, sys
doc, out = (json.load(open(p)) for p in sys.argv[1:3])
added = out["pages"][0]["layers"][0]["objects"][len(doc["pages"][0]["layers"][0]["objects"]):]
print("two" if [[round(v) for v in o["bounds"][:2]] for o in added] == [[620, 300], [650, 100]] else added)' "$sample" "$work/undone-out.json"
finish
