#!/usr/bin/env bash
# Vertical text ruler: with every module loaded and double-byte text on, a
# played script puts a vertical letter in edit, shows the vertical text
# ruler (Ctrl+Alt+W: the Type palette and, beside it, the vertical ruler's
# window) and clicks on it 60 pt down the text. Python reads the new tab
# stop from the written document, and Pillow finds the tab markers of the
# vertical ruler's last snapshot standing down its item.
# usage: type_vertical_ruler_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_vertical_ruler "the type module is not built"
  exit 0
fi
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

# The ruler letter (100 pt tall) set vertical, its first paragraph with a
# tab stop at 36 pt.
"$python" - "$root/modules/fontstyler/tests/data/ruler-letter.json" "$work/vertical.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
content = doc["pages"][0]["layers"][0]["objects"][0]["content"]
content["flags"] = 0x400
content["rulers"] = [{"interval": 36.0, "tabs": [{"position": 36.0, "kind": 0}]}]
content["formats"] = [dict(content["formats"][0], ruler=0)]
json.dump(doc, open(sys.argv[2], "w"))
PY

# The vertical ruler item's pixels: the text starts 10 pixels down, one
# point a pixel; tab stops are taken across its middle.
cat >"$work/ruler.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "W", "modifiers": ["control", "alt"]},
 {"dialog": [1206, {"press": [8, 70]}]}, {"dialog": [1206, {"release": [8, 70]}]},
 {"select": ["$text"]}]
JSON
check vertical-ruler-play 0 '^$' -- run --double-byte-text --snapshot "$work/shots" play "$work/vertical.json" \
  "$work/ruler.json" "$work/out.json"

tabs() {
  "$python" - "$1" <<'PY'
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
f = content["formats"][content["paragraphs"][0]["format"]]
print(" ".join("%d@%g" % (t["kind"], t["position"]) for t in content["rulers"][f["ruler"]]["tabs"]))
PY
}
check vertical-ruler-tabs 0 '^0@36 0@60$' -- tabs "$work/out.json"

# The vertical ruler's last snapshot: each tab stop's stem is a dark row
# across the item's marker columns at 10 + its position down the item
# (within a pixel); the face and the text's strip are lighter.
stems() {
  "$python" - "$1" <<'PY'
import glob, sys
import numpy as np
from PIL import Image
shots = sorted(glob.glob(sys.argv[1] + "/*-fontstyler-3003-end.png"))
if not shots:
    sys.exit("no snapshot of the vertical ruler")
a = np.asarray(Image.open(shots[-1]).convert("L")).astype(int)
# Docked, the window fills the side band the host laid out right of the view.
import json
side = json.load(open(sys.argv[1] + "/host-document-window.json"))["items"]["7"]
print("size", a.shape[1], "x", "band" if a.shape[0] == side["height"] else a.shape[0])
dark = [y for y in range(a.shape[0]) if (a[y, 6:10] < 160).all()]
for want in (36, 60, 80):
    print(want, "found" if any(abs(y - (19 + 10 + want)) <= 1 for y in dark) else "missing")
PY
}
check vertical-ruler-snapshot 0 '^size 16 x band
^36 found
^60 found
^80 missing$' -- stems "$work/shots"
finish
