#!/usr/bin/env bash
# The Document Layout structure commands through `lumaro play`, every module
# loaded, with the recording on: Merge Layers from the palette menu on two
# selected layers, the Layout menu's Hide Other Layers, Show Other Layers and
# Next Layer, and Delete of pages 3 to 2 through its dialog. The written
# document (Python) holds the merged objects in their order and only the
# pages left; the steps replayed onto the sample give the same document and
# the same picture (ImageMagick); refused ranges and merges change nothing.
# usage: layout_structure_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Rows with Intro opened: 1 Master, 2 Intro, 3 Guides, 4 Notes A, 5 Text A
# (the current layer), then Intro's master row, Body, End.
cat >"$work/record.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"record": "start"},
 {"dialog": [100, {"row": 5}]},
 {"dialog": [100, {"row": 4, "modifiers": ["control"]}]},
 {"dialog": [101, {"menu": "Merge Layers"}]},
 {"menu": ["Layout", "Hide Other Layers"]},
 {"menu": ["Layout", "Show Other Layers"]},
 {"menu": ["Layout", "Next Layer"]},
 {"menu": ["Layout", "Delete..."]},
 {"dialog": [314, 3]}, {"dialog": [315, 2]}, {"dialog": [1]},
 {"record": "stop"}]
JSON
check play-record 0 '^$' -- run play "$sample" "$work/record.json" "$work/out.json" --record "$work/steps.json"
steps='
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [(i["key"], i["type"], i.get("value")) for i in step.get("descriptor", [])])'
check recorded-steps 0 "^LayD 26366 \[\(25116, 'long', 8000010\), \(29853, [^)]*\)\]
LayD 26376 \[\]
LayD 26377 \[\]
LayD 26378 \[\]
LayD 26371 \[\(25116, 'long', 8000010\), \(29856, 'long', 3\), \(29857, 'long', 2\)\]$" \
  -- "$python" -c "$steps" "$work/steps.json"

# Intro's own layers after the merge: Text A gone, its one object under
# Notes A's own; Body and End deleted; every layer shown again.
state='
import json, sys
f = json.load(open(sys.argv[1]))
s = json.load(open(sys.argv[2]))
intro = [p for p in f["pages"] if p.get("name") == "Intro"][0]
was = [p for p in s["pages"] if p.get("name") == "Intro"][0]
def objects(page, name):
    return [(o["kind"], o.get("fill"), [float(v) for v in o["bounds"]])
            for l in page["layers"] if l.get("name") == name for o in l["objects"]]
names = [l.get("name") for l in intro["layers"] if l.get("name")]
merged = objects(intro, "Notes A") == objects(was, "Text A") + objects(was, "Notes A")
print([p.get("name") for p in f["pages"]], names, merged, all(l["visible"] for l in intro["layers"]))'
check merged-and-deleted 0 "^\['Master', 'Intro'\] \['Notes A', 'Guides'\] True True$" \
  -- "$python" -c "$state" "$work/out.json" "$sample"

echo '[{"replay": "'"$work/steps.json"'"}]' >"$work/replay.json"
check play-replay 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replayed.json"
same='
import json, sys
def pages(path):
    f = json.load(open(path))
    for page in f["pages"]:
        for layer in page["layers"]:
            layer.pop("passwordHash", None)
    return f["pages"], f["document"]["currentPage"], f["document"]["currentLayer"]
print("same" if pages(sys.argv[1]) == pages(sys.argv[2]) else "differ")'
check replayed-same-document 0 '^same$' -- "$python" -c "$same" "$work/out.json" "$work/replayed.json"
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png" --page 2
check render-replayed 0 '^$' -- run render "$work/replayed.json" "$work/replayed.png" --page 2
check replayed-renders-the-same 0 '^0' -- /usr/bin/compare -metric AE "$work/out.png" "$work/replayed.png" null:

