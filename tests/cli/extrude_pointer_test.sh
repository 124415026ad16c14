#!/usr/bin/env bash
# The pointer over an extruded object in 3D edit mode, every module loaded:
# over a face handle (where an independent model projects it) the module's
# stretch cursor and its help, elsewhere its turn cursor; while a Circular
# axis is placed, the module's axis cursor and the help text over the axis,
# the host's own cursor beside it.
# usage: extrude_pointer_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Extrude.LMT" ]; then
  skip extrude-pointer "the Extrude module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
data=$root/modules/Extrude/tests/data
model() { "$python" "$data/arcball_model.py" "$@"; }
# The pointer file of a snapshot folder, one line a move: module id help "text".
shown() {
  "$python" -c '
import glob, json, sys
for s in json.load(open(sorted(glob.glob(sys.argv[1] + "/*-pointer.json"))[-1])):
    print(s["cursor"]["module"], s["cursor"]["id"], s["help"]["id"], "\"%s\"" % s["help"]["text"])' "$1"
}

check fixture 0 '^$' -- "$python" "$data/shapes_doc.py" "$work/shapes.json"
square='{"select": ["/pages/0/layers/0/objects/0"]}'
apply='{"menu": ["Palettes", "Extrude..."]}, {"dialog": [3]}'
asked='^lumaro: .*: Do you want to extrude\?$'
script() { printf '[%s]' "$1" >"$work/$2"; }

script "$square, $apply" applied.json
check play-apply 0 "$asked" -- run play "$work/shapes.json" "$work/applied.json" "$work/applied-out.json"
read -r hh hv ch cv < <(model handle "$work/applied-out.json" 4)
script "$square, $apply, {\"move\": [$hh, $hv]}, {\"move\": [$((hh + 4)), $hv]}, {\"move\": [$ch, $cv]}" edit-pointer.json
check play-edit-pointer 0 "$asked" -- run --snapshot "$work/edit" play "$work/shapes.json" "$work/edit-pointer.json" \
  "$work/edit-out.json"
check edit-pointer 0 '^Extrude 268 304 ""$
^Extrude 269 302 ""$
^Extrude 269 302 ""$' -- shown "$work/edit"

circular='{"menu": ["Palettes", "Extrude..."]}, {"dialog": [110, 2]}, {"dialog": [3]}'
script "$square, $circular, {\"move\": [200, 150]}, {\"move\": [150, 150]}" axis-pointer.json
check play-axis-pointer 0 "$asked" -- run --snapshot "$work/axis" play "$work/shapes.json" "$work/axis-pointer.json" \
  "$work/axis-out.json"
check axis-pointer 0 '^Extrude 270 22032 "Set radius of extrusion by dragging the mirror axis\."$
^Lumaro 270 0 ""$' -- shown "$work/axis"
finish
