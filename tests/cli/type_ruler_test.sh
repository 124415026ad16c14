#!/usr/bin/env bash
# Text ruler: with every module loaded, a played script shows the text
# ruler (Ctrl+Alt+T: the Type palette with its ruler) for the first
# paragraph of a letter: the ruler stands under the text as the view shows
# it (the same letter moved 40 points right moves every marker 40 pixels),
# and its markers are the module's pictures (Pillow finds each by its exact
# pixels, as the module's picture script draws them). Then two paragraphs
# are selected and the ruler worked: a click adds a tab stop at 1.5 in, the
# left margin is dragged to 0.5 in, a tab stop is dragged off, one is set
# in the Tabs dialog (Decimal, 2.25 in, leader "."), and "Decimal Tab"
# picked from the tab kind menu makes the next click add a decimal tab stop.
# Python reads the paragraphs' rulers from the written document and Pillow
# finds the tab markers in the ruler's snapshot.
# usage: type_ruler_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_ruler "the type module is not built"
  exit 0
fi
doc=$root/modules/fontstyler/tests/data/ruler-letter.json # three paragraphs, 300 pt wide, in inches
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

# markers SHOTS [-end]: the ruler's markers in the palette's last picture
# (its opening one, or the one at the end of the run).
markers() {
  local shot
  shot=$(ls "$1"/*-fontstyler-9998"${2:-}".png | tail -n 1)
  "$python" "$here/ruler_markers.py" "$shot" 1205 300
}
# The first paragraph (no tab stops, no indents) on the ruler: the first-line
# indent and the left margin at the text's start, the right margin at its
# end (300 points on), default marks every half inch up to it.
cat >"$work/show.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]}]
JSON
shown='^start -?[0-9]+$
^indents at start: yes$
^default marks: 36 72 108 144 180 216 252 288$
^tabs: $'
check ruler-show-play 0 '^$' -- run --snapshot "$work/show" play "$doc" "$work/show.json" "$work/show-out.json"
check ruler-show-markers 0 "$shown" -- markers "$work/show"
check ruler-moved-doc 0 '' -- "$python" - "$doc" "$work/moved.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
text = doc["pages"][0]["layers"][0]["objects"][0]
for key in ("frame", "bounds"):
    text[key] = [text[key][0], text[key][1] + 40, text[key][2], text[key][3] + 40]
json.dump(doc, open(sys.argv[2], "w"))
PY
check ruler-moved-play 0 '^$' -- run --snapshot "$work/moved" play "$work/moved.json" "$work/show.json" \
  "$work/moved-out.json"
check ruler-moved-markers 0 "$shown" -- markers "$work/moved"
start=$(markers "$work/show" | sed -n 's/^start //p')
moved=$(markers "$work/moved" | sed -n 's/^start //p')
check ruler-follows-text 0 '^40$' -- echo $((moved - start))

# The ruler item's pixels of a position from the text's start, one point a
# pixel; the left margin marker is taken on the ruler's bottom row, tab
# stops and free space in its middle.
at() { echo "[$((start + $1)), $2]"; }
cat >"$work/ruler.json" <<JSON
[{"edit": "$text", "range": [14, 30]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"dialog": [1205, {"press": $(at 108 8)}]}, {"dialog": [1205, {"release": $(at 108 8)}]},
 {"dialog": [1205, {"press": $(at 200 8)}]}, {"dialog": [1205, {"release": $(at 200 8)}]},
 {"dialog": [1205, {"press": $(at 0 14)}]}, {"dialog": [1205, {"move": $(at 20 14)}]},
 {"dialog": [1205, {"release": $(at 36 14)}]},
 {"dialog": [1205, {"press": $(at 200 8)}]}, {"dialog": [1205, {"release": $(at 200 -5)}]},
 {"dialog": [1205, {"double-click": $(at 108 8)}]}, {"dialog": [2213]}, {"dialog": [2220, 2.25]},
 {"dialog": [2222, "."]}, {"dialog": [1]},
 {"dialog": [2321, {"arrow": 2323, "choose": "Decimal Tab"}]},
 {"dialog": [1205, {"press": $(at 250 8)}]}, {"dialog": [1205, {"release": $(at 250 8)}]},
 {"select": ["$text"]}]
JSON
check ruler-play 0 '^$' -- run --snapshot "$work/shots" play "$doc" "$work/ruler.json" "$work/out.json"

# Each paragraph: "left first | kind@position leader ..." from the written document.
rulers() {
  "$python" - "$1" <<'PY'
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
for p in content["paragraphs"]:
    f = content["formats"][p["format"]]
    tabs = content["rulers"][f["ruler"]]["tabs"] if "ruler" in f else []
    print("%g %g |" % (f.get("leftMargin", 0), f.get("firstLine", 0)),
          " ".join("%d@%g%s" % (t["kind"], t["position"], chr(t["leader"]) if t.get("leader") else "") for t in tabs))
PY
}
check ruler-paragraphs 0 '^0 0 \|\s*$
^36 36 \| 3@162\. 3@250$
^36 36 \| 3@162\. 3@250$' -- rulers "$work/out.json"

# The tab markers in the palette's last snapshot, the whole text selected:
# the first paragraph has no tab stops, so both are drawn mixed, in grey;
# the one dragged off (200) is gone, the default marks follow the last, and
# the paragraphs' indents differ.
check ruler-snapshot-tabs 0 "^start $start\$
^indents at start: no\$
^default marks: 252 288\$
^tabs: 3@162 mixed 3@250 mixed\$" -- markers "$work/shots" -end
finish
