#!/usr/bin/env bash
# The case commands, every module loaded: in the first frame of a story, the
# word "story" selected, Links > Change Case > Upper Case gives its five
# characters the upper case flag and no other character; chosen again on
# the same word it takes the flag off; Lower Case on upper-cased characters
# puts lower case in its place. The documents are read with json.
# usage: text_case_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
story=$root/modules/flowwrap/tests/data/story.json
edit='{"edit": "/pages/0/layers/0/objects/0", "range": [4, 9]}'

# cases DOC: for each character of the first frame, its case: U upper,
# L lower, . neither.
cases() {
  "$python" - "$1" <<'PY'
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
runs = content["runs"] + [{"first": len(content["chars"])}]
out = ""
for run, after in zip(runs, runs[1:]):
    flags = content["styles"][run["style"]].get("flags", 0)
    out += ("U" if flags & 2 else "L" if flags & 4 else ".") * (after["first"] - run["first"])
print(out[:20])
PY
}

echo "[$edit, {\"menu\": [\"Links\", \"Upper Case\"]}]" >"$work/upper.json"
check play-upper 0 '' -- run play "$story" "$work/upper.json" "$work/upper_out.json"
check word-upper 0 '^\.\.\.\.UUUUU\.\.\.\.\.\.\.\.\.\.\.$' -- cases "$work/upper_out.json"
echo "[$edit, {\"menu\": [\"Links\", \"Upper Case\"]}, {\"menu\": [\"Links\", \"Upper Case\"]}]" >"$work/twice.json"
check play-twice 0 '' -- run play "$story" "$work/twice.json" "$work/twice_out.json"
check word-back 0 '^\.{20}$' -- cases "$work/twice_out.json"
echo "[$edit, {\"menu\": [\"Links\", \"Upper Case\"]}, {\"menu\": [\"Links\", \"Lower Case\"]}]" >"$work/lower.json"
check play-lower 0 '' -- run play "$story" "$work/lower.json" "$work/lower_out.json"
check word-lower 0 '^\.\.\.\.LLLLL\.\.\.\.\.\.\.\.\.\.\.$' -- cases "$work/lower_out.json"

finish
