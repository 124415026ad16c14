#!/usr/bin/env bash
# A macro made of a curve text, every module loaded: the text bound to the
# circle is dropped on the Macros palette's grid, the objects taken away and
# an instance placed at the page's corner; the instance's picture draws the
# text as the original does (Pillow: the same blue letters, moved).
# usage: curve_text_macro_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_all_modules
bound=$root/modules/pathglyph/tests/data/bound.json

cat >"$work/define.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]},
 {"select": ["/pages/0/layers/0/objects/0"]},
 {"drop": [101, 0]}, {"alert": "Curve"},
 {"close": 300}]
JSON
check define 0 'Enter macro name\.$' -- run --settings "$work/settings" play "$bound" "$work/define.json" \
  "$work/defined.json"
check take-objects-away 0 '^$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
assert [m["name"] for m in doc["macros"]] == ["Curve"], doc["macros"]
doc["pages"][0]["layers"][0]["objects"] = []
doc["attachments"] = []
json.dump(doc, open(sys.argv[2], "w"))' "$work/defined.json" "$work/bare.json"
cat >"$work/place.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]},
 {"press": [0, 0]}, {"release": [0, 0]}]
JSON
check place 0 '^$' -- run --settings "$work/settings" play "$work/bare.json" "$work/place.json" "$work/inst.json"
check render-instance 0 '^$' -- run render "$work/inst.json" "$work/inst.png"
check render-original 0 '^$' -- run render "$bound" "$work/orig.png"
check same-letters 0 '^the instance draws the text$' -- "$python" -c '
import sys
import numpy
from PIL import Image
def blue(name):
    rgb = numpy.asarray(Image.open(name).convert("RGB")).astype(int)
    return (rgb[:, :, 2] > 150) & (rgb[:, :, 0] < 120)
inst, orig = blue(sys.argv[1]), blue(sys.argv[2])
def box(mask):
    ys, xs = numpy.nonzero(mask)
    return xs.min(), ys.min(), xs.max() - xs.min(), ys.max() - ys.min()
(ix, iy, iw, ih), (ox, oy, ow, oh) = box(inst), box(orig)
assert orig.sum() > 500, orig.sum()
assert abs(int(inst.sum()) - int(orig.sum())) < 0.1 * orig.sum(), (inst.sum(), orig.sum())
assert abs(iw - ow) <= 2 and abs(ih - oh) <= 2, ((iw, ih), (ow, oh))
assert ix < ox and iy < oy, "placed at the corner"
print("the instance draws the text")' "$work/inst.png" "$work/orig.png"
finish
