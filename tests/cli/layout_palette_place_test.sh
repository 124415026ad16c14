#!/usr/bin/env bash
# The Window menu shows the document layout palette at a place on the
# screen (`lumaro play` step "layout-palette": [LEFT, TOP]), every module
# loaded: the palette's owner makes it when there is none and moves it
# there; a coordinate of 30000 or more leaves it where it stood. The place
# is read from the palette's snapshot record by Python.
# usage: layout_palette_place_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
sample=$root/samples/layout.json

# place SCRIPT: plays the steps and prints the palette's left and top at the end.
place() {
  local shots=$work/shots-$RANDOM
  printf '%s' "$1" >"$work/steps.json"
  run --snapshot "$shots" play "$sample" "$work/steps.json" "$work/out.json" || return 1
  "$python" -c 'import glob, json, sys
shown = [json.load(open(f)) for f in sorted(glob.glob(sys.argv[1] + "/*-end.json"))]
layout = [s for s in shown if s.get("palette", {}).get("owner") == "LayD"]
print(len(layout), *layout[0]["place"][:2]) if layout else print("no layout palette")' "$shots"
}

check made-there 0 '^1 120 80$' -- place '[{"layout-palette": [120, 80]}]'
check moved-again 0 '^1 -20 310$' -- place '[{"layout-palette": [120, 80]}, {"layout-palette": [-20, 310]}]'
# A far coordinate on either side keeps the palette where the user left it.
check kept-far 0 '^1 120 80$' -- place '[{"layout-palette": [120, 80]}, {"layout-palette": [30000, 30000]}]'
check kept-one-far 0 '^1 120 80$' -- place '[{"layout-palette": [120, 80]}, {"layout-palette": [40, 30000]}]'
check kept-dragged 0 '^1 250 90$' -- place '[{"menu": ["Palettes", "Document Layout..."]}, {"place": [4999, 250, 90]},
 {"layout-palette": [30001, 12]}]'
check bad-step 1 'layout-palette.*\[LEFT, TOP\]' -- place '[{"layout-palette": [120]}]'
finish
