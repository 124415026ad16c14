#!/usr/bin/env bash
# Vertical text ruler: with every module loaded and double-byte text on, a
# played script puts a vertical letter in edit and shows the vertical text
# ruler (Ctrl+Alt+W: the Type palette and, beside it, the vertical ruler's
# window): Pillow finds the ruler's markers standing down its item, each by
# the exact pixels of its standing picture, the text's top where the text
# stands in the view. A click on it 60 pt down the text adds a tab stop:
# Python reads it from the written document, and Pillow finds the markers
# again in the vertical ruler's last snapshot.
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

# markers SHOTS [-end]: the vertical ruler's markers in its window's last
# picture (its opening one, or the one at the end of the run).
markers() {
  local shot
  shot=$(ls "$1"/*-fontstyler-3003"${2:-}".png | tail -n 1)
  "$python" "$here/ruler_markers.py" "$shot" 1206 100
}
cat >"$work/show.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "W", "modifiers": ["control", "alt"]}]
JSON
check vertical-show-play 0 '^$' -- run --double-byte-text --snapshot "$work/show" play "$work/vertical.json" \
  "$work/show.json" "$work/show-out.json"
check vertical-show-markers 0 '^start -?[0-9]+$
^indents at start: yes$
^default marks: 72$
^tabs: 0@36$' -- markers "$work/show"
start=$(markers "$work/show" | sed -n 's/^start //p')

# The vertical ruler item's pixels: one point a pixel down from the text's
# top; tab stops are taken across its middle.
at=$((start + 60))
cat >"$work/ruler.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "W", "modifiers": ["control", "alt"]},
 {"dialog": [1206, {"press": [8, $at]}]}, {"dialog": [1206, {"release": [8, $at]}]},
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

# The vertical ruler's last snapshot: docked, the window fills the side
# band the host laid out right of the view (the text's top moved up the
# item with it); the tab stops stand down the item where they are on the
# text, from its top.
size() {
  "$python" - "$1" <<'PY'
import glob, json, sys
from PIL import Image
shot = sorted(glob.glob(sys.argv[1] + "/*-fontstyler-3003-end.png"))[-1]
width, height = Image.open(shot).size
side = json.load(open(sys.argv[1] + "/host-document-window.json"))["items"]["7"]
print("size", width, "x", "band" if height == side["height"] else height)
PY
}
check vertical-ruler-size 0 '^size 16 x band$' -- size "$work/shots"
check vertical-ruler-snapshot 0 '^start -?[0-9]+$
^tabs: 0@36( mixed)? 0@60( mixed)?$' -- markers "$work/shots" -end
finish
