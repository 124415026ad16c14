#!/usr/bin/env bash
# A recorded 'Move page' step replayed with its dialog shown, every module
# loaded: the item chooser shows the document's pages (its items taken by
# --snapshot), the page row chosen and Select move the current page "Intro"
# there, and two chosen rows say that only one is taken before the first is
# used. The pages are read by Python.
# usage: layout_move_choice_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Chooser rows: 1 Master, 2 Intro (the current page), 3 Body, 4 End.
cat >"$work/steps.json" <<JSON
[{"owner": "LayD", "action": 26382, "dialog": "shown",
  "descriptor": [{"key": 25116, "type": "long", "value": 8000010}, {"key": 29872, "type": "long", "value": 1}]}]
JSON
echo '[{"replay": "'"$work/steps.json"'"}, {"dialog": [100, {"row": 4}]}, {"dialog": [1]}]' >"$work/onto-end.json"
check play-onto-end 0 '^$' -- run --snapshot "$work/shots" play "$sample" "$work/onto-end.json" "$work/end.json"
items='
import json, sys
d = json.load(open(sys.argv[1]))
print(d["dialog"], [(i["id"], i.get("text")) for i in d["items"] if i["kind"] == "button"])'
check chooser-shown 0 "^4999 \[\(1, 'Select'\), \(2, 'Cancel'\)\]$" -- "$python" -c "$items" "$work/shots/01-sheetdeck-4999.json"
names='
import json, sys
print([p.get("name") for p in json.load(open(sys.argv[1]))["pages"]])'
check intro-moved-last 0 "^\['Master', 'Body', 'End', 'Intro'\]$" -- "$python" -c "$names" "$work/end.json"

echo '[{"replay": "'"$work/steps.json"'"}, {"dialog": [100, {"row": 3}]},
 {"dialog": [100, {"row": 4, "modifiers": ["shift"]}]}, {"dialog": [1]}, {"alert": 1}]' >"$work/two.json"
check play-two-chosen 0 '^lumaro: .*two.json: The current operation permits only one selected item\. The first item will be chosen\.$' \
  -- run play "$sample" "$work/two.json" "$work/two-out.json"
check first-chosen-taken 0 "^\['Master', 'Body', 'Intro', 'End'\]$" -- "$python" -c "$names" "$work/two-out.json"

echo '[{"replay": "'"$work/steps.json"'"}, {"dialog": [100, {"row": 4}]}, {"dialog": [2]}]' >"$work/cancel.json"
check play-cancel 0 '^$' -- run play "$sample" "$work/cancel.json" "$work/cancel-out.json"
check cancel-keeps-pages 0 "^\['Master', 'Intro', 'Body', 'End'\]$" -- "$python" -c "$names" "$work/cancel-out.json"
finish
