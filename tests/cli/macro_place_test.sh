#!/usr/bin/env bash
# Placing macros on the command line: a macro made of the sample's group is
# picked on the Macros palette and placed with the Macro tool by a click (an
# instance of its picture's size with its top-left corner at the click) and
# by a drag (an instance in the dragged rectangle); a macro that unlinks on
# creation places plain objects, which a render draws. The written
# instances carry their macro's record and picture; a conversion keeps
# them; an undone place leaves nothing.
# usage: macro_place_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_all_modules

# The sample's group dropped on the document grid and named "Pair of boxes".
cp "$root/tests/cli/data/define-macro.json" "$work/define.json"
check define 0 'Enter macro name\.$' -- run --settings "$work/settings" play "$sample" "$work/define.json" "$work/defined.json"
# A second macro of the same picture that places plain objects.
check plain-macro 0 '^$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
plain = dict(doc["macros"][0], name="Plain", unlinkOnCreate=1)
plain["entry"] = doc["macros"][0]["entry"][:7] + [999]
doc["macros"].append(plain)
json.dump(doc, open(sys.argv[2], "w"))' "$work/defined.json" "$work/doc.json"

cat >"$work/place.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]},
 {"press": [300, 200]}, {"release": [300, 200]},
 {"press": [400, 300]}, {"move": [330, 260]}, {"release": [250, 220]},
 {"dialog": [101, {"cell": 2}]}, {"press": [100, 80]}, {"release": [100, 80]}]
JSON
check play-places 0 '^$' -- run --settings "$work/settings" play "$work/doc.json" "$work/place.json" "$work/out.json"
check convert-keeps 0 '^$' -- run convert "$work/out.json" "$work/copy.json"
check placed 0 '^placed$' -- "$python" -c '
import base64, json, struct, sys
doc, out, copy = (json.load(open(p)) for p in sys.argv[1:4])
before = doc["pages"][0]["layers"][0]["objects"]
objects = out["pages"][0]["layers"][0]["objects"]
assert objects[:len(before)] == before
click, drag, plain = objects[len(before):]
macro = out["macros"][0]
top, left, bottom, right = macro["pictureFrame"]
assert click["kind"] == drag["kind"] == 52 and click["owner"] == drag["owner"] == "MACO", (click, drag)
assert click["name"] == "Pair of boxes"
assert click["frame"] == [200, 300, 200 + bottom - top, 300 + right - left], click["frame"]
assert drag["frame"] == [220, 250, 300, 400], drag["frame"]
# Each instance carries its macro: the stream version, the draw option, the
# macro record, the picture size and the picture, in the machine order.
for instance in click, drag:
    stream = base64.b64decode(instance["plugin"])
    assert len(stream) == instance["pluginSize"] == 8 + 88 + 4 + macro["pictureSize"], len(stream)
    version, option = struct.unpack_from("<II", stream)
    assert (version, option) == (0x1E6034, 0), (version, option)
    assert stream[8:8 + 32].split(b"\0")[0] == b"Pair of boxes"
    assert list(struct.unpack_from("<8H", stream, 8 + 52)) == macro["entry"]
    assert struct.unpack_from("<I", stream, 96)[0] == macro["pictureSize"]
    assert stream[100:] == base64.b64decode(macro["picture"])
group = doc["pages"][1]["layers"][0]["objects"][0]
assert plain["kind"] == 99 and "owner" not in plain and len(plain["members"]) == len(group["members"]), plain
assert plain["frame"][:2] == [80, 100], plain["frame"]
assert len(out["macros"]) == 2
assert copy["pages"][0]["layers"][0]["objects"] == objects
print("placed")' "$work/doc.json" "$work/out.json" "$work/copy.json"

# The plain copy is drawn where it was placed (ImageMagick reads the render).
check render 0 '^$' -- run render "$work/out.json" "$work/page.png"
check render-before 0 '^$' -- run render "$work/doc.json" "$work/before.png"
# The pixels of the copy's place that changed from the render before.
changed() {
  local n
  n=$(compare -metric AE "$work/before.png[181x81+100+80]" "$work/page.png[181x81+100+80]" null: 2>&1)
  awk -v n="$n" 'BEGIN { print (n ~ /^[0-9.e+]+$/ && n + 0 > 1000 ? "drawn" : "unchanged " n) }'
}
check copy-drawn 0 '^drawn$' -- changed

# The palette draws its cells at idle time, the last queued first: the
# picture shows only once the clock has ticked.
echo '[{"menu": ["Palettes", "Macros..."]}, {"clock": 100}, {"clock": 100}, {"clock": 100}]' >"$work/show.json"
check play-shows-cells 0 '^$' -- run --settings "$work/settings" --snapshot "$work/shots" play "$work/doc.json" "$work/show.json" "$work/shown.json"
# Pixels of the first cell that are not white, when opened and at the end.
cell_ink() {
  convert "$work/shots/$1" -crop 47x47+4+26 +repage -fuzz 2% -fill black +opaque white -fill white -opaque white \
    -negate -format '%[fx:round(mean*w*h)]' info:
}
check cells-empty-when-opened 0 '^0$' -- cell_ink 02-Macros-panel-300.png
check cells-drawn-at-the-end 0 '^[0-9]{3,}$' -- cell_ink 04-Macros-panel-300-end.png

# A cell dragged out of the document grid and let go on the page places an
# instance of its picture's size there, as one undo step.
cat >"$work/cell-drag.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1, "drag-to": [200, 150]}]}]
JSON
check play-cell-drag 0 '^$' -- run --settings "$work/settings" play "$work/doc.json" "$work/cell-drag.json" "$work/dragged.json"
sed 's/}]}]$/}]}, {"undo": 1}]/' "$work/cell-drag.json" >"$work/cell-drag-undone.json"
check play-cell-drag-undone 0 '^$' -- \
  run --settings "$work/settings" play "$work/doc.json" "$work/cell-drag-undone.json" "$work/dragged-undone.json"
check cell-dragged 0 '^dragged$' -- "$python" -c '
import json, sys
doc, out, undone = (json.load(open(p)) for p in sys.argv[1:4])
before = doc["pages"][0]["layers"][0]["objects"]
objects = out["pages"][0]["layers"][0]["objects"]
assert objects[:len(before)] == before and len(objects) == len(before) + 1, len(objects)
top, left, bottom, right = out["macros"][0]["pictureFrame"]
instance = objects[-1]
assert instance["kind"] == 52 and instance["name"] == "Pair of boxes", instance
assert instance["frame"] == [150, 200, 150 + bottom - top, 200 + right - left], instance["frame"]
assert undone["pages"] == doc["pages"]
print("dragged")' "$work/doc.json" "$work/dragged.json" "$work/dragged-undone.json"

# An undone place takes the instance away again.
cat >"$work/undone.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]},
 {"press": [300, 200]}, {"release": [300, 200]}, {"undo": 1}]
JSON
check play-undone 0 '^$' -- run --settings "$work/settings" play "$work/doc.json" "$work/undone.json" "$work/undone-out.json"
check nothing-left 0 '^kept$' -- "$python" -c '
import json, sys
doc, out = (json.load(open(p)) for p in sys.argv[1:3])
assert out["pages"] == doc["pages"]
print("kept")' "$work/doc.json" "$work/undone-out.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-places 0 '^$' -- \
  run --settings "$work/settings-all" play "$work/doc.json" "$work/place.json" "$work/all-out.json"
check all-modules-same 0 '^same$' -- "$python" -c '
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
assert a["pages"] == b["pages"]
print("same")' "$work/out.json" "$work/all-out.json"
finish
