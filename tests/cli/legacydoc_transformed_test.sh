#!/usr/bin/env bash
# Turned, scaled and slanted rectangles, ovals, rounded rectangles and arcs
# saved as version 3 files, every module loaded: the file holds no upright
# frame for them (read with struct), only the outlines the host drew, and
# read back they draw where the shapes were drawn before the save (numpy).
# usage: legacydoc_transformed_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_all_modules

/usr/bin/python3 "$make_v3" "$work/base.LMS"
check base-opens 0 '^$' -- run convert "$work/base.LMS" "$work/base.json"

# transform.py IN OUT KIND: every rectangle, oval, rounded rectangle and arc
# of IN turned, scaled or slanted about its centre.
cat >"$work/transform.py" <<'PY'
import json, math, sys
doc = json.load(open(sys.argv[1]))
t = math.radians(30)
a, b, c, d = {"turn": (math.cos(t), -math.sin(t), math.sin(t), math.cos(t)), "scale": (1.5, 0, 0, 0.6),
              "slant": (1, 0, 0.5, 1)}[sys.argv[3]]
for layer in doc["pages"][0]["layers"]:
    for o in layer["objects"]:
        if o["kind"] in (4, 5, 6, 7):
            top, left, bottom, right = o["frame"]
            x, y = (left + right) / 2, (top + bottom) / 2
            o["transform"] = [a, b, 0, c, d, 0, x - a * x - c * y, y - b * x - d * y, 1]
json.dump(doc, open(sys.argv[2], "w"))
PY
# kinds.py FILE.LMS: the record kinds of layers Shapes and Details.
cat >"$work/kinds.py" <<PY
import sys
sys.path.insert(0, "$here")
from lms_text_links import read, record_of
table, data, lists = read(sys.argv[1])
for name in ("Shapes", "Details"):
    print(name, sorted(record_of(table, n)[8] for n in lists[name]))
PY
# alike.py BEFORE.png AFTER.png: the ink read back lies on the ink drawn
# before (within 3 px) and spans the same box.
cat >"$work/alike.py" <<'PY'
import sys, numpy
from PIL import Image
from scipy.ndimage import binary_dilation
before, after = (numpy.asarray(Image.open(p).convert("L")) < 160 for p in sys.argv[1:3])
near = binary_dilation(before, iterations=3)
box = lambda m: numpy.array([numpy.nonzero(m.any(1))[0][[0, -1]], numpy.nonzero(m.any(0))[0][[0, -1]]]).ravel()
stray = (after & ~near).sum() / max(after.sum(), 1)
print("alike" if stray < 0.01 and numpy.abs(box(before) - box(after)).max() <= 3 else "stray %.3f %s %s" % (stray, box(before), box(after)))
PY
for kind in turn scale slant; do
  /usr/bin/python3 "$work/transform.py" "$work/base.json" "$work/$kind.json" $kind
  check "$kind-saves" 0 '^$' -- run convert "$work/$kind.json" "$work/$kind.LMS"
  check "$kind-outlines" 0 '^Shapes \[3, 9, 10, 10\]
Details \[9, 10, 99\]$' -- /usr/bin/python3 "$work/kinds.py" "$work/$kind.LMS"
  check "$kind-opens" 0 '^$' -- run convert "$work/$kind.LMS" "$work/$kind-back.json"
  check "$kind-render" 0 '^$' -- run render "$work/$kind.json" "$work/$kind.png"
  check "$kind-render-back" 0 '^$' -- run render "$work/$kind-back.json" "$work/$kind-back.png"
  check "$kind-alike" 0 '^alike$' -- /usr/bin/python3 "$work/alike.py" "$work/$kind.png" "$work/$kind-back.png"
done
# Upright shapes keep their own records.
check upright-saves 0 '^$' -- run convert "$work/base.json" "$work/upright.LMS"
check upright-records 0 '^Shapes \[3, 4, 5, 6\]
Details \[7, 9, 99\]$' -- /usr/bin/python3 "$work/kinds.py" "$work/upright.LMS"
finish
