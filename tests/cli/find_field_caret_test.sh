#!/usr/bin/env bash
# The Find palette's special characters go in at the field's caret: with
# every module loaded, a played script types "abcd" into the find field,
# moves its caret to after the "a" (Home, Right) and picks Tab Character
# from the field's special-character button; in the change field "wxyz"
# has its last two letters selected (Shift+Left twice) and Paragraph Mark
# replaces them; then Soft Line Break goes in at the caret after it. The
# palette's item list at the end of the run holds the fields' texts.
# usage: find_field_caret_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

cat >"$work/caret.json" <<'JSON'
[{"menu": ["Palettes", "Find Text..."]},
 {"dialog": [1020, "abcd"]}, {"dialog": [1020, {"key": "Home"}]}, {"dialog": [1020, {"key": "Right"}]},
 {"dialog": [1004, {"choose": "Tab Character"}]},
 {"dialog": [1021, "wxyz"]}, {"dialog": [1021, {"key": "Left", "modifiers": ["shift"]}]},
 {"dialog": [1021, {"key": "Left", "modifiers": ["shift"]}]}, {"dialog": [1005, {"choose": "Paragraph Mark"}]},
 {"dialog": [1005, {"choose": "Soft Line Break"}]}]
JSON
check caret-play 0 '^$' -- run --snapshot "$work/shots" play "$sample" "$work/caret.json" "$work/out.json"
fields() {
  "$python" - "$1" <<'PY'
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*-end.json")):
    for item in json.load(open(path))["items"]:
        if item["id"] in (1020, 1021):
            print(item["id"], item["text"])
PY
}
check caret-fields 0 '^1020 a\^tbcd$
^1021 wx\^p\^l$' -- fields "$work/shots"
finish
