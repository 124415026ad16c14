# What the extrude edit-mode command-line tests share (sourced after lib.sh,
# with every module in use): the checkers, the square document and the
# script pieces that select it and apply Parallel or Circular.
python=/usr/bin/python3
data=$root/modules/Extrude/tests/data
model() { "$python" "$data/arcball_model.py" "$@"; }
record() { "$python" "$here/extrude_record.py" "$1"; }
script() { printf '[%s]' "$1" >"$work/$2"; }

check fixture 0 '^$' -- "$python" "$data/shapes_doc.py" "$work/shapes.json"
square='{"select": ["/pages/0/layers/0/objects/0"]}'
apply='{"menu": ["Palettes", "Extrude..."]}, {"dialog": [3]}'
circular='{"menu": ["Palettes", "Extrude..."]}, {"dialog": [110, 2]}, {"dialog": [3]}'
asked='^lumaro: .*: Do you want to extrude\?$'
