#!/usr/bin/env bash
# The Align road on the command line: three rectangles of widths 10, 20 and
# 30 selected, the palette opened with F6, "Document" and horizontal "space
# between" applied, then the object menu's Align > Top, and Undo. The SVG
# export, read by an independent parser, puts the edges where the spacing
# says; each run is one undo step; the run's recording replayed on a fresh
# copy gives the same document.
# usage: align_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
if [ ! -e "$modules/Align.LMT" ] || [ ! -e "$modules/vectorweb.LMT" ]; then
  skip align "the Align or vectorweb module is not built"
  finish
  exit 0
fi
use_modules Align vectorweb
python=/usr/bin/python3
edges() { run convert "$1" "$work/edges.svg" >/dev/null && "$python" "$here/align_edges.py" "$work/edges.svg"; }
script() { printf '[%s]' "$1" >"$work/$2"; }

check modules-lists-align 0 "^'ALGN' +Align .*running$" -- run modules
check fixture 0 '' -- "$python" "$here/align_fixture.py" "$work"
boxes=$work/three-boxes.json
select='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/2"]}'
apply='{"key": "F6"}, {"dialog": [200, 4]}, {"dialog": [234]}, {"dialog": [240]}'
top='{"menu": ["Object", "Align/Top"]}'

# (100 - 60) / 2 = 20 between them from the page's left edge, in the order
# of their left edges (10 wide, 20 wide, 30 wide); the tops as they were.
spaced='70.00 5.00 100.00 15.00
0.00 40.00 10.00 50.00
30.00 70.00 50.00 80.00'
script "$select, {\"record\": \"start\"}, $apply, $top, {\"record\": \"stop\"}, {\"undo\": 1}" align.json
check road 0 '^$' -- run play "$boxes" "$work/align.json" "$work/out.json" --record "$work/steps.json"
check road-svg-edges 0 '' -- test "$(edges "$work/out.json")" = "$spaced"

# The two runs, each a step of the recording with its descriptor.
steps_summary() {
  "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [item["type"] for item in step.get("descriptor", [])])' "$1"
}
check recorded-steps 0 "^ALGN 26320 \['long', 'enum', 'enum', 'enum', 'shrt', 'bool'\]
ALGN 26320 \['long', 'enum', 'enum', 'enum', 'shrt', 'bool'\]$" -- steps_summary "$work/steps.json"

# Before the undo, Align > Top put every top at the highest one's.
script "$select, $apply, $top" top.json
check align-top 0 '^$' -- run play "$boxes" "$work/top.json" "$work/top-out.json"
topped='70.00 5.00 100.00 15.00
0.00 5.00 10.00 15.00
30.00 5.00 50.00 15.00'
check align-top-svg-edges 0 '' -- test "$(edges "$work/top-out.json")" = "$topped"

# One Apply is one step: undone, the boxes are where they were.
script "$select, $apply, {\"undo\": 1}" undone.json
check apply-undone 0 '^$' -- run play "$boxes" "$work/undone.json" "$work/undone-out.json"
check apply-undone-edges 0 '' -- test "$(edges "$work/undone-out.json")" = '60.00 5.00 90.00 15.00
5.00 40.00 15.00 50.00
30.00 70.00 50.00 80.00'

# The recording replayed on a fresh copy, then the same Undo.
script "$select, {\"replay\": \"$work/steps.json\"}, {\"undo\": 1}" fresh.json
check replay-fresh 0 '^$' -- run play "$boxes" "$work/fresh.json" "$work/fresh-out.json"
check replay-same-document 0 '' -- same_drawing "$work/out.json" "$work/fresh-out.json"

# Fewer than two selected: the object menu's Align is greyed.
script '{"select": ["/pages/0/layers/0/objects/0"]}, '"$top" one.json
check one-object-greyed 1 'no enabled item "Align/Top"' -- run play "$boxes" "$work/one.json" "$work/one-out.json"
check one-object-writes-nothing 0 '' -- test ! -e "$work/one-out.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-road 0 '^$' -- run play "$boxes" "$work/align.json" "$work/all-out.json"
check all-modules-same-document 0 '' -- same_drawing "$work/out.json" "$work/all-out.json"
finish
