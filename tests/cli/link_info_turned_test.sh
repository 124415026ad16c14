#!/usr/bin/env bash
# The Link Info tool on a story whose first frame is turned half round, every
# module loaded: the line it draws between the first two frames starts at
# the corner the turn took the first frame's lower right corner to (its
# upper left, 72, 72) and ends at the second frame's upper left corner, not
# at the corners of the box around the turned frame; each line ends in an
# arrowhead. The pointer feedback is read with json.
# usage: link_info_turned_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
story=$root/modules/flowwrap/tests/data/story.json
# lines FEEDBACK: the lines drawn, each ended by an arrowhead ("no head" when one is not).
lines() {
  "$python" -c '
import json, sys
feedback = json.load(open(sys.argv[1]))
ok = sorted(feedback.get("arrowheads", [])) == sorted(line[1] for line in feedback["lines"])
print(feedback["lines"], "" if ok else "no head")' "$1"
}

turn='{"select": ["/pages/0/layers/0/objects/0"]}, {"transform": {"rotate": 180}}, {"select": []}'
press='{"tool": "TxLi"}, {"press": [150, 100]}, {"release": [150, 100]}'
mkdir -p "$work/plain" "$work/turned"
echo "[$press]" >"$work/plain.json"
check play-plain 0 '' -- run --snapshot "$work/plain" play "$story" "$work/plain.json" "$work/plain.out.json"
check plain-line 0 '^\[\[\[272\.0, 132\.0\], \[72\.0, 180\.0\]\], \[\[272\.0, 132\.0\], \[72\.0, 180\.0\]\]\] $' -- \
  lines "$work/plain/01-feedback.json"
echo "[$turn, $press]" >"$work/turned.json"
check play-turned 0 '' -- run --snapshot "$work/turned" play "$story" "$work/turned.json" "$work/turned.out.json"
check turned-line 0 '^\[\[\[72\.0, 72\.0\], \[72\.0, 180\.0\]\], \[\[72\.0, 72\.0\], \[72\.0, 180\.0\]\]\] $' -- \
  lines "$work/turned/01-feedback.json"

finish
