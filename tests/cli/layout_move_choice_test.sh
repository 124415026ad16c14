#!/usr/bin/env bash
# A recorded 'Move page' step replayed with its dialog shown, every module
# loaded: the item chooser shows the document's pages (its items taken by
# --snapshot), the page row chosen and Select move the current page "Intro"
# there, and two chosen rows say that only one is taken before the first is
# used. 'Copy page' puts its copy in front of the page at its index among
# the pages after the master, played with or without its chooser, and one
# undo takes the copy away; 'Add page' played with its dialog adds the page
# confirmed there. The pages are read by Python.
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

# 'Copy page' of the current page "Intro" to index 2 (in front of Body).
copy_step() {
  cat <<JSON
[{"owner": "LayD", "action": 26383, "dialog": "$1",
  "descriptor": [{"key": 25116, "type": "long", "value": 8000010}, {"key": 29873, "type": "long", "value": 2}]}]
JSON
}
copy_step hidden >"$work/copy.json"
echo '[{"replay": "'"$work/copy.json"'"}]' >"$work/copy-play.json"
check play-copy 0 '^$' -- run play "$sample" "$work/copy-play.json" "$work/copy-out.json"
check copy-in-front-of-body 0 "^\['Master', 'Intro', 'Intro Copy', 'Body', 'End'\]$" -- "$python" -c "$names" "$work/copy-out.json"
copy_step shown >"$work/copy-shown.json"
echo '[{"replay": "'"$work/copy-shown.json"'"}, {"dialog": [100, {"row": 4}]}, {"dialog": [1]}]' >"$work/copy-end.json"
check play-copy-chosen 0 '^$' -- run play "$sample" "$work/copy-end.json" "$work/copy-end-out.json"
check copy-in-front-of-end 0 "^\['Master', 'Intro', 'Body', 'Intro Copy', 'End'\]$" -- "$python" -c "$names" "$work/copy-end-out.json"
echo '[{"replay": "'"$work/copy.json"'"}, {"undo": 1}]' >"$work/copy-undo.json"
check play-copy-undone 0 '^$' -- run play "$sample" "$work/copy-undo.json" "$work/copy-undo-out.json"
echo '[]' >"$work/nothing.json"
check play-nothing 0 '^$' -- run play "$sample" "$work/nothing.json" "$work/as-written.json"
check copy-undone-is-sample 0 '^True$' \
  -- "$python" "$here/layout_same_pages.py" "$work/as-written.json" "$work/copy-undo-out.json"

cat >"$work/add.json" <<JSON
[{"owner": "LayD", "action": 26357, "dialog": "shown",
  "descriptor": [{"key": 25116, "type": "long", "value": 8000010}, {"key": 29825, "type": "bool", "value": true}]}]
JSON
echo '[{"replay": "'"$work/add.json"'"}, {"dialog": [109, "Appendix"]}, {"dialog": [1]}]' >"$work/add-play.json"
check play-add-shown 0 '^$' -- run play "$sample" "$work/add-play.json" "$work/add-out.json"
check page-added-named 0 "^\['Master', 'Intro', 'Body', 'End', 'Appendix'\]$" -- "$python" -c "$names" "$work/add-out.json"
echo '[{"replay": "'"$work/add.json"'"}, {"dialog": [2]}]' >"$work/add-cancel.json"
check play-add-cancel 0 '^$' -- run play "$sample" "$work/add-cancel.json" "$work/add-cancel-out.json"
check cancel-adds-nothing 0 "^\['Master', 'Intro', 'Body', 'End'\]$" -- "$python" -c "$names" "$work/add-cancel-out.json"
finish
