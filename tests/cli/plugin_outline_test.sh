#!/usr/bin/env bash
# A plug-in object's outline is its owner's, every module loaded: a block
# arrow drawn with the easy-shape tool, then Shadow... of the Object type,
# casts a shadow that is a closed path along the arrow's outline (the host
# asks the shapekit module for it), moved by the shadow's distance; the
# outline's corners are those of the built-in right arrow, read from the
# written document independently of the modules.
# usage: plugin_outline_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls

for module in shapekit Shadow; do
  if [ ! -e "$modules/$module.LMT" ]; then
    skip plugin-outline "the $module module is not built"
    exit 0
  fi
done
use_all_modules

py "$root/modules/shapekit/tests/data/shapekit_fixture.py" blank "$work/blank.json"
cat >"$work/shadow.json" <<'JSON'
[{"tool": "TB01"}, {"press": [100, 100]}, {"move": [200, 130]}, {"release": [300, 160]},
 {"select": ["/pages/0/layers/0/objects/0"]},
 {"menu": [1185, "Shadow..."]}, {"dialog": [6511]}, {"dialog": [1]}]
JSON
check play-object-shadow 0 'Do you want to apply a shadow effect\?$' -- \
  run play "$work/blank.json" "$work/shadow.json" "$work/out.json"

# The shadow's corners, each once, set against the right arrow's eight
# vertices (v, h in fractions of the frame) on the arrow's frame moved by
# the shadow's offset, which the two frames give.
corners() { py -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
shadow, arrow = objects[0], objects[1]
assert arrow["kind"] == 52 and arrow["owner"] == "Tech", arrow.get("owner")
assert shadow["kind"] == 10 and "closed" in shadow["flags"], (shadow["kind"], shadow.get("flags"))
top, left, bottom, right = arrow["frame"]
dv, dh = shadow["frame"][0] - top, shadow["frame"][1] - left
vertices = [(0.25, 0), (0.25, 0.75), (0, 0.75), (0.5, 1), (1, 0.75), (0.75, 0.75), (0.75, 0), (0.25, 0)]
wanted = [(round(left + h * (right - left) + dh, 2), round(top + v * (bottom - top) + dv, 2)) for v, h in vertices]
got = []
for h, v in shadow["points"]:
    if not got or got[-1] != (round(h, 2), round(v, 2)):
        got.append((round(h, 2), round(v, 2)))
print("offset %.0f %.0f" % (dh, dv), "same corners" if got == wanted else "corners %s, wanted %s" % (got, wanted))' "$1"; }
check shadow-follows-the-outline 0 '^offset [1-9][0-9]* [1-9][0-9]* same corners$' -- corners "$work/out.json"
finish
