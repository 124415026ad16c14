#!/usr/bin/env bash
# The object tools reached the way users reach them, every module loaded:
# the Align palette's Apply can be pressed with one object selected only
# while a tool's hook runs (a dimension tool), and not once it is gone;
# Arrange > Cut Along Top Object has the knife cut the other selected
# objects along the top one; a free smart line turned by the host takes the
# turn into its own points (no transformation stays, its SVG line turned);
# a dimension object written without data gets its owner's default record,
# which is saved and opens again. Documents are read back by Python, the
# SVG by the standard XML parser, the dimension record by an independent
# reader.
# usage: object_tools_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
objects() {  # objects FILE: kind and frame of each object of the first layer
  "$python" -c '
import json, sys
for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]:
    print(o["kind"], " ".join("%g" % round(x, 2) for x in o["frame"]))' "$1"
}
sorted_objects() { objects "$1" | sort; }

# Align: one box selected, Each Other: Apply is disabled; a dimension tool's
# hook enables it (the run goes to the hook, the boxes stay); choosing the
# rectangle tool takes the hook away and disables it again.
check align-fixture 0 '' -- "$python" "$here/align_fixture.py" "$work"
boxes=$work/three-boxes.json
# (Answers right after a tool's choice are for the tool's options: the box
# is selected again in between.)
select='{"select": ["/pages/0/layers/0/objects/1"]}'
one="$select"', {"key": "F6"}, {"dialog": [211]}'
printf '[%s, {"dialog": [240]}]' "$one" >"$work/apply-one.json"
printf '[%s, {"tool": "Dm01"}, %s, {"dialog": [240]}]' "$one" "$select" >"$work/apply-hooked.json"
printf '[%s, {"tool": "Dm01"}, {"tool": "RECT"}, %s, {"dialog": [240]}]' "$one" "$select" >"$work/apply-unhooked.json"
check apply-disabled-one-object 1 '240' -- run play "$boxes" "$work/apply-one.json" "$work/one-out.json"
check apply-enabled-while-hooked 0 '^$' -- run play "$boxes" "$work/apply-hooked.json" "$work/hooked-out.json"
check hooked-run-moves-nothing 0 '' -- test "$(objects "$work/hooked-out.json")" = "$(objects "$boxes")"
check apply-disabled-after-hook 1 '240' -- run play "$boxes" "$work/apply-unhooked.json" "$work/unhooked-out.json"

# The knife along the top object: a box 100 wide under a bar crossing it
# from top to bottom; the box is cut in three along the bar's outline, the
# bar is left as it was.
"$python" - "$boxes" "$work/bar.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
layer = doc["pages"][0]["layers"][0]
def rect(top, left, bottom, right):
    r = [top, left, bottom, right]
    return {"kind": 4, "bounds": r, "frame": r, "fill": 0, "flags": ["closed"]}
layer["objects"] = [rect(20.0, 0.0, 60.0, 100.0), rect(10.0, 40.0, 70.0, 60.0)]
json.dump(doc, open(sys.argv[2], "w"))
PY
cut='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}'
printf '[%s, {"menu": ["Arrange", "Cut Along Top Object"]}]' "$cut" >"$work/cut.json"
printf '[%s, {"menu": ["Arrange", "Cut Along Top Object"]}, {"undo": 1}]' "$cut" >"$work/cut-undo.json"
check cut-along 0 '^$' -- run play "$work/bar.json" "$work/cut.json" "$work/cut-out.json"
check cut-in-three 0 '^10 20 0 60 40
10 20 40 60 60
10 20 60 60 100
4 10 40 70 60$' -- sorted_objects "$work/cut-out.json"
check cut-undone 0 '^$' -- run play "$work/bar.json" "$work/cut-undo.json" "$work/cut-undone.json"
check cut-undone-same 0 '' -- test "$(objects "$work/cut-undone.json")" = "$(objects "$work/bar.json")"
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Arrange", "Cut Along Top Object"]}]' >"$work/cut-one.json"
check cut-needs-two 1 'select two objects' -- run play "$work/bar.json" "$work/cut-one.json" "$work/cut-one-out.json"

