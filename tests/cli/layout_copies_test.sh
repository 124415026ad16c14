#!/usr/bin/env bash
# Duplicate Layer, Share Layer, New Grid Layer and New Guide Layer through
# `lumaro play`, every module loaded, with the recording on. With Intro
# opened, "Notes A" is duplicated onto Body and End (chosen together in the
# item chooser) and "Text A" shared onto End; on another run Intro gets a
# grid layer and a guide layer. Python reads the written documents and the
# recorded steps; the replayed steps give the same layers; ImageMagick finds
# Body drawn as before outside the copied layer's rectangle and, inside it,
# as Intro draws its "Notes A".
# usage: layout_copies_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Palette rows with Intro opened: 1 Master, 2 Intro, 3 Guides, 4 Notes A,
# 5 Text A. The chooser lists 1 Master, 2 Intro, 3 Body, 4 End.
cat >"$work/copies.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 4}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Duplicate Layer..."}]},
 {"dialog": [100, {"row": 3}]}, {"dialog": [100, {"row": 4, "modifiers": ["shift"]}]}, {"dialog": [1]},
 {"dialog": [100, {"row": 5}]},
 {"dialog": [101, {"menu": "Share Layer..."}]},
 {"dialog": [100, {"row": 4}]}, {"dialog": [1]},
 {"dialog": [101, {"menu": "Duplicate Layer..."}]}, {"dialog": [2]},
 {"record": "stop"}]
JSON
mkdir -p "$work/snap"
check play-copies 0 '^$' -- run play "$sample" "$work/copies.json" "$work/out.json" --record "$work/steps.json" --snapshot "$work/snap"
# Each layer by name; a layer on several pages by the name where it is
# defined, with "=" before it where it is referred to.
layers='
import json, sys
pages = json.load(open(sys.argv[1]))["pages"]
names = {l["id"]: l["name"] for p in pages for l in p["layers"] if "id" in l}
for p in pages[1:]:
    print(p["name"], [("=" + names[l["layer"]]) if "layer" in l else l["name"] for l in p["layers"][2:]])'
check copied-and-shared 0 "^Intro \['Text A', 'Notes A', 'Guides'\]\|Body \['Text B', 'Shared notes', 'Notes A'\]\|End \['Text C', '=Shared notes', 'Notes A', '=Text A'\]$" \
  -- joined "$python" -c "$layers" "$work/out.json"
# The copies are layers of their own with their own objects, editable.
own='
import json, sys
pages = {p["name"]: p for p in json.load(open(sys.argv[1]))["pages"]}
for name in ("Body", "End"):
    notes = [l for l in pages[name]["layers"] if l.get("name") == "Notes A"]
    print(name, len(notes), notes[0]["notEditable"], len(notes[0]["objects"]), "id" in notes[0])'
check copies-own 0 '^Body 1 False 1 False\|End 1 False 1 False$' -- joined "$python" -c "$own" "$work/out.json"
# The chooser was titled by what it offers; cancelling it recorded nothing.
steps='
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [i["key"] for i in step.get("descriptor", [])], [i.get("value") for i in step.get("descriptor", [])][1:2])'
check recorded-steps 0 '^LayD 26361 \[25116, 29844, 29845, 29845\] \[2\]\|LayD 26362 \[25116, 29848, 29849\] \[1\]$' \
  -- joined "$python" -c "$steps" "$work/steps.json"
check chooser-title 0 '^Select Frames$' -- "$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["title"])' "$work/snap/02-sheetdeck-4999.json"

# Replayed from the sample with the same rows chosen: the same layers.
cat >"$work/replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]}, {"dialog": [100, {"row": 4}]},
 {"replay": "$work/steps.json"}]
JSON
check play-replay 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replayed.json"
# The replayed share goes from the current layer, "Notes A" then: End holds
# it once, as its copy is another layer.
check replayed-layers 0 "^Intro \['Text A', 'Notes A', 'Guides'\]\|Body \['Text B', 'Shared notes', 'Notes A'\]\|End \['Text C', '=Shared notes', 'Notes A', '=Notes A'\]$" \
  -- joined "$python" -c "$layers" "$work/replayed.json"

