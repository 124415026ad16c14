#!/usr/bin/env bash
# The Macros module on the command line: `lumaro modules` lists it, a play
# script opens the Macros palette from the Palettes menu over a document
# with a macro set, and the set leaves through play and convert as it came.
# The sharing pane's road is sharing_test.sh.
# usage: macros_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
use_modules Macros

check lists-macros 0 "^'MACO' +Macros +[0-9.]+ +running$" -- run modules
echo '[{"menu": ["Palettes", "Macros..."]}]' >"$work/open.json"
check play-opens-palette 0 '^$' -- run --settings "$work/settings" --snapshot "$work/shots" \
  play "$sample" "$work/open.json" "$work/out.json"
check palette-shown 0 '' -- test -s "$work/shots/02-Macros-panel-300.png"
check convert-after-play 0 '^$' -- run convert "$work/out.json" "$work/copy.json"
check macros-kept 0 '^kept$' -- "$python" -c '
import json, sys
sample, out, copy = (json.load(open(p)) for p in sys.argv[1:4])
assert sample["macros"] == out["macros"] == copy["macros"], out.get("macros")
print("kept")' "$sample" "$work/out.json" "$work/copy.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-opens-palette 0 '^$' -- run --settings "$work/settings-all" --snapshot "$work/shots-all" \
  play "$sample" "$work/open.json" "$work/all-out.json"
check all-modules-palette-shown 0 '' -- test -s "$work/shots-all/02-Macros-panel-300.png"
finish