# A free smart line drawn across empty paper and turned a quarter: its owner
# takes the turn into its points, so the document keeps no transformation
# and the SVG's line runs up and down about the same centre.
/usr/bin/python3 "$root/modules/connector/tests/data/two_boxes.py" "$sample" "$work/two-boxes.json"
printf '[%s, %s]' '{"tool": "OLn1"}, {"press": [300, 400]}, {"move": [350, 400]}, {"release": [400, 400]}' \
  '{"transform": {"rotate": 90}}' >"$work/turn-line.json"
check turn-free-line 0 '^$' -- run play "$work/two-boxes.json" "$work/turn-line.json" "$work/line-turned.json"
check line-keeps-no-transform 0 '^ok$' -- "$python" -c '
import json, sys
line = [o for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"] if o.get("owner") == "OLnk"]
print("ok" if len(line) == 1 and "transform" not in line[0] else line)' "$work/line-turned.json"
check line-svg 0 '^$' -- run convert "$work/line-turned.json" "$work/line-turned.svg"
check svg-line-turned 0 '^ok$' -- "$python" -c '
import sys, xml.etree.ElementTree as ET
NS = "{http://www.w3.org/2000/svg}"
svg = sys.argv[1].replace(".svg", "-Shapes.svg")
root = ET.parse(svg).getroot()
turned = [e for e in root.iter() if "rotate" in (e.get("transform") or "") or "matrix" in (e.get("transform") or "")]
lines = list(root.iter(NS + "line"))
if len(lines) != 1 or turned:
    sys.exit("lines %d, transformed elements %d" % (len(lines), len(turned)))
x1, y1, x2, y2 = (float(lines[0].get(k).replace("px", "")) for k in ("x1", "y1", "x2", "y2"))
ok = abs(x1 - 350) < 1 and abs(x2 - 350) < 1 and abs(abs(y2 - y1) - 100) < 1 and abs((y1 + y2) / 2 - 400) < 1
print("ok" if ok else (x1, y1, x2, y2))' "$work/line-turned.svg"

# A dimension object stored without its data: its owner gives the default
# record (no tool's kind yet, no points, the default format), which is saved with it and
# reads back when the copy is opened again.
writer=$root/modules/calipers/tests/data/dimension_record.py
"$python" "$writer" doc "$work/dim.json"
"$python" - "$work/dim.json" "$work/dim-new.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
del doc["pages"][0]["layers"][0]["objects"][0]["plugin"]
json.dump(doc, open(sys.argv[2], "w"))
PY
check new-dimension-opens 0 '^$' -- run convert "$work/dim-new.json" "$work/dim-given.json"
record_of() {
  "$python" -c '
import base64, json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
open(sys.argv[2], "wb").write(base64.b64decode(o["plugin"]))' "$1" "$2" && "$python" "$writer" read "$2"
}
check default-record 0 '"frame": \[0, 0, 0, 0\], "kind": 0, "point0": \[0, 0\], "precision": 2' -- record_of "$work/dim-given.json" "$work/dim.bin"
check default-record-reopens 0 '^$' -- run convert "$work/dim-given.json" "$work/dim-again.json"
check default-record-kept 0 '' -- cmp "$work/dim-given.json" "$work/dim-again.json"
"$python" - "$work/dim-new.json" "$work/dim-stranger.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"][0]["layers"][0]["objects"][0]["owner"] = "Zzzz"
json.dump(doc, open(sys.argv[2], "w"))
PY
check no-owner-no-default 1 "plugin: missing, and its owner 'Zzzz' is not loaded" -- \
  run convert "$work/dim-stranger.json" "$work/dim-stranger-out.json"
finish