# Un-Share Layer on Body's "Shared notes", every instance: Body and End
# each hold a copy of their own under the suffixed name, in its place; the
# recorded step replays to the same document. Rows with Body opened:
# 1 Master, 2 Intro, 3 Body, 4 Shared notes, 5 Text B.
cat >"$work/unshare.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3, "x": 5}]},
 {"dialog": [100, {"row": 4}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "UnShare Layer..."}]}, {"alert": 2},
 {"record": "stop"}]
JSON
check play-unshare 0 '^lumaro: .*unshare.json: Un-Share all instances of the layer[?]$' -- run play "$sample" "$work/unshare.json" "$work/unshared.json" --record "$work/unshare-steps.json"
check unshare-step 0 "^LayD 26363 \[\(25116, 'long', 8000010\), \(29852, 'bool', True\)\]$" \
  -- "$python" -c "$steps" "$work/unshare-steps.json"
copies='
import json, sys
f = json.load(open(sys.argv[1]))
names = {}
for n, layer in enumerate(f.get("layers", [])):
    names[n] = layer.get("name")
def name(l):
    return l.get("name") or names.get(l.get("layer"))
for p in f["pages"][2:]:
    print(p["name"], [name(l) for l in p["layers"]])'
"$python" -c "$copies" "$work/unshared.json" >"$work/unshared.txt"
check every-instance-unshared 0 "^Body \[.*'Shared notes Copy'\]
End \[.*'Shared notes Copy'.*\]$" -- cat "$work/unshared.txt"
check no-instance-left 1 '' -- grep -q "'Shared notes'" "$work/unshared.txt"
cat >"$work/unshare-replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3, "x": 5}]},
 {"dialog": [100, {"row": 4}]},
 {"replay": "$work/unshare-steps.json"}]
JSON
check play-unshare-replay 0 '^$' -- run play "$sample" "$work/unshare-replay.json" "$work/unshare-replayed.json"
check unshare-replayed-same 0 '^same$' -- "$python" -c "$same" "$work/unshared.json" "$work/unshare-replayed.json"

# The palette menu's Delete on Intro's "Notes A" (row 4): the layer goes as
# one step, recorded as deleting the current layer; replayed with the same
# row pressed first, the document is the same.
cat >"$work/dispose.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 4}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Delete"}]},
 {"record": "stop"}]
JSON
check play-dispose 0 '^$' -- run play "$sample" "$work/dispose.json" "$work/disposed.json" --record "$work/dispose-steps.json"
check dispose-step 0 '^LayD 26364 \[\]$' -- "$python" -c "$steps" "$work/dispose-steps.json"
intro='
import json, sys
p = json.load(open(sys.argv[1]))["pages"][1]
print(p["name"], [l.get("name") for l in p["layers"]])'
check notes-gone 0 "^Intro \[None, None, 'Text A', 'Guides'\]$" -- "$python" -c "$intro" "$work/disposed.json"
cat >"$work/dispose-replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 4}]},
 {"replay": "$work/dispose-steps.json"}]
JSON
check play-dispose-replay 0 '^$' -- run play "$sample" "$work/dispose-replay.json" "$work/dispose-replayed.json"
check dispose-replayed-same 0 '^same$' -- "$python" -c "$same" "$work/disposed.json" "$work/dispose-replayed.json"

# Palette Options: the Locked column hidden and Master Visible shown with
# OK, while Cancel keeps the columns; in a slides document that is an
# animation Frame Duration may be chosen, in a sheets document Master
# Visible may not.
# options NAME ANSWERS DOCUMENT: each run with settings of its own, since
# the chosen columns are kept in them.
options() {
  printf '[{"menu": ["Palettes", "Document Layout..."]}, {"dialog": [101, {"menu": "Palette Options..."}]}, %s]' \
    "$2" >"$work/options-$1.json"
  mkdir -p "$work/snap-$1"
  XDG_CONFIG_HOME=$work/config-$1 run play "$3" "$work/options-$1.json" "$work/options-$1-out.json" \
    --snapshot "$work/snap-$1"
}
choice='{"dialog": [205, 0]}, {"dialog": [262, 1]}' 
columns='
import glob, json, sys
def items(pattern):
    return json.load(open(glob.glob(sys.argv[1] + pattern)[0]))["items"]
