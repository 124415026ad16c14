#!/usr/bin/env bash
# Selecting a wrap itself through lumaro play, every module loaded: a text
# wrapped inside an oval (Links > Wrap > Inside Shape) is one attachment of
# the document file; selecting it ("/attachments/N") selects the text and
# the oval its owner ties together, deselecting it deselects both and leaves
# the rest of the selection alone. The selection is read from the run's
# --selection file with json.
# usage: wrap_members_select_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
"$python" "$here/text_wrap_fixture.py" "$root/samples/styled-text.json" "$work"
text='"/pages/0/layers/0/objects/0"'
oval='"/pages/0/layers/0/objects/1"'

echo "[{\"select\": [$text, $oval]}, {\"menu\": [\"Links\", \"Inside Shape\"]}]" >"$work/inside.json"
check wrap-inside 0 'perform wrap' -- run play "$work/wraps.json" "$work/inside.json" "$work/wrapped.json"
wrap=$("$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
print(next(i for i, a in enumerate(doc.get("attachments", [])) if a["owner"] == "TexU" and a["key"] == 0))' \
  "$work/wrapped.json")
check wrap-made 0 '^[0-9]+$' -- echo "$wrap"
selection() { "$python" -c 'import json,sys; print(" ".join(sorted(json.load(open(sys.argv[1])))) or "none")' "$1"; }

# A rectangle beside them, to show what deselecting the wrap leaves alone.
"$python" - "$work/wrapped.json" "$work/three.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"][0]["layers"][0]["objects"].append(
    {"kind": 4, "name": "box", "frame": [500, 100, 540, 200], "bounds": [500, 100, 540, 200], "fill": 1})
json.dump(doc, open(sys.argv[2], "w"))
PY

echo "[{\"select\": [\"/attachments/$wrap\"]}]" >"$work/select.json"
check select-wrap 0 '' -- run play "$work/three.json" "$work/select.json" "$work/selected.json" \
  --selection "$work/selected-paths.json"
check members-selected 0 '^/pages/0/layers/0/objects/0 /pages/0/layers/0/objects/1$' -- \
  selection "$work/selected-paths.json"

box='"/pages/0/layers/0/objects/2"'
echo "[{\"select\": [$text, $oval, $box]}, {\"deselect\": [\"/attachments/$wrap\"]}]" >"$work/deselect.json"
check deselect-wrap 0 '' -- run play "$work/three.json" "$work/deselect.json" "$work/deselected.json" \
  --selection "$work/deselected-paths.json"
check members-deselected 0 '^/pages/0/layers/0/objects/2$' -- selection "$work/deselected-paths.json"

# An object that is not selected cannot be deselected; no such attachment
# is no object.
echo "[{\"deselect\": [$box]}]" >"$work/not-selected.json"
check deselect-unselected 1 'not selected' -- run play "$work/three.json" "$work/not-selected.json" "$work/x.json"
echo "[{\"select\": [\"/attachments/9\"]}]" >"$work/no-wrap.json"
check select-no-attachment 1 'attachments/9: not an object' -- \
  run play "$work/three.json" "$work/no-wrap.json" "$work/y.json"

finish