# Body is drawn as before except where the copy's rectangle lies, and there
# as Intro draws its "Notes A".
check render-before 0 '^$' -- run render "$sample" "$work/before.png" --page 3
check render-after 0 '^$' -- run render "$work/out.json" "$work/after.png" --page 3
check render-intro 0 '^$' -- run render "$work/out.json" "$work/intro.png" --page 2
for f in before after intro; do
  /usr/bin/convert "$work/$f.png" -crop 200x20+100+400 +repage "$work/$f-in.png"
  /usr/bin/convert "$work/$f.png" -fill black -draw "rectangle 100,400,299,419" "$work/$f-out.png"
done
check body-unchanged-outside 0 '^0$' -- /usr/bin/compare -metric AE "$work/before-out.png" "$work/after-out.png" null:
check body-copy-as-intro 0 '^0$' -- /usr/bin/compare -metric AE "$work/intro-in.png" "$work/after-in.png" null:
check body-copy-drawn 1 '^[1-9][0-9]*$' -- /usr/bin/compare -metric AE "$work/before-in.png" "$work/after-in.png" null:

# A grid layer just above Intro's two master layers, named and not
# printable; a guide layer on top, the only guide layer shown.
cat >"$work/grid.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 4}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Add Grid Layer..."}]},
 {"dialog": [111, "Raster"]}, {"dialog": [204, 0]}, {"dialog": [1]},
 {"dialog": [101, {"menu": "Add Guide Layer..."}]}, {"dialog": [2]},
 {"dialog": [101, {"menu": "Add Guide Layer..."}]},
 {"dialog": [111, "Lines"]}, {"dialog": [1]},
 {"record": "stop"}]
JSON
check play-grid 0 '^$' -- run play "$sample" "$work/grid.json" "$work/grid-out.json" --record "$work/grid-steps.json"
kinds='
import json, sys
intro = json.load(open(sys.argv[1]))["pages"][1]
for l in intro["layers"][2:]:
    print(l["name"], l["visible"], l["printable"], l["restricted"], l["special"])'
grid_layers='^Raster True False True False\|Text A True True False False\|Notes A True True False False\|Guides False False False True\|Lines True False False True$'
check grid-and-guide 0 "$grid_layers" -- joined "$python" -c "$kinds" "$work/grid-out.json"
check grid-steps 0 "^LayD 26359 \[25116, 29838, 29839, 29840\] \['Raster'\]\|LayD 26360 \[25116, 29841, 29842, 29843\] \['Lines'\]$" \
  -- joined "$python" -c "$steps" "$work/grid-steps.json"
cat >"$work/grid-replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"replay": "$work/grid-steps.json"}]
JSON
check play-grid-replay 0 '^$' -- run play "$sample" "$work/grid-replay.json" "$work/grid-replayed.json"
check grid-replayed 0 "$grid_layers" -- joined "$python" -c "$kinds" "$work/grid-replayed.json"

# The eye of Text A's rectangle, the only object selected, hides it: the
# step is recorded, and replayed with the rectangle selected it hides it
# again; both documents draw Intro alike, without the rectangle.
cat >"$work/eye.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]}, {"dialog": [100, {"row": 5, "x": 22}]}, {"dialog": [100, {"row": 6}]},
 {"record": "start"}, {"dialog": [100, {"row": 6, "x": 186}]}, {"record": "stop"}]
JSON
check play-eye 0 '^$' -- run play "$sample" "$work/eye.json" "$work/eye-out.json" --record "$work/eye-steps.json"
check eye-step 0 '^LayD 26349 \[25116, 29801\] \[False\]$' -- "$python" -c "$steps" "$work/eye-steps.json"
cat >"$work/eye-replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]}, {"dialog": [100, {"row": 5, "x": 22}]}, {"dialog": [100, {"row": 6}]},
 {"replay": "$work/eye-steps.json"}]