shown = {i["id"]: i["visible"] for i in items("/*-4999-end.json")}
boxes = {i["id"]: i["enabled"] for i in items("/*-5005.json")}
print(shown[330], shown[590], boxes[262], boxes[264])'
check options-ok 0 '^$' -- options ok "$choice"', {"dialog": [1]}' "$sample"
check options-ok-columns 0 '^False True True True$' -- "$python" -c "$columns" "$work/snap-ok"
check options-cancel 0 '^$' -- options cancel "$choice"', {"dialog": [2]}' "$sample"
check options-cancel-columns 0 '^True False True True$' -- "$python" -c "$columns" "$work/snap-cancel"
"$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
f["document"]["layout"] = "sheets"
json.dump(f, open(sys.argv[2], "w"))' "$sample" "$work/sheets.json"
check options-sheets 0 '^$' -- options sheets '{"dialog": [2]}' "$work/sheets.json"
check options-sheets-boxes 0 '^True False False False$' -- "$python" -c "$columns" "$work/snap-sheets"

# Add Frame (the sample is an animation): one named "Outro", one keeping
# the default name (so the host's own, empty), one cancelled. Each new frame
# follows the last one with the master's two layers under its own first
# layer and the master link; the cancelled dialog still records its step
# with the default name. Replayed, the same frames come.
cat >"$work/add.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Add Frame..."}]}, {"dialog": [109, "Outro"]}, {"dialog": [1]},
 {"dialog": [101, {"menu": "Add Frame..."}]}, {"dialog": [1]},
 {"dialog": [101, {"menu": "Add Frame..."}]}, {"dialog": [2]},
 {"record": "stop"}]
JSON
check play-add 0 '^$' -- run play "$sample" "$work/add.json" "$work/added.json" --record "$work/add-steps.json"
check add-steps 0 "^LayD 26357 \[\(25116, 'long', 8000010\), \(29825, 'bool', False\), \(29826, 'TEXT', 'Outro'\)\]
LayD 26357 \[\(25116, 'long', 8000010\), \(29825, 'bool', True\)\]
LayD 26357 \[\(25116, 'long', 8000010\), \(29825, 'bool', True\)\]$" -- "$python" -c "$steps" "$work/add-steps.json"
frames='
import json, sys
f = json.load(open(sys.argv[1]))
for p in f["pages"][4:]:
    print(repr(p.get("name", "")), p.get("link"), [l.get("layer", l.get("name")) for l in p["layers"]])
print(f["document"]["currentPage"])'
check added-frames 0 "^'Outro' 1 \[0, 1, 'Layer 1'\]
'' 1 \[0, 1, 'Layer 1'\]
5$" -- "$python" -c "$frames" "$work/added.json"
echo '[{"replay": "'"$work/add-steps.json"'"}]' >"$work/add-replay.json"
check play-add-replay 0 '^$' -- run play "$sample" "$work/add-replay.json" "$work/add-replayed.json"
check add-replayed-frames 0 "^'Outro' 1 \[0, 1, 'Layer 1'\]
'' 1 \[0, 1, 'Layer 1'\]
'' 1 \[0, 1, 'Layer 1'\]
6$" -- "$python" -c "$frames" "$work/add-replayed.json"

# Deleting all three pages is refused with its alert.
cat >"$work/refused.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"menu": ["Layout", "Delete..."]},
 {"dialog": [314, 1]}, {"dialog": [315, 3]}, {"dialog": [1]}]
JSON
# The refusal fails the play, which writes nothing.
check play-refused 1 '^lumaro: .*refused.json: action 1 \(menu\): You cannot delete all the items.$' -- \
  run play "$sample" "$work/refused.json" "$work/refused-out.json"
check nothing-written 1 '' -- test -e "$work/refused-out.json"
finish
