#!/usr/bin/env bash
# The Type palette's style mode: with every module loaded, a played script
# opens the palette on the styled-text sample's text, turns to style mode
# and picks the paragraph style "Table" and then the character style
# "Emphasis" from its two lists, recording the steps; a replay of the
# recording on a fresh copy gives the same text. Python reads the written
# documents (the paragraphs' and runs' styles) and the palette's snapshot
# (the lists' entries, the font controls hidden).
# usage: type_palette_styles_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_palette_styles "the type module is not built"
  exit 0
fi
python=/usr/bin/python3
doc=$root/samples/styled-text.json
text=/pages/0/layers/0/objects/0

cat >"$work/styles.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"menu": ["Palettes", "Type Palette"]}, {"record": "start"},
 {"dialog": [2306, 1112]}, {"dialog": [1139, 2]}, {"dialog": [1141, 2]}, {"record": "stop"}]
JSON
check styles-play 0 '^$' -- run --snapshot "$work/shots" play "$doc" "$work/styles.json" "$work/out.json" \
  --record "$work/steps.json"

# The first paragraph's style and the first five characters' character style.
styled() {
  "$python" - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
names = {(k, s["id"]): s["name"] for k in ("characterStyles", "paragraphStyles") for s in d["text"].get(k, [])}
c = d["pages"][0]["layers"][0]["objects"][0]["content"]
first = c["formats"][c["paragraphs"][0]["format"]]
print("paragraph", names.get(("paragraphStyles", first.get("styleId", 0)), "none"))
for run in c["runs"]:
    if run["first"] < 5:
        s = c["styles"][run["style"]]
        print("run", run["first"], names.get(("characterStyles", s.get("charStyle", 0)), "none"), s["font"])
PY
}
check styles-before 0 '^paragraph none
^run 0 none DejaVu Sans$' -- styled "$doc"
check styles-applied 0 '^paragraph Table
^run 0 Emphasis DejaVu Serif$' -- styled "$work/out.json"
check styles-recorded 0 '^type 26403
^type 26403$' -- "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])): print(step["owner"], step["action"])' "$work/steps.json"
echo '[{"edit": "'"$text"'", "range": [0, 5]}, {"replay": "'"$work/steps.json"'"}]' >"$work/replay.json"
check styles-replay 0 '^$' -- run play "$doc" "$work/replay.json" "$work/replayed.json"
check styles-replayed 0 '^paragraph Table
^run 0 Emphasis DejaVu Serif$' -- styled "$work/replayed.json"

# The palette's last snapshot: the lists with their entries and choices,
# the font field hidden.
check palette-lists 0 '^1139 None | .  - Table 2
^1141 None | C  - Emphasis | C  - Strong Emphasis 2
^1117 hidden$' -- "$python" -c '
import glob, json, sys
d = json.load(open(sorted(glob.glob(sys.argv[1] + "/*-fontstyler-9998-end.json"))[-1]))
items = {i["id"]: i for i in d["items"]}
for list_id in (1139, 1141):
    i = items[list_id]
    print(list_id, " | ".join(e.encode("ascii", "replace").decode() for e in i["entries"]), int(i["value"]))
print(1117, "hidden" if not items[1117].get("visible", True) else "shown")' "$work/shots"
finish
