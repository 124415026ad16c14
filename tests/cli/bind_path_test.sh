#!/usr/bin/env bash
# Bind To Path on the command line: a star in front of an open curve, bound
# to it from the Modify menu with 5 copies, "Bottom" and rotation, becomes a
# group of 5 stars whose bottom-edge centres lie on the curve (checked
# against a NumPy model of the curve), evenly along it and turned with it;
# without rotation the copies stay upright; on a level line drawn right to
# left they turn upside down. Cancel and Undo leave the document as it was,
# a path without length is refused, and the step recorded, taken back and
# replayed gives the same document byte for byte; the SVG export is
# well-formed and renders.
# usage: bind_path_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
use_modules morphsteps
python=/usr/bin/python3

bound() { "$python" "$here/bind_path_check.py" "$work/$1" "$work/geometry.json" "${@:2}"; }

check fixture 0 '' -- "$python" "$here/bind_path_fixture.py" "$work"
check convert 0 '^$' -- run convert "$work/star.json" "$work/canon.json"
check play-bind 0 '^$' -- run play "$work/canon.json" "$work/bind.json" "$work/bound.json"
check stars-on-the-curve 0 '^$' -- bound bound.json curve 5 bottom on
check play-bind-upright 0 '^$' -- run play "$work/canon.json" "$work/bind-still.json" "$work/still.json"
check upright-stars-on-the-curve 0 '^$' -- bound still.json curve 4 bottom off
check play-bind-line 0 '^$' -- run play "$work/canon.json" "$work/bind-line.json" "$work/line.json"
check right-to-left-turns-upside-down 0 '^$' -- bound line.json line 3 centers on
check render 0 '^$' -- run render "$work/bound.json" "$work/bound.png"
if [ -x /usr/bin/compare ]; then
  check render-golden 0 '' -- test "$(/usr/bin/compare -metric AE -fuzz 1% "$work/bound.png" \
    "$here/data/bind-path-stars.png" null: 2>&1)" = 0
else
  skip render-golden "ImageMagick is not installed"
fi
check play-cancel 0 '^$' -- run play "$work/canon.json" "$work/bind-cancel.json" "$work/cancelled.json"
check cancel-changes-nothing 0 '' -- cmp "$work/canon.json" "$work/cancelled.json"
check play-undo 0 '^$' -- run play "$work/canon.json" "$work/bind-undo.json" "$work/undone.json"
check undo-changes-back 0 '' -- cmp "$work/canon.json" "$work/undone.json"
check convert-dot 0 '^$' -- run convert "$work/dot.json" "$work/dot-canon.json"
check path-without-length-refused 1 'action [0-9]+ \(menu\): Could not bind object to the path because the path has no length' -- \
  run play "$work/dot-canon.json" "$work/bind-dot.json" "$work/dot-out.json"
check path-without-length-writes-nothing 1 '' -- test -e "$work/dot-out.json"

# Recorded, taken back and replayed in the same run; recorded to a file and
# replayed by another run.
check record-undo-replay 0 '^$' -- run play "$work/canon.json" "$work/bind-record.json" "$work/replayed.json"
check replay-same-bytes 0 '' -- cmp "$work/bound.json" "$work/replayed.json"
check record-to-file 0 '^$' -- run play "$work/canon.json" "$work/bind-to-file.json" "$work/recorded.json" \
  --record "$work/bind-steps.json"
check recorded-own-settings 0 '' -- "$python" -c 'import json, sys
step, = json.load(open(sys.argv[1]))
items = [(i["key"], i["value"]) for i in step["descriptor"]]
sys.exit(0 if (step["action"], items) == (26433, [(25116, 8000010), (29109, 5), (29110, 29114), (29111, True)]) else 1)' \
  "$work/bind-steps.json"
check replay-from-file 0 '^$' -- run play "$work/canon.json" "$work/bind-from-file.json" "$work/from-file.json"
check replay-from-file-same-bytes 0 '' -- cmp "$work/bound.json" "$work/from-file.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-bind 0 '^$' -- run play "$work/canon.json" "$work/bind.json" "$work/all-bound.json"
check all-modules-same-stars 0 '' -- same_drawing "$work/bound.json" "$work/all-bound.json"
check svg 0 '^$' -- run convert "$work/bound.json" "$work/bound.svg"
check svg-well-formed 0 '' -- xmllint --noout "$work/bound.svg"
check svg-renders 0 '' -- rsvg-convert -d 72 -p 72 -o "$work/bound-svg.png" "$work/bound.svg"
finish
