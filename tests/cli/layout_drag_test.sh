#!/usr/bin/env bash
# Rows of the Document Layout palette dragged through `lumaro play`, every
# module loaded: with Intro opened, its "Text A" dragged onto the lower half
# of "Guides" (a move behind it), "Notes A" dragged with the copy key onto
# Body's row (a copy on top of Body, which opens under it), the objects of
# "Text A" and "Notes A" dragged onto the trash, and two of Body's objects
# selected in the document and dropped on End's row (End's drop layer, the
# "Shared notes" it shows with Body). Python reads the layer order, the
# copy, the deletions and the objects' new layer; four undos give back the
# sample's pages (JSON compared in Python) and ImageMagick finds Intro and
# Body drawn as the sample's, while the dragged document draws them
# otherwise. A drag onto the trash with
# a locked layer among the rows shows the refusal and deletes nothing.
# usage: layout_drag_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Rows with Intro opened: 1 Master, 2 Intro, 3 Guides, 4 Notes A, 5 Text A,
# 6 Intro's master row, 7 Body, 8 End. After the move: 4 Text A, 5 Notes A;
# the two layers opened: 5 Text A's object, 7 Notes A's object. Once they
# are gone Body, opened by the copy, is row 7 and End row 12.
cat >"$work/drag.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"drag": [5, 3], "half": "lower"}]},
 {"dialog": [100, {"drag": [5, 7], "modifiers": ["control"]}]},
 {"dialog": [100, {"row": 4, "x": 22}]}, {"dialog": [100, {"row": 6, "x": 22}]},
 {"dialog": [100, {"row": 5}]}, {"dialog": [100, {"row": 7, "modifiers": ["control"]}]},
 {"dialog": [100, {"drag": [5, 311]}]},
 {"select": ["/pages/2/layers/2/objects/0", "/pages/2/layers/4/objects/0"]}, {"drop": [100, 12]}]
JSON
check play-drag 0 '^$' -- run play "$sample" "$work/drag.json" "$work/out.json"
layers='
import json, sys
for p in json.load(open(sys.argv[1]))["pages"][1:3]:
    print(p["name"], *["%s:%d" % (l["name"], len(l["objects"])) for l in p["layers"] if "name" in l])'
check moved-copied-deleted-dropped 0 '^Intro Notes A:0 Text A:0 Guides:2\|Body Text B:0 Shared notes:3 Notes A:0$' \
  -- joined "$python" -c "$layers" "$work/out.json"
# The copy is a layer of its own, not the Intro layer on two pages.
check copy-own 0 '^False$' -- "$python" -c '
import json, sys
pages = json.load(open(sys.argv[1]))["pages"]
print(any("layer" in l and l["layer"] not in (0, 1) for l in pages[2]["layers"]))' "$work/out.json"

# Four undos: the sample's pages again (a password's salted hash is made
# anew with each write).
"$python" -c '
import json, sys
steps = json.load(open(sys.argv[1])); steps.append({"undo": 4}); json.dump(steps, open(sys.argv[2], "w"))' \
  "$work/drag.json" "$work/undo.json"
echo '[{"menu": ["Palettes", "Document Layout..."]}]' >"$work/open.json"
check play-undo 0 '^$' -- run play "$sample" "$work/undo.json" "$work/undone.json"
check play-open 0 '^$' -- run play "$sample" "$work/open.json" "$work/opened.json"
check undone-equals-sample 0 '^True$' -- "$python" "$here/layout_same_pages.py" "$work/undone.json" "$work/opened.json"
for p in 2 3; do
  check render-sample-$p 0 '^$' -- run render "$sample" "$work/sample-$p.png" --page $p
  check render-undone-$p 0 '^$' -- run render "$work/undone.json" "$work/undone-$p.png" --page $p
  check render-dragged-$p 0 '^$' -- run render "$work/out.json" "$work/dragged-$p.png" --page $p
  check undone-draws-as-sample-$p 0 '^0$' -- /usr/bin/compare -metric AE "$work/sample-$p.png" "$work/undone-$p.png" null:
  check dragged-draws-otherwise-$p 1 '^[1-9][0-9]*$' -- /usr/bin/compare -metric AE "$work/sample-$p.png" "$work/dragged-$p.png" null:
done

# Text C of End is locked: its row dragged onto the trash deletes nothing
# and the alert says why. Rows with End opened: 5 =Shared notes, 6 Text C.
cat >"$work/locked.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 4, "x": 5}]},
 {"dialog": [100, {"row": 6}]},
 {"dialog": [100, {"drag": [6, 311]}]}, {"alert": 1}]
JSON
check play-locked 0 'Could not perform deletion because some objects or layers are locked\.$' -- run play "$sample" "$work/locked.json" "$work/locked-out.json"
check locked-kept 0 "^End \['Text C'\]$" -- "$python" -c '
import json, sys
p = json.load(open(sys.argv[1]))["pages"][3]
print(p["name"], [l["name"] for l in p["layers"] if "name" in l])' "$work/locked-out.json"
# With every row open the list shows rows 1 to 10: 6 Notes A of Intro, 10
# Shared notes of Body. Resting on the lower half of row 10 for 1.1 seconds
# lets go there (behind Shared notes); resting 1.5 seconds scrolls the list
# a row a tick once more than a second has passed, and the rows under the
# pointer are further down by then: Notes A is not let go behind Shared
# notes.
rested='
import json, sys
for p in json.load(open(sys.argv[1]))["pages"][2:4]:
    print(p["name"], *[l["name"] for l in p["layers"] if "name" in l])'
for rest in 1100 1500; do
  cat >"$work/rest-$rest.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [101, {"menu": "Expand All"}]},
 {"dialog": [100, {"drag": [6, 10], "half": "lower", "rest": $rest}]}]
JSON
  check play-rest-$rest 0 '^$' -- run play "$sample" "$work/rest-$rest.json" "$work/rest-$rest-out.json"
done
check rest-without-scrolling 0 '^Body Text B Notes A Shared notes\|End Text C$' -- joined "$python" -c "$rested" "$work/rest-1100-out.json"
check rest-scrolled-past-body 0 '^Body Text B Shared notes\|' -- joined "$python" -c "$rested" "$work/rest-1500-out.json"
finish