JSON
check play-eye-replay 0 '^$' -- run play "$sample" "$work/eye-replay.json" "$work/eye-replayed.json"
hidden='
import json, sys
print(json.load(open(sys.argv[1]))["pages"][1]["layers"][2]["objects"][0].get("flags"))'
check eye-hidden 0 "^\['hidden'\]$" -- "$python" -c "$hidden" "$work/eye-replayed.json"
check render-eye 0 '^$' -- run render "$work/eye-out.json" "$work/eye.png" --page 2
check render-eye-replayed 0 '^$' -- run render "$work/eye-replayed.json" "$work/eye-replayed.png" --page 2
check render-eye-sample 0 '^$' -- run render "$sample" "$work/eye-sample.png" --page 2
check eye-replay-draws-alike 0 '^0$' -- /usr/bin/compare -metric AE "$work/eye.png" "$work/eye-replayed.png" null:
check eye-rectangle-gone 1 '^[1-9][0-9]*$' -- /usr/bin/compare -metric AE "$work/eye.png" "$work/eye-sample.png" null:

# Rows picked while recording: the host records each object the palette
# selects or deselects (Notes A's rectangle, then Text A's, then Notes A's
# taken off). Replayed, they select Text A's rectangle alone: the eye step
# replayed after them hides it and nothing else.
cat >"$work/select.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]}, {"dialog": [100, {"row": 5, "x": 22}]}, {"dialog": [100, {"row": 4, "x": 22}]},
 {"record": "start"},
 {"dialog": [100, {"row": 5}]}, {"dialog": [100, {"row": 7, "modifiers": ["shift"]}]},
 {"dialog": [100, {"row": 5, "modifiers": ["control"]}]},
 {"record": "stop"}]
JSON
check play-select 0 '^$' -- run play "$sample" "$work/select.json" "$work/selected.json" --record "$work/select-steps.json"
selection='
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], step["size"])'
check selection-steps 0 '^HSel 1 4\|HSel 1 4\|HSel 2 4$' -- joined "$python" -c "$selection" "$work/select-steps.json"
cat >"$work/select-replay.json" <<JSON
[{"replay": "$work/select-steps.json"}, {"replay": "$work/eye-steps.json"}]
JSON
check play-select-replay 0 '^$' -- run play "$sample" "$work/select-replay.json" "$work/select-replayed.json"
flags='
import json, sys
for l in json.load(open(sys.argv[1]))["pages"][1]["layers"][2:4]:
    print(l["name"], l["objects"][0].get("flags"))'
check only-text-hidden 0 "^Text A \['hidden'\]\|Notes A None$" -- joined "$python" -c "$flags" "$work/select-replayed.json"

# Unlink Master on Intro (its row chosen): Intro keeps unshared copies of
# the master's two layers, named with " Copy", in their places, and draws
# as before; Body keeps the master's layers. Link Master then puts the
# master's layers back under the copies. Both steps are recorded and
# replay alike on the current page.
cat >"$work/links.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Unlink Master..."}]},
 {"record": "stop"}]
JSON
check play-unlink 0 '^$' -- run play "$sample" "$work/links.json" "$work/unlinked.json" --record "$work/unlink-steps.json"
all_layers='
import json, sys
pages = json.load(open(sys.argv[1]))["pages"]
names = {l["id"]: l["name"] for p in pages for l in p["layers"] if "id" in l}
for p in pages[1:3]:
    print(p["name"], p.get("link", 0), [("=" + names[l["layer"]]) if "layer" in l else l["name"] for l in p["layers"]])'
