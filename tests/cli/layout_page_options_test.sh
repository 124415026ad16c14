#!/usr/bin/env bash
# A page-level item's Options through `lumaro play`, every module loaded,
# with the recording on. In the frames document, Body's row: renamed, its
# layers locked under a new password (retyped to confirm), its duration
# set (32767 taken); a duration of 32768 is refused by the field. The document (Python)
# has the name, the duration and a password hash on Body's own layers; the
# typed password is in no file written (document, recorded steps, dialog
# snapshots). A second run with the field left untouched keeps the
# password; clearing Locked takes it away. In a slides document the
# transition box takes the slide's transition away.
# usage: layout_page_options_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Rows: 1 Master, 2 Intro, 3 Body, 4 End.
cat >"$work/options.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Options..."}]},
 {"dialog": [109, "Chapter"]}, {"dialog": [598, 32767]}, {"dialog": [598, 250]},
 {"dialog": [205, 1]}, {"dialog": [210, 1]}, {"dialog": [212, "Pw4x"]}, {"dialog": [1]}, {"alert": "Pw4x"},
 {"record": "stop"}]
JSON
mkdir -p "$work/snap"
check play-options 0 '^lumaro: [^ ]*options.json: .*Please reconfirm the new password.$' \
  -- run play "$sample" "$work/options.json" "$work/out.json" --record "$work/steps.json" --snapshot "$work/snap"
pages='
import json, sys
for p in json.load(open(sys.argv[1]))["pages"]:
    own = [l for l in p["layers"] if "name" in l]
    print(p["name"], p.get("frameDuration"), [(l["locked"], "passwordHash" in l) for l in own])'
check options-written 0 "^Master None \[\(False, False\), \(False, False\)\]\|Intro 250 \[\(False, False\), \(False, False\), \(False, False\)\]\|Chapter 250 \[\(True, True\), \(True, True\)\]\|End 50 \[\(True, True\)\]$" \
  -- joined "$python" -c "$pages" "$work/out.json"
steps='
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [(i["key"], i.get("value")) for i in step.get("descriptor", [])][:5])'
check recorded-step 0 "^LayD 26355 \[\(25116, 8000010\), \(29807, 'Chapter'\), \(29808, ''\), \(29809, True\), \(29810, True\)\]$" \
  -- joined "$python" -c "$steps" "$work/steps.json"
check no-password-anywhere 1 '' -- grep -rqF Pw4x "$work/out.json" "$work/steps.json" "$work/snap"
fields='
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*-5040.json")):
    print([i["text"] for i in json.load(open(path))["items"] if i["id"] == 212])'
check password-field-empty 0 "^\[''\]" -- joined "$python" -c "$fields" "$work/snap"

# Untouched password field: the password stays; the page asks for it first.
cat >"$work/keep.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3}]},
 {"dialog": [101, {"menu": "Options..."}]}, {"alert": "Pw4x"},
 {"dialog": [109, "Chapter 2"]}, {"dialog": [598, 32768]}, {"dialog": [1]}]
JSON
check play-keep 0 '^lumaro: [^ ]*keep.json: Please enter the password.$' -- run play "$work/out.json" "$work/keep.json" "$work/kept.json"
check password-kept 0 "Chapter 2 250 \[\(True, True\), \(True, True\)\]" -- joined "$python" -c "$pages" "$work/kept.json"
cat >"$work/unlock.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3}]},
 {"dialog": [101, {"menu": "Options..."}]}, {"alert": "Pw4x"},
 {"dialog": [205, 0]}, {"dialog": [1]}]
JSON
check play-unlock 0 '^lumaro: [^ ]*unlock.json: Please enter the password.$' -- run play "$work/kept.json" "$work/unlock.json" "$work/unlocked.json"
check password-removed 0 "Chapter 2 250 \[\(False, False\), \(False, False\)\]" -- joined "$python" -c "$pages" "$work/unlocked.json"

# A slides document (no animation): the transition box clears the
# slide's transition; the recorded step replays it.
"$python" -c '
import json, sys
d = json.load(open(sys.argv[1])); d["document"]["animation"] = 0
json.dump(d, open(sys.argv[2], "w"))' "$root/samples/slides.json" "$work/slides.json"
cat >"$work/slide.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3}]},
 {"record": "start"},
 {"dialog": [101, {"menu": "Options..."}]}, {"dialog": [370, 0]}, {"dialog": [1]},
 {"record": "stop"}]
JSON
check play-slide 0 '^$' -- run play "$work/slides.json" "$work/slide.json" "$work/slide-out.json" --record "$work/slide-steps.json"
transitions='
import json, sys
print([(p["name"], p.get("transition", {}).get("kind")) for p in json.load(open(sys.argv[1]))["pages"]])'
check transition-cleared 0 "^\[\('Slide 1', None\), \('Slide 2', 3\), \('Slide 3', 0\), \('Slide 4', None\)\]$" \
  -- "$python" -c "$transitions" "$work/slide-out.json"
cat >"$work/slide-replay.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2}]},
 {"replay": "$work/slide-steps.json"}]
JSON
check play-slide-replay 0 '^$' -- run play "$work/slides.json" "$work/slide-replay.json" "$work/slide-replayed.json"
# The step replays on the current slide, with the name it recorded.
check transition-replayed 0 "^\[\('Slide 1', None\), \('Slide 3', 0\), \('Slide 3', None\), \('Slide 4', None\)\]$" \
  -- "$python" -c "$transitions" "$work/slide-replayed.json"

# The pop-up offers the transitions the loaded modules offer: Slide 3
# (its kind 99 offered by none) shows "Unknown"; "Dissolve" chosen and
# tried, then OK gives the slide Dissolve with its own settings; "Doors"
# chosen and cancelled leaves the slide as it was.
"$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
d["pages"][3]["transition"] = {"kind": 99, "settings": [10, 0, 1]}
json.dump(d, open(sys.argv[2], "w"))' "$work/slides.json" "$work/unknown.json"
cat >"$work/choose.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 4}]},
 {"dialog": [101, {"menu": "Options..."}]}, {"dialog": [380, "Doors"]}, {"dialog": [2]},
 {"dialog": [101, {"menu": "Options..."}]}, {"dialog": [380, "Dissolve"]}, {"dialog": [390]}, {"dialog": [1]}]
JSON
check play-choose 0 '^$' -- run --snapshot "$work/slide-shots" play "$work/unknown.json" "$work/choose.json" "$work/chosen.json"
popup='
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*-5040.json"))[:1]:
    items = {i["id"]: i for i in json.load(open(path))["items"]}
    entries = items[380]["entries"]
    print(len(entries), entries[0], entries[int(items[380]["value"]) - 1], items[390]["enabled"], items[585]["enabled"])'
check popup-shows-unknown 0 "^21 Slides Unknown True True$" -- "$python" -c "$popup" "$work/slide-shots"
kinds='
import json, sys
print([p.get("transition") for p in json.load(open(sys.argv[1]))["pages"]][1:])'
check dissolve-chosen 0 "^\[\{'kind': 3, 'settings': \[20, 5, 2\]\}, None, \{'kind': 5, 'settings': \[10, 0, 1\]\}\]$" \
  -- "$python" -c "$kinds" "$work/chosen.json"
finish
