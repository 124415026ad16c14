#!/usr/bin/env bash
# Arrange > Lock and Unlock on a curve text, every module loaded: the text's
# path is locked and unlocked with it (its owner hears of the change), one
# Undo takes back both, and a shape locked alone locks nothing else. The
# documents are read with json.
# usage: curve_text_lock_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
bound=$root/modules/pathglyph/tests/data/bound.json
text='{"select": ["/pages/0/layers/0/objects/0"]}'
circle='{"select": ["/pages/0/layers/0/objects/1"]}'
lock='{"menu": ["Arrange", "Lock"]}'

# locks DOC: "text LOCKED path LOCKED", each 0 or 1.
locks() {
  "$python" - "$1" <<'PY'
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
kinds = {o.get("owner", "shape"): int("locked" in o.get("flags", [])) for o in objects}
print("text %d path %d" % (kinds["LmTe"], kinds["shape"]))
PY
}

check fixture 0 '^text 0 path 0$' -- locks "$bound"
while IFS='|' read -r name script want; do
  echo "$script" >"$work/$name.json"
  check "play-$name" 0 '^$' -- run play "$bound" "$work/$name.json" "$work/$name-out.json"
  check "$name" 0 "^$want\$" -- locks "$work/$name-out.json"
done <<EOF2
lock|[$text, $lock]|text 1 path 1
unlock|[$text, $lock, {"menu": ["Arrange", "Unlock"]}]|text 0 path 0
lock-undone|[$text, $lock, {"menu": ["Edit", "Undo"]}]|text 0 path 0
lock-redone|[$text, $lock, {"menu": ["Edit", "Undo"]}, {"menu": ["Edit", "Redo"]}]|text 1 path 1
circle-alone|[$circle, $lock]|text 0 path 1
EOF2
echo "[$lock]" >"$work/none.json"
check lock-nothing-selected 1 'no enabled item "Lock": nothing is selected' -- \
  run play "$bound" "$work/none.json" "$work/none-out.json"

finish
