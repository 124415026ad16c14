#!/usr/bin/env bash
# Turned, scaled and slanted rectangles, ovals, rounded rectangles and arcs
# saved as version 3 files, every module loaded, from files of both byte
# orders: the file holds no upright frame for them (read with struct), only
# the outlines the host drew, each with the pen, fill pattern and colours
# of its own shape (as the upright shapes are saved); read back they draw
# where and in the colours they were drawn before the save (numpy).
# usage: legacydoc_transformed_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
inks=$here/lms_record_inks.py
use_all_modules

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
# colours.py BEFORE.png AFTER.png: the share of the page in each of the
# eight corners of the colour cube is the same within 0.3 % of the page.
cat >"$work/colours.py" <<'PY'
import sys, numpy
from PIL import Image
shares = []
for path in sys.argv[1:3]:
    bits = (numpy.asarray(Image.open(path).convert("RGB")) > 127).astype(int)
    corner = bits[..., 0] * 4 + bits[..., 1] * 2 + bits[..., 2]
    shares.append(numpy.bincount(corner.ravel(), minlength=8) / corner.size)
gap = numpy.abs(shares[0] - shares[1])
print("same colours" if gap.max() < 0.003 else "colours differ %s %s" % (numpy.round(shares[0], 4), numpy.round(shares[1], 4)))
PY
# The pens and fills of the Shapes records, their kinds left out.
styles() { /usr/bin/python3 "$inks" "$1" Shapes | cut -d' ' -f2-; }
for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$make_v3" $option "$work/base.LMS"
  check "$order-opens" 0 '^$' -- run convert "$work/base.LMS" "$work/base.json"
  # Upright shapes keep their own records, with the fixture's colours: the
  # rectangle its colour pair, the oval its 50 % pattern of black on red,
  # the rounded rectangle no fill.
  check "$order-upright-saves" 0 '^$' -- run convert "$work/base.json" "$work/upright.LMS"
  check "$order-upright-records" 0 '^Shapes \[3, 4, 5, 6\]
Details \[7, 9, 99\]$' -- /usr/bin/python3 "$work/kinds.py" "$work/upright.LMS"
  check "$order-upright-inks" 0 '^4 pen=ffffffffffffffff fill=0000000000000000 fore=0000ff back=ffdf00$
^6 pen=ffffffffffffffff fill=aa55aa55aa55aa55 fore=000000 back=ff0000$
^5 pen=ffffffffffffffff fill=none fore=000000 back=ffffff$' -- /usr/bin/python3 "$inks" "$work/upright.LMS" Shapes
  styles "$work/upright.LMS" >"$work/upright.styles"
  for kind in turn scale slant; do
    /usr/bin/python3 "$work/transform.py" "$work/base.json" "$work/$kind.json" $kind
    check "$order-$kind-saves" 0 '^$' -- run convert "$work/$kind.json" "$work/$kind.LMS"
    check "$order-$kind-outlines" 0 '^Shapes \[3, 9, 10, 10\]
Details \[9, 10, 99\]$' -- /usr/bin/python3 "$work/kinds.py" "$work/$kind.LMS"
    check "$order-$kind-inks" 0 '^$' -- diff "$work/upright.styles" <(styles "$work/$kind.LMS")
    check "$order-$kind-opens" 0 '^$' -- run convert "$work/$kind.LMS" "$work/$kind-back.json"
    check "$order-$kind-render" 0 '^$' -- run render "$work/$kind.json" "$work/$kind.png"
    check "$order-$kind-render-back" 0 '^$' -- run render "$work/$kind-back.json" "$work/$kind-back.png"
    check "$order-$kind-alike" 0 '^alike$' -- /usr/bin/python3 "$work/alike.py" "$work/$kind.png" "$work/$kind-back.png"
    check "$order-$kind-colours" 0 '^same colours$' -- /usr/bin/python3 "$work/colours.py" "$work/$kind.png" "$work/$kind-back.png"
  done
done
finish
