#!/usr/bin/env bash
# The Macros palette's grid scrolled by its scroll bar: a document set of 30
# macros scrolled to its bottom shows other cells than at its top (ImageMagick
# compares the pictures of the page); a request the scroll bar does not make
# is refused.
# usage: macro_grid_scroll_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_all_modules

cp "$root/tests/cli/data/define-macro.json" "$work/define.json"
check define 0 'Enter macro name\.$' -- run --settings "$work/settings" play "$sample" "$work/define.json" "$work/one.json"
check thirty-macros 0 '^$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
first = doc["macros"][0]
doc["macros"] = [dict(first, name="M%02d" % i, entry=first["entry"][:7] + [100 + i]) for i in range(30)]
json.dump(doc, open(sys.argv[2], "w"))' "$work/one.json" "$work/many.json"
# scrolled NAME STEPS: the palette opened, the grid scrolled by STEPS, the
# queued cells drawn.
scrolled() {
  local name=$1 steps=$2
  printf '[{"menu": ["Palettes", "Macros..."]}%s, {"clock": 2000}]' "$steps" >"$work/$name.json"
  run --settings "$work/settings-$name" --snapshot "$work/$name" play "$work/many.json" "$work/$name.json" \
    "$work/$name-out.json"
}
check opened 0 '^$' -- scrolled opened ''
check to-bottom 0 '^$' -- scrolled bottom ', {"dialog": [101, {"scroll": "bottom"}]}'
check bottom-shows-other-cells 0 '^[1-9][0-9]*$' -- bash -c \
  "compare -metric AE '$work'/opened/*-Macros-panel-300-end.png '$work'/bottom/*-Macros-panel-300-end.png null: 2>&1; echo"
echo '[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"scroll": "left"}]}]' >"$work/left.json"
check unknown-request-refused 1 'a grid scrolled is' -- run play "$work/many.json" "$work/left.json" "$work/refused.json"
finish
