#!/usr/bin/env bash
# The ink palette's tools with the colour module. An entry opened twice is
# edited in the colour picker: its colour made 255, 0, 0 in RGB Bars and
# accepted fills the selected rectangle, a cancelled picker leaves the
# rectangle as it was. The eyedropper on the green ellipse, while the Color
# Manager is open over the selected red rectangle, makes the Manager show
# the green, which its Apply then gives the rectangle; without the pick
# Apply keeps the red. The written fills are read from the JSON by Python.
# usage: ink_tools_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

# The fill of the sample's first rectangle: its colour's components.
fill() {
  /usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
print(*doc["inks"][doc["pages"][0]["layers"][0]["objects"][0]["fill"]]["color"]["components"][:3])' "$1"
}

# The picker edits entry 2 (black) while the rectangle is selected.
bars='{"dialog": [1102, {"arrow": 1566, "choose": "RGB Bars"}]}, {"dialog": [1134, "255"]}, {"dialog": [1135, "0"]},
  {"dialog": [1136, "0"]}'
while IFS='|' read -r name close expected; do
  echo "[{\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"edit-ink\": 2}, $bars, {\"dialog\": [$close]}]" \
    >"$work/$name.json"
  check "$name-play" 0 '' -- run play "$sample" "$work/$name.json" "$work/$name-out.json"
  check "$name-fill" 0 "^$expected\$" -- fill "$work/$name-out.json"
done <<'CASES'
picker-ok|1|65535 0 0
picker-cancel|2|56540 10280 10280
CASES
# The eyedropper on the ellipse (its fill the green ink) or off every object.
while IFS='|' read -r name pick expected; do
  echo "[{\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"menu\": [\"Palettes\", \"Color Manager\"]}, $pick
    {\"dialog\": [3]}]" >"$work/$name.json"
  check "$name-play" 0 '' -- run play "$sample" "$work/$name.json" "$work/$name-out.json"
  check "$name-fill" 0 "^$expected\$" -- fill "$work/$name-out.json"
done <<'CASES'
green-picked|{"pick-ink": [150, 260]},|10280 41120 17990
nothing-picked||56540 10280 10280
CASES
echo '[{"pick-ink": [590, 10]}]' >"$work/nowhere.json"
check pick-nowhere 1 'no object there to pick an ink from' -- run play "$sample" "$work/nowhere.json" "$work/none.json"
echo '[{"edit-ink": 99}]' >"$work/no-entry.json"
check picker-no-entry 1 'the ink palette has no entry 99' -- run play "$sample" "$work/no-entry.json" "$work/none.json"
finish
