#!/usr/bin/env bash
# The Document Layout palette's row pictures through `lumaro play`, every
# module loaded: on page 2 ("Body", opened) the eye of "Text B" hides it,
# the lock of "Shared notes" locks it, the printable picture of page "Intro"
# makes its layers not printable, and a double click on the eye of "Text B"
# in a second run leaves it as it was. The written documents are read by
# Python; the page with the hidden layer renders as the sample with that
# layer hidden by hand (ImageMagick).
# usage: layout_row_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Rows with Body opened: 1 Master, 2 Intro, 3 Body, 4 Shared notes, 5 Text B,
# 6 Body's master row, 7 End. The pictures sit at the list's right: eye,
# lock, printable, colour override.
eye=186 lock=202 printable=218
cat >"$work/clicks.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3, "x": 5}]},
 {"dialog": [100, {"row": 5, "x": $eye}]},
 {"dialog": [100, {"row": 4, "x": $lock}]},
 {"dialog": [100, {"row": 2, "x": $printable}]}]
JSON
check play-clicks 0 '^$' -- run play "$sample" "$work/clicks.json" "$work/out.json"
layers='
import json, sys
f = json.load(open(sys.argv[1]))
for i in (1, 2):
    print(i, [(l.get("name", l.get("layer")), l["visible"], l.get("locked"), l["printable"]) for l in f["pages"][i]["layers"]])'
check text-b-hidden-notes-locked 0 "^2 \[\(0, True, None, True\), \(1, True, None, True\), \('Text B', False, False, False\), \('Shared notes', True, True, True\)\]" \
  -- "$python" -c "$layers" "$work/out.json"
check intro-not-printable 0 "^1 \[\(0, True, None, False\), \(1, True, None, False\), \('Text A', True, False, False\), \('Notes A', True, False, False\), \('Guides', True, False, False\)\]" \
  -- "$python" -c "$layers" "$work/out.json"

# A double click on the eye: the first click hides, the second shows again.
cat >"$work/double.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3, "x": 5}]},
 {"dialog": [100, {"row": 5, "x": $eye, "open": true}]}]
JSON
check play-double 0 '^$' -- run play "$sample" "$work/double.json" "$work/double-out.json"
check double-click-leaves-visible 0 "^2 \[.*\('Text B', True, False, True\)" -- "$python" -c "$layers" \
  "$work/double-out.json"

# The rendered page leaves the hidden layer out, as the sample does with it hidden by hand.
"$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
layer = [l for l in f["pages"][2]["layers"] if l.get("name") == "Text B"][0]
layer["visible"] = False
layer["printable"] = False
json.dump(f, open(sys.argv[2], "w"))' "$sample" "$work/by-hand.json"
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png" --page 3
check render-by-hand 0 '^$' -- run render "$work/by-hand.json" "$work/by-hand.png" --page 3
check render-sample 0 '^$' -- run render "$sample" "$work/sample.png" --page 3
check hidden-layer-left-out 0 '^0' -- /usr/bin/compare -metric AE "$work/out.png" "$work/by-hand.png" null:
check sample-differs 1 '' -- bash -c '[ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]' _ "$work/out.png" \
  "$work/sample.png"
finish
