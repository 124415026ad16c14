#!/usr/bin/env bash
# Paint attributes on the command line: a document with 8 x 8 patterns, a
# dashed pen with arrowheads, a gradient placement and drawing scales goes
# through convert byte for byte, renders as cairo draws the same shapes on
# its own (python3-cairo), and damaged paint records are refused by place.
# usage: paint_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
use_modules

if ! /usr/bin/python3 -c 'import cairo' 2>/dev/null || ! command -v compare >/dev/null; then
  skip paint "python3-cairo or ImageMagick is not installed"
  exit 0
fi

dpi=144
check reference-drawn 0 '' -- /usr/bin/python3 "$here/paint_reference.py" "$work/doc.json" "$work/reference.png" $dpi
check convert 0 '^$' -- run convert "$work/doc.json" "$work/copy.json"
check convert-same-bytes 0 '' -- cmp "$work/doc.json" "$work/copy.json"
check convert-again 0 '^$' -- run convert "$work/copy.json" "$work/again.json"
check convert-again-same-bytes 0 '' -- cmp "$work/copy.json" "$work/again.json"
check render 0 '^$' -- run render "$work/copy.json" "$work/host.png" --dpi $dpi
# The picture says the resolution it was drawn at.
check render-records-dpi 0 '^144 144$' -- /usr/bin/python3 -c \
  'import sys; from PIL import Image; print(*(round(d) for d in Image.open(sys.argv[1]).info["dpi"]))' "$work/host.png"
# At most 1% of the pixels may differ by more than 10%.
differing=$(compare -metric AE -fuzz 10% "$work/host.png" "$work/reference.png" null: 2>&1 || true)
total=$(identify -format '%[fx:w*h]' "$work/reference.png")
check render-matches-cairo 0 '' -- test "${differing%% *}" -le $((total / 100))
echo "     $differing of $total pixels differ"

# Damaged records: a one-line error naming the place, exit 1, nothing written.
damage() {  # damage NAME PYTHON-STATEMENT WHERE
  local name=$1 statement=$2 where=$3
  /usr/bin/python3 -c "import json,sys; f=json.load(open(sys.argv[1])); $statement; json.dump(f, open(sys.argv[2], 'w'))" \
    "$work/doc.json" "$work/$name.json"
  check "refuses-$name" 1 "^lumaro: .*$name\.json: $where: " -- run convert "$work/$name.json" "$work/$name-out.json"
  check "refuses-$name-writes-nothing" 1 '' -- test -e "$work/$name-out.json"
}
damage pattern-size 'f["inks"][0]["data"] = "AAAA"' '/inks/0/data'
damage dash-count 'f["dashes"][0]["lengths"] = [1.0] * 15' '/dashes/0/lengths'
damage arrowhead-size 'f["strokes"][1]["arrowheads"]["end"] = "AAAAAAAAAAAAAAAA"' '/strokes/1/arrowheads/end'
damage geometry-size 'f["pages"][0]["layers"][0]["objects"][4]["fillGeometry"].pop()' \
  '/pages/0/layers/0/objects/4/fillGeometry'
damage scale-size 'f["document"]["drawingScales"][1]["scale"] = [20.0]' '/document/drawingScales/1/scale'
damage ink-index 'f["pages"][0]["layers"][0]["objects"][2]["pen"] = 17' '/pages/0/layers/0/objects/2/pen'
damage byte-order 'f["byteOrder"] = "sideways"' '/byteOrder'

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/doc.json" "$work/all.json"
check all-modules-same-drawing 0 '' -- same_drawing "$work/doc.json" "$work/all.json"
finish