unlinked="^Intro 0 \['Background Copy', 'Logo Copy', 'Text A', 'Notes A', 'Guides'\]\|Body 1 \['=Background', '=Logo', 'Text B', 'Shared notes'\]$"
check unlinked 0 "$unlinked" -- joined "$python" -c "$all_layers" "$work/unlinked.json"
check unlink-step 0 '^LayD 26368 \[\] \[\]$' -- "$python" -c "$steps" "$work/unlink-steps.json"
check render-unlinked 0 '^$' -- run render "$work/unlinked.json" "$work/unlinked.png" --page 2
check render-linked 0 '^$' -- run render "$sample" "$work/linked.png" --page 2
check unlinked-draws-alike 0 '^0$' -- /usr/bin/compare -metric AE "$work/linked.png" "$work/unlinked.png" null:
cat >"$work/unlink-replay.json" <<JSON
[{"replay": "$work/unlink-steps.json"}]
JSON
check play-unlink-replay 0 '^$' -- run play "$sample" "$work/unlink-replay.json" "$work/unlink-replayed.json"
check unlink-replayed 0 "$unlinked" -- joined "$python" -c "$all_layers" "$work/unlink-replayed.json"
sed 's/Unlink Master/Link Master/' "$work/links.json" >"$work/link.json"
check play-link 0 '^$' -- run play "$work/unlinked.json" "$work/link.json" "$work/relinked.json"
check relinked 0 "^Intro 1 \['=Background', '=Logo', 'Background Copy', 'Logo Copy', 'Text A', 'Notes A', 'Guides'\]$" \
  -- "$python" -c "$all_layers" "$work/relinked.json"

# The New Page button adds a frame at the end, linked to the master, and
# the New Layer button a layer on top of it with the default name; both
# are recorded, and replayed they add the same.
cat >"$work/buttons.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"record": "start"}, {"dialog": [594, {"at": [5, 5]}]}, {"dialog": [596, {"at": [5, 5]}]}, {"record": "stop"}]
JSON
check play-buttons 0 '^$' -- run play "$sample" "$work/buttons.json" "$work/buttons-out.json" --record "$work/button-steps.json"
last='
import json, sys
pages = json.load(open(sys.argv[1]))["pages"]
print(len(pages), pages[-1].get("link"), [l.get("layer", l.get("name")) for l in pages[-1]["layers"]])'
check new-frame 0 "^5 1 \[0, 1, 'Layer 1', 'Layer 2'\]$" -- "$python" -c "$last" "$work/buttons-out.json"
check button-steps 0 '^LayD 26357 .*|LayD 26358 ' -- joined "$python" -c "$steps" "$work/button-steps.json"
cat >"$work/buttons-replay.json" <<JSON
[{"replay": "$work/button-steps.json"}]
JSON
check play-buttons-replay 0 '^$' -- run play "$sample" "$work/buttons-replay.json" "$work/buttons-replayed.json"
check new-frame-replayed 0 "^5 1 \[0, 1, 'Layer 1', 'Layer 2'\]$" -- "$python" -c "$last" "$work/buttons-replayed.json"

# Layout > Go To...: frame 3 (End) is made current, recorded as its number;
# replayed, the step goes there too; a recorded number beyond the frames
# goes nowhere. The dialog opened on the master, with the number disabled.
cat >"$work/goto.json" <<'JSON'
[{"record": "start"},
 {"menu": ["Layout", "Go To..."]}, {"dialog": [5070, 1]}, {"dialog": [5090, 3]}, {"dialog": [250]},
 {"record": "stop"}]
JSON
mkdir -p "$work/goto-snap"
check play-goto 0 '^$' -- run play "$sample" "$work/goto.json" "$work/goto-out.json" --record "$work/goto-steps.json" --snapshot "$work/goto-snap"
current='import json, sys; print(json.load(open(sys.argv[1]))["document"]["currentPage"])'
check went-to-end 0 '^3$' -- "$python" -c "$current" "$work/goto-out.json"
check goto-step 0 "^LayD 26373 \[25116, 29863, 29864\] \[False\]$" -- "$python" -c "$steps" "$work/goto-steps.json"
opened='
import json, sys
items = {i["id"]: i for i in json.load(open(sys.argv[1]))["items"]}
print(items[5080]["value"], items[5090]["enabled"], items[5070]["text"])'
check goto-opened-on-master 0 '^1.0 False Frame $' -- "$python" -c "$opened" "$work/goto-snap/01-sheetdeck-5050.json"
# The page change is an undo step: undone, the page before is current again;
# redone, frame 3 again.
for goto_steps in undo:'{"undo": 1}' redo:'{"undo": 1}, {"redo": 1}'; do
  name=${goto_steps%%:*}
  cat >"$work/goto-$name.json" <<JSON
