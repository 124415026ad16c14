#!/usr/bin/env bash
# The Object menu of a curve text bound to a circle, every module loaded:
# Hide Path takes the circle out of the picture and Show Path puts it back
# (Pillow compares the rendered pictures); Vertical Text is undone from the
# Edit menu. The document's own reader says the circle is hidden; a
# document that lost the hidden circle gets it back from the text's points.
# usage: curve_text_menu_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
bound=$root/modules/pathglyph/tests/data/bound.json
select='{"select": ["/pages/0/layers/0/objects/0"]}'
hide='{"menu": ["Object", "Hide Path"]}'
show='{"menu": ["Object", "Show Path"]}'
echo "[$select, $hide]" >"$work/hide.json"
echo "[$select, $hide, $show]" >"$work/show.json"
echo "[$select, $hide, {\"menu\": [\"Object\", \"Hide Path\"]}]" >"$work/twice.json"
check play-hide 0 '^$' -- run play "$bound" "$work/hide.json" "$work/hidden.json"
check play-show 0 '^$' -- run play "$bound" "$work/show.json" "$work/shown.json"
check hidden-path-offers-show 1 'no item "Hide Path"' -- run play "$bound" "$work/twice.json" "$work/twice_out.json"
check circle-hidden 0 '^hidden$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
print("hidden" if any("hidden" in o.get("flags", []) for o in objects if o.get("owner") != "LmTe") else "shown")' \
  "$work/hidden.json"
for name in bound hidden shown; do
  doc=$work/$name.json
  [ "$name" = bound ] && doc=$bound
  check "render-$name" 0 '^$' -- run render "$doc" "$work/$name.png"
done
check pictures 0 '^less ink hidden, same shown again$' -- "$python" -c '
import sys
import numpy
from PIL import Image
ink = lambda name: numpy.asarray(Image.open(name).convert("L")) < 128
bound, hidden, shown = (ink(sys.argv[i]) for i in (1, 2, 3))
assert hidden.sum() < bound.sum(), (hidden.sum(), bound.sum())
assert (shown == bound).all(), (shown != bound).sum()
print("less ink hidden, same shown again")' "$work/bound.png" "$work/hidden.png" "$work/shown.png"

# A document written without the hidden path (the binding names the text
# alone) gets it back from the points the curve text keeps: a hidden polygon
# tied to the text, the same picture, and Show Path shows it.
check pathless 0 '' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
for a in doc["attachments"]:
    if a["owner"] == "LmTe" and a["key"] == 0:
        gone = a["members"].pop(1)
layer = doc["pages"][0]["layers"][0]
layer["objects"] = [o for o in layer["objects"] if o.get("id") != gone]
json.dump(doc, open(sys.argv[2], "w"))' "$work/hidden.json" "$work/pathless.json"
check read-pathless 0 '^$' -- run convert "$work/pathless.json" "$work/restored.json"
path_state() {
  "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
ids = {o.get("id"): o for o in objects}
binding, = [a for a in doc["attachments"] if a["owner"] == "LmTe" and a["key"] == 0]
text, path = (ids[m] for m in binding["members"])
assert text["owner"] == "LmTe" and path["kind"] == 9 and len(path["points"]) > 100, path
print("hidden" if {"busy", "hidden"} <= set(path.get("flags", [])) else "shown")' "$1"
}
check restored-hidden-polygon 0 '^hidden$' -- path_state "$work/restored.json"
echo "[$select, $show]" >"$work/show_only.json"
check play-show-restored 0 '^$' -- run play "$work/restored.json" "$work/show_only.json" "$work/restored_shown.json"
check restored-shown 0 '^shown$' -- path_state "$work/restored_shown.json"
check render-restored 0 '^$' -- run render "$work/restored.json" "$work/restored.png"
check restored-picture 0 '^as hidden$' -- "$python" -c '
import sys
import numpy
from PIL import Image
a, b = (numpy.asarray(Image.open(sys.argv[i]).convert("L")) for i in (1, 2))
assert (a == b).all(), (a != b).sum()
print("as hidden")' "$work/hidden.png" "$work/restored.png"

vertical='{"menu": ["Object", "Vertical Text"]}'
echo "[$select, $vertical]" >"$work/vertical.json"
echo "[$select, $vertical, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undone.json"
flags() {
  run play "$bound" "$1" "$work/flags_out.json" && "$python" -c '
import base64, json, struct, sys
for page in json.load(open(sys.argv[1]))["pages"]:
    for layer in page["layers"]:
        for o in layer["objects"]:
            if o.get("owner") == "LmTe":
                b = base64.b64decode(o["plugin"])
                # the record follows the size word of a block that ends in the trailer mark
                at = 4 if struct.unpack_from("<I", b, len(b) - 16)[0] == 100564 else 0
                print("vertical" if struct.unpack_from("<I", b, at + 152)[0] & 1 else "tangent")' \
    "$work/flags_out.json"
}
check vertical 0 '^vertical$' -- flags "$work/vertical.json"
check vertical-undone 0 '^tangent$' -- flags "$work/undone.json"

finish
