#!/usr/bin/env bash
# The custom properties road on the command line: a document whose objects
# carry property lists written from the stored layout converts with the
# lists byte for byte; a play step sets "Size" to 12 on two selected
# objects in one undo step, leaving their other properties; the object
# whose stored list is damaged refuses the edit, names itself, and keeps
# its bytes. The lists are read back by an independent struct decoder.
# usage: userfields_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
if [ ! -e "$modules/userfields.LMT" ]; then
  skip userfields "the userfields module is not built"
  
# As users run it, every module of the build loaded: the step still reaches
# the one module that keeps custom properties.
use_all_modules
check all-modules-set 0 '^$' -- run play "$doc" "$work/set.json" "$work/all-out.json"
check all-modules-values 0 '' -- test "$(props "$work/all-out.json")" = "$(props "$work/set-out.json")"
finish
  exit 0
fi
use_modules userfields
python=/usr/bin/python3
script() { printf '[%s]' "$1" >"$work/$2"; }
props() { "$python" "$here/userfields_read.py" "$@"; }
first='"/pages/0/layers/0/objects/0"'
second='"/pages/0/layers/0/objects/1"'
broken='"/pages/0/layers/0/objects/2"'

check modules-lists-userfields 0 "^'CsPr' +userfields .*running$" -- run modules
check fixture 0 '' -- "$python" "$here/userfields_fixture.py" "$work"
doc=$work/props.json

check convert 0 '^$' -- run convert "$doc" "$work/same.json"
check convert-byte-exact 0 '' -- test "$(props "$work/same.json" --raw)" = "$(props "$doc" --raw)"

script "{\"select\": [$first, $second]}, {\"property\": [\"Size\", \"12\"]}" set.json
check set 0 '^$' -- run play "$doc" "$work/set.json" "$work/set-out.json"
check set-values 0 '' -- test "$(props "$work/set-out.json")" = 'first: Size=12; Note=left
second: Due=03/29/1999; Size=12
broken: damaged'

# One undo step takes both objects back, to the very bytes they had.
script "{\"select\": [$first, $second]}, {\"property\": [\"Size\", \"12\"]}, {\"undo\": 1}" undo.json
check undo 0 '^$' -- run play "$doc" "$work/undo.json" "$work/undo-out.json"
check undo-byte-exact 0 '' -- test "$(props "$work/undo-out.json" --raw)" = "$(props "$doc" --raw)"

script "{\"select\": [$broken]}, {\"property\": [\"Size\", \"12\"]}" broken.json
check damaged-refused 1 'broken.*damaged' -- run play "$doc" "$work/broken.json" "$work/broken-out.json"
check damaged-kept 0 '' -- test ! -e "$work/broken-out.json"

script "{\"select\": [$first]}, {\"property\": [\"Weight\", \"1\"]}" weight.json
check unknown-label 1 'Weight' -- run play "$doc" "$work/weight.json" "$work/weight-out.json"

# As users run it, every module of the build loaded: the step still reaches
# the one module that keeps custom properties.
use_all_modules
check all-modules-set 0 '^$' -- run play "$doc" "$work/set.json" "$work/all-out.json"
check all-modules-values 0 '' -- test "$(props "$work/all-out.json")" = "$(props "$work/set-out.json")"
finish