[{"menu": ["Layout", "Go To..."]}, {"dialog": [5070, 1]}, {"dialog": [5090, 3]}, {"dialog": [250]}, ${goto_steps#*:}]
JSON
  check "play-goto-$name" 0 '^$' -- run play "$sample" "$work/goto-$name.json" "$work/goto-$name-out.json"
done
check goto-undone 0 "^$("$python" -c "$current" "$sample")\$" -- "$python" -c "$current" "$work/goto-undo-out.json"
check goto-redone 0 '^3$' -- "$python" -c "$current" "$work/goto-redo-out.json"
cat >"$work/goto-replay.json" <<JSON
[{"replay": "$work/goto-steps.json"}]
JSON
check play-goto-replay 0 '^$' -- run play "$sample" "$work/goto-replay.json" "$work/goto-replayed.json"
check replay-went-to-end 0 '^3$' -- "$python" -c "$current" "$work/goto-replayed.json"
sed 's/"value": 3/"value": 9/' "$work/goto-steps.json" >"$work/goto-beyond.json"
sed "s|goto-steps.json|goto-beyond.json|" "$work/goto-replay.json" >"$work/goto-beyond-replay.json"
check play-goto-beyond 0 '^$' -- run play "$sample" "$work/goto-beyond-replay.json" "$work/goto-beyond-out.json"
check beyond-stays 0 "^$("$python" -c "$current" "$sample")\$" -- "$python" -c "$current" "$work/goto-beyond-out.json"

# Layout > Insert...: two frames after frame 1 (Intro), each with the
# master's layers and link; recorded, and replayed alike; a recorded count
# of 100000 inserts nothing.
cat >"$work/insert.json" <<'JSON'
[{"record": "start"},
 {"menu": ["Layout", "Insert..."]}, {"dialog": [315, 2]}, {"dialog": [314, 1]}, {"dialog": [1]},
 {"record": "stop"}]
JSON
check play-insert 0 '^$' -- run play "$sample" "$work/insert.json" "$work/insert-out.json" --record "$work/insert-steps.json"
order='
import json, sys
for p in json.load(open(sys.argv[1]))["pages"]:
    print(p["name"] or "-", p.get("link", 0), len(p["layers"]))'
inserted='^Master 0 2\|Intro 1 5\|- 1 3\|- 1 3\|Body 1 4\|End 1 4$'
check inserted 0 "$inserted" -- joined "$python" -c "$order" "$work/insert-out.json"
check insert-step 0 "^LayD 26372 \[25116, 29858, 29859, 29860\] \[2\]$" -- "$python" -c "$steps" "$work/insert-steps.json"
cat >"$work/insert-replay.json" <<JSON
[{"replay": "$work/insert-steps.json"}]
JSON
check play-insert-replay 0 '^$' -- run play "$sample" "$work/insert-replay.json" "$work/insert-replayed.json"
check insert-replayed 0 "$inserted" -- joined "$python" -c "$order" "$work/insert-replayed.json"
sed 's/"value": 2$/"value": 100000/' "$work/insert-steps.json" >"$work/insert-many.json"
sed "s|insert-steps.json|insert-many.json|" "$work/insert-replay.json" >"$work/insert-many-replay.json"
check play-insert-many 0 '^$' -- run play "$sample" "$work/insert-many-replay.json" "$work/insert-many-out.json"
check none-inserted 0 '^4$' -- "$python" -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["pages"]))' "$work/insert-many-out.json"

# A double click on a layer's name opens its options: "Notes A" renamed.
cat >"$work/rename.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 4, "x": 70, "open": true}]}, {"dialog": [111, "Margin notes"]}, {"dialog": [1]}]
JSON
check play-rename 0 '^$' -- run play "$sample" "$work/rename.json" "$work/renamed.json"
check renamed 0 "^Intro \['Text A', 'Margin notes', 'Guides'\]$" -- "$python" -c "$layers" "$work/renamed.json"
finish
