#!/usr/bin/env bash
# A macro made of a curve text, every module loaded: the text bound to the
# circle is dropped on the Macros palette's grid, the objects taken away and
# an instance placed at the page's corner; the instance's picture draws the
# text as the original does (Pillow: the same blue letters, moved). Unlinked,
# the copy is a curve text bound to a hidden copy of its path again: retyped,
# its letters stay on that circle (the independent reader and Pillow), and
# one undo brings the instance back with no path left behind.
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

unlink='{"select": ["/pages/0/layers/0/objects/0"]}, {"dialog": [410, {"menu": "Unlink "}]}'
echo "[{\"menu\": [\"Palettes\", \"Macros...\"]}, $unlink]" >"$work/unlink.json"
check unlink 0 '^$' -- run --settings "$work/settings" play "$work/inst.json" "$work/unlink.json" "$work/unlinked.json"
check bound-again 0 '^bound$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
text, path = doc["pages"][0]["layers"][0]["objects"]
assert (text["kind"], text["owner"]) == (52, "LmTe") and text["frame"][:2] == [0, 0], text["frame"]
assert path["kind"] == 9 and "hidden" in path["flags"], path
bindings = [a["members"] for a in doc["attachments"] if a["owner"] == "LmTe" and a["key"] == 0]
assert bindings == [[text["id"], path["id"]]], doc["attachments"]
print("bound")' "$work/unlinked.json"
read -r h v < <("$python" "$here/curve_text_check.py" centre-of "$work/unlinked.json" 0 | tr , ' ')
echo "[{\"tool\": \"LmTe\"}, {\"press\": [$h, $v]}, {\"release\": [$h, $v]}, {\"key\": \"End\"}, {\"type\": \"ok\"},
 {\"key\": \"Escape\"}]" >"$work/retype.json"
check retype 0 '^$' -- run play "$work/unlinked.json" "$work/retype.json" "$work/retyped.json"
check retyped-text 0 '^Lumaro sample drawing ?ok$' -- "$python" "$here/curve_text_check.py" text "$work/retyped.json"
# The hidden path named for the reader, which finds circles by name.
"$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"][0]["layers"][0]["objects"][1]["name"] = "copied"
json.dump(doc, open(sys.argv[2], "w"))' "$work/retyped.json" "$work/named.json"
check on-copied-path 0 '^24 placed' -- "$python" "$here/curve_text_check.py" on-circle "$work/named.json" copied 0.05
check render-retyped 0 '^$' -- run render "$work/retyped.json" "$work/retyped.png"
check letters-round-the-circle 0 '^the letters follow the circle$' -- "$python" -c '
import json, math, sys
import numpy
from PIL import Image
top, left, bottom, right = json.load(open(sys.argv[2]))["pages"][0]["layers"][0]["objects"][1]["frame"]
rgb = numpy.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
ys, xs = numpy.nonzero((rgb[:, :, 2] > 150) & (rgb[:, :, 0] < 120))
assert len(xs) > 500, len(xs)
radius = (right - left) / 2
far = numpy.hypot(xs + 0.5 - (left + right) / 2, ys + 0.5 - (top + bottom) / 2)
# Every letter stands on the outline (descenders reach inside), within a
# letter height of it.
assert far.min() > radius - 8 and far.max() < radius + 24, (far.min(), far.max(), radius)
turn = numpy.degrees(numpy.arctan2(ys - (top + bottom) / 2, xs - (left + right) / 2))
assert numpy.ptp(turn) > 150, numpy.ptp(turn)
print("the letters follow the circle")' "$work/retyped.png" "$work/retyped.json"

echo "[{\"menu\": [\"Palettes\", \"Macros...\"]}, $unlink, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undo.json"
check unlink-undone 0 '^$' -- run --settings "$work/settings" play "$work/inst.json" "$work/undo.json" "$work/undone.json"
check instance-back 0 '^one instance$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
assert [(o["kind"], o["owner"]) for o in objects] == [(52, "MACO")], objects
assert not doc.get("attachments"), doc["attachments"]
print("one instance")' "$work/undone.json"
# Resized or turned, the instance unlinks into a copy drawn as the instance
# was, the text's path fitted with it (ImageMagick counts the pixels that
# differ) and nothing more on the page than the text and its hidden path.
sized() {
  "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
instance = doc["pages"][0]["layers"][0]["objects"][0]
top, left, bottom, right = instance["frame"]
k, fixed = float(sys.argv[2]), lambda x: round(x * 65536) / 65536
instance["frame"] = instance["bounds"] = [100.0, 80.0, fixed(100 + k * (bottom - top)), fixed(80 + k * (right - left))]
json.dump(doc, open(sys.argv[3], "w"))' "$work/inst.json" "$1" "$2"
}
sized 2 "$work/doubled.json"
sized 0.5 "$work/halved.json"
echo '[{"select": ["/pages/0/layers/0/objects/0"]}, {"transform": {"rotate": 30}}]' >"$work/turn.json"
check turn-instance 0 '^$' -- run play "$work/doubled.json" "$work/turn.json" "$work/turned.json"
for name in doubled halved turned; do
  check "unlink-$name" 0 '^$' -- run --settings "$work/settings" play "$work/$name.json" "$work/unlink.json" \
    "$work/$name-unlinked.json"
  check "$name-text-and-path" 0 '^text and path$' -- "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
assert [(o["kind"], o.get("owner")) for o in objects] == [(52, "LmTe"), (9, None)], objects
print("text and path")' "$work/$name-unlinked.json"
  run render "$work/$name.json" "$work/$name.png"
  run render "$work/$name-unlinked.json" "$work/$name-unlinked.png"
  check "$name-drawn-as-the-instance" 0 '^same$' -- "$python" -c '
import subprocess, sys
out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", sys.argv[1], sys.argv[2], "null:"],
                     capture_output=True, text=True).stderr
print("same" if float(out.split()[0]) < 40 else "differ in " + out)' "$work/$name.png" "$work/$name-unlinked.png"
done
finish
