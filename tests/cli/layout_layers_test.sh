#!/usr/bin/env bash
# New Layer and Layer Options through `lumaro play`, every module loaded,
# with the recording on. On Intro a locked layer with a password is added
# (too short a password refused, a mistyped confirmation asked again), its
# options then open only after its password (a wrong try told), and it is
# renamed with the password field left untouched. The document (Python)
# holds the layer with a password hash; the password is in no file written:
# not the document, not the recorded steps (they say only that the layer
# has one), not the dialogs' snapshots (the Options field starts empty).
# Replayed, the steps make the same layer, without a password. Clearing
# Locked takes the password away; a layer added on the master is shared by
# the pages linked to it.
# usage: layout_layers_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Rows with Intro opened: 1 Master, 2 Intro, 3 Guides, 4 Notes A, 5 Text A;
# a new layer goes on top, at row 3.
cat >"$work/layers.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 5}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Add Layer..."}]},
 {"dialog": [205, 1]}, {"dialog": [210, 1]}, {"dialog": [215, 1]},
 {"dialog": [212, "Zq"]}, {"dialog": [1]},
 {"dialog": [212, "Zq7"]}, {"dialog": [1]}, {"alert": "Zq8"}, {"alert": "Zq7"},
 {"dialog": [100, {"row": 3}]},
 {"dialog": [101, {"menu": "Options..."}]}, {"alert": "Wx9"}, {"alert": "Zq7"},
 {"dialog": [111, "Secret"]}, {"dialog": [1]},
 {"record": "stop"}]
JSON
mkdir -p "$work/snap"
check play-layers 0 '^lumaro: [^ ]*layers.json: Please enter at least 3 characters for the password.; Please reconfirm the new password.; Passwords do not match, please reconfirm.; Please enter the password.; Incorrect password. Access denied!; Please enter the password.$' \
  -- run play "$sample" "$work/layers.json" "$work/out.json" --record "$work/steps.json" --snapshot "$work/snap"
steps='
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [(i["key"], i.get("value")) for i in step.get("descriptor", [])])'
check recorded-steps 0 "^LayD 26358 \[\(25116, 8000010\), \(29827, True\), \(29829, True\), \(29830, True\), \(29831, True\), \(29832, True\), \(29834, True\), \(29835, False\), \(29837, False\)\]\|LayD 26356 \[\(25116, 8000010\), \(29815, 'Secret'\), \(29816, True\), \(29817, True\), \(29818, True\), \(29819, True\), \(29821, True\), \(29822, False\), \(29824, False\)\]$" \
  -- joined "$python" -c "$steps" "$work/steps.json"
layers='
import json, sys
p = json.load(open(sys.argv[1]))["pages"][1]
for l in p["layers"][2:]:
    print(l.get("name"), l["locked"], l["grayed"], "passwordHash" in l)'
check new-layer 0 "^Text A False False False\|Notes A False False False\|Guides False False False\|Secret True True True$" \
  -- joined "$python" -c "$layers" "$work/out.json"
check no-password-anywhere 1 '' -- grep -rqF -e Zq7 -e Zq8 -e Wx9 "$work/out.json" "$work/steps.json" "$work/snap"
# Layer Options opens with the password field empty: there is no text to show.
fields='
import glob, json, sys
for dialog in ("5002", "5004"):
    for path in sorted(glob.glob(sys.argv[1] + "/*-" + dialog + ".json")):
        print(dialog, [i["text"] for i in json.load(open(path))["items"] if i["id"] == 212])'
check password-fields-empty 0 "^5002 \[''\]\|5004 \[''\]$" -- joined "$python" -c "$fields" "$work/snap"

cat >"$work/replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"replay": "$work/steps.json"}]
JSON
check play-replay 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replayed.json"
check replayed-layer 0 "^Text A False False False\|Notes A False False False\|Guides False False False\|Secret True True False$" -- joined "$python" -c "$layers" "$work/replayed.json"
# On the written document: a new layer whose Password box is ticked with
# an empty field is refused, although the current layer has a password
# (only a layer's own options keep it), and cancelled; the layer's options
# after its password, a
# password of 20 characters refused, then Locked cleared, which takes the
# password away without asking for one. A new layer whose Password box was
# ticked before Locked was cleared gets none; its default name counts
# Intro's four own layers.
cat >"$work/unlock.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [100, {"row": 3}]},
 {"dialog": [101, {"menu": "Add Layer..."}]}, {"dialog": [205, 1]}, {"dialog": [210, 1]}, {"dialog": [1]},
 {"dialog": [2]},
 {"dialog": [101, {"menu": "Options..."}]}, {"alert": "Zq7"},
 {"dialog": [212, "Abcdefghijklmnopqrstu"]}, {"dialog": [1]},
 {"dialog": [205, 0]}, {"dialog": [1]},
 {"dialog": [101, {"menu": "Add Layer..."}]},
 {"dialog": [205, 1]}, {"dialog": [210, 1]}, {"dialog": [212, "Zq7"]}, {"dialog": [205, 0]}, {"dialog": [1]}]
JSON
check play-unlock 0 '^lumaro: [^ ]*unlock.json: Please enter at least 3 characters for the password.; Please enter the password.; Please enter at most 19 characters for the password.$' \
  -- run play "$work/out.json" "$work/unlock.json" "$work/unlocked.json"
check unlocked 0 "^Text A False False False\|Notes A False False False\|Guides False False False\|Secret False True False\|Layer 5 False False False$" \
  -- joined "$python" -c "$layers" "$work/unlocked.json"
# A new layer on the master (its row chosen) is shared by every page linked
# to it: each shows it as the master's third layer, above the other two.
cat >"$work/master.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 1}]},
 {"dialog": [101, {"menu": "Add Layer..."}]}, {"dialog": [111, "Top"]}, {"dialog": [1]}]
JSON
check play-master 0 '^$' -- run play "$sample" "$work/master.json" "$work/master-out.json"
pages='
import json, sys
for p in json.load(open(sys.argv[1]))["pages"]:
    print(p["name"], [l.get("layer", l.get("name")) for l in p["layers"]][:3])'
check master-layer-shared 0 "^Master \['Background', 'Logo', 'Top'\]\|Intro \[0, 1, 2\]\|Body \[0, 1, 2\]\|End \[0, 1, 2\]$" \
  -- joined "$python" -c "$pages" "$work/master-out.json"
# Printable cleared in the options of the master's "Top" (row 2 with the
# master opened) clears it on every page that shows the layer.
cat >"$work/printable.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 1, "x": 5}]},
 {"dialog": [100, {"row": 2}]},
 {"dialog": [101, {"menu": "Options..."}]}, {"dialog": [204, 0]}, {"dialog": [1]}]
JSON
check play-printable 0 '^$' -- run play "$work/master-out.json" "$work/printable.json" "$work/printable-out.json"
printable='
import json, sys
for p in json.load(open(sys.argv[1]))["pages"]:
    print(p["name"], [l["printable"] for l in p["layers"]][:3])'
check master-printable-everywhere 0 "^Master \[True, True, False\]\|Intro \[True, True, False\]\|Body \[True, True, False\]\|End \[True, True, False\]$" \
  -- joined "$python" -c "$printable" "$work/printable-out.json"
finish
