#!/usr/bin/env bash
# An object whose gradient was just edited goes back to the Vector Gradient
# tool in use: a directional transparency laid on the gradient rectangle with
# its tool, the Vector Gradient tool chosen, then Edit > Undo, which takes the
# transparency back and ends the tool's session: the session comes back on
# the object, its handles drawn over the page at the fill's two ends.
# usage: gradient_edited_object_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gradient_lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_handles_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
cat >"$work/undo.json" <<'SCRIPT'
[{"select": ["/pages/0/layers/0/objects/0"]}, {"tool": "OBDc"},
 {"press": [100, 150]}, {"move": [200, 150]}, {"release": [300, 150]},
 {"tool": "ObVg"}, {"menu": ["Edit", "Undo"]}]
SCRIPT
check play-undo 0 '^$' -- run --snapshot "$work/snap" play "$work/in.json" "$work/undo.json" "$work/undone.json"
check transparency-undone 0 '^none$' -- /usr/bin/python3 -c 'import json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
print("none" if "transparencyObject" not in o else "kept")' "$work/undone.json"
check render 0 '^$' -- run render "$work/undone.json" "$work/undone.png"
# The fill runs from the left edge to the right one at mid height.
check session-back 0 '^ok$' -- view_figure "$work/snap" "$work/undone.png" 100,150 300,150
finish
