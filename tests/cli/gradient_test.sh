#!/usr/bin/env bash
# Gradient inks on the command line: a document whose objects carry 'ObFl'
# inks goes through convert byte for byte, a copy whose ink data is
# big-endian reads back through the gradient module to the same inks, and
# render hands the fills to the module; an ink whose data says more stops
# than it holds loads as stored data and draws nothing.
# usage: gradient_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
use_modules Gradient

# The gradient inks' data, in the order the objects use them (saving may
# renumber the inks).
inks() {
  /usr/bin/python3 -c 'import json,sys
f = json.load(open(sys.argv[1]))
objects = f["pages"][0]["layers"][0]["objects"]
print([f["inks"][o["fill"]]["data"] for o in objects if f["inks"][o["fill"]]["type"] == "ObFl"])' "$1"
}

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_fixture.py" "$work" "$sample"
check convert 0 '^$' -- run convert "$work/doc.json" "$work/copy.json"
check convert-same-inks 0 '' -- test "$(inks "$work/doc.json")" = "$(inks "$work/copy.json")"
check convert-again 0 '^$' -- run convert "$work/copy.json" "$work/again.json"
check convert-again-same-bytes 0 '' -- cmp "$work/copy.json" "$work/again.json"
check convert-big 0 '^$' -- run convert "$work/doc-big.json" "$work/big-copy.json"
check big-reads-to-same-inks 0 '' -- test "$(inks "$work/doc.json")" = "$(inks "$work/big-copy.json")"
check render 0 '^$' -- run render "$work/doc.json" "$work/page.png"
check render-wrote-png 0 '' -- test -s "$work/page.png"
check bad-ink-loads 0 '^$' -- run convert "$work/bad.json" "$work/bad-copy.json"
check bad-ink-kept 0 '' -- test "$(inks "$work/bad.json")" = "$(inks "$work/bad-copy.json")"
check bad-ink-renders 0 '^$' -- run render "$work/bad.json" "$work/bad.png"

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/doc.json" "$work/all.json"
check all-modules-same-inks 0 '' -- test "$(inks "$work/doc.json")" = "$(inks "$work/all.json")"
finish
