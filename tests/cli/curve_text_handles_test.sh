#!/usr/bin/env bash
# The handles of a selected curve text through played presses, every module
# loaded (a press on an owner's handle goes to it): a click on the
# direction handle turns the text to run the other way round the circle, a
# second click gives the first picture back, and a drag of the offset handle
# away from the circle moves the characters off it. The handles' places are
# worked out here from the stored record; Pillow compares the pictures.
# Dragging the frame's bottom-right corner to the middle of the frame halves
# the characters (the stored style scale, read with struct), and past the
# top-left corner it stops 5 points short of it. The view picture of a
# selected text shows the three handles inverted over the page and nothing
# else.
# usage: curve_text_handles_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
bound=$root/modules/pathglyph/tests/data/bound.json
# The page point inside a handle: 1.5 pixels into the direction square, or
# into the offset triangle, turned with the text about its anchor.
handle() {
  "$python" -c '
import base64, json, math, struct, sys
doc = json.load(open(sys.argv[1]))
o, = [o for o in doc["pages"][0]["layers"][0]["objects"] if o.get("owner") == "LmTe"]
b = base64.b64decode(o["plugin"])
at = 4 if struct.unpack_from("<I", b, len(b) - 16)[0] == 100564 else 0
f = lambda off: struct.unpack_from("<i", b, at + off)[0] / 65536
angle, (pv, ph), (sv, sh), (ov, oh) = f(36), (f(40), f(44)), (f(48), f(52)), (f(88), f(92))
down, right = (1.5, 1.5) if sys.argv[2] == "direction" else (7.5, 1.5)
dv, dh = sv + down - pv, sh + right - ph
h = ph + dh * math.cos(angle) + dv * math.sin(angle)
v = pv - dh * math.sin(angle) + dv * math.cos(angle)
top, left = doc["pages"][0]["rect"][:2]
print("[%.3f, %.3f]" % (h + oh - left, v + ov - top))' "$@"
}
select='{"select": ["/pages/0/layers/0/objects/0"]}'
square=$(handle "$bound" direction)
echo "[$select, {\"press\": $square}, {\"release\": $square}]" >"$work/turn.json"
check play-turn 0 '^$' -- run play "$bound" "$work/turn.json" "$work/turned.json"
square2=$(handle "$work/turned.json" direction)
echo "[$select, {\"press\": $square2}, {\"release\": $square2}]" >"$work/back_script.json"
check play-turn-back 0 '^$' -- run play "$work/turned.json" "$work/back_script.json" "$work/back.json"
triangle=$(handle "$bound" offset)
echo "[$select, {\"press\": $triangle}, {\"move\": [300, 40]}, {\"release\": [300, 40]}]" >"$work/off.json"
check play-offset 0 '^$' -- run play "$bound" "$work/off.json" "$work/off_out.json"
# The record the offset drag stored lies away from the path by what the drag gave it.
check offset-stored 0 '^moved across$' -- "$python" -c '
import base64, json, struct, sys
def offset(name):
    doc = json.load(open(name))
    # What no longer fits the moved path waits in a receiver of no size.
    o, = [o for o in doc["pages"][0]["layers"][0]["objects"] if o.get("owner") == "LmTe" and o["bounds"][2] > o["bounds"][0]]
    b = base64.b64decode(o["plugin"])
    at = 4 if struct.unpack_from("<I", b, len(b) - 16)[0] == 100564 else 0
    return struct.unpack_from("<i", b, at + 20)[0] / 65536
before, after = offset(sys.argv[1]), offset(sys.argv[2])
print("moved across" if abs(after - before) > 2 else "offset %.2f -> %.2f" % (before, after))' \
  "$bound" "$work/off_out.json"
for name in bound turned back off; do
  doc=$work/$name.json
  [ "$name" = bound ] && doc=$bound
  [ "$name" = off ] && doc=$work/off_out.json
  check "render-$name" 0 '^$' -- run render "$doc" "$work/$name.png"
done
check pictures 0 '^turned, back, off the circle$' -- "$python" -c '
import sys
import numpy
from PIL import Image
ink = lambda name: numpy.asarray(Image.open(name).convert("L")) < 128
bound, turned, back, off = (ink(sys.argv[i]) for i in (1, 2, 3, 4))
assert (turned != bound).sum() > 200, (turned != bound).sum()
assert (back != bound).sum() < 0.01 * bound.sum(), ((back != bound).sum(), bound.sum())
print("turned, back, off the circle" if (off != bound).sum() > 200 else "unchanged")' \
  "$work/bound.png" "$work/turned.png" "$work/back.png" "$work/off.png"

# The frame: the bottom-right corner to the middle halves the characters;
# past the top-left it stops 5 points short of it.
frame() { # DOC: top left bottom right of the curve text
  "$python" -c 'import json, sys
doc = json.load(open(sys.argv[1]))
o, = [o for o in doc["pages"][0]["layers"][0]["objects"] if o.get("owner") == "LmTe"]
print(" ".join("%.3f" % x for x in o["bounds"]))' "$1"
}
read -r top left bottom right <<<"$(frame "$bound")"
corner="[$right, $bottom]"
middle=$("$python" -c 'import sys; t, l, b, r = map(float, sys.argv[1:]); print("[%.3f, %.3f]" % ((l + r) / 2, (t + b) / 2))' "$top" "$left" "$bottom" "$right")
past=$("$python" -c 'import sys; print("[%.3f, %.3f]" % (float(sys.argv[2]) - 50, float(sys.argv[1]) - 50))' "$top" "$left")
# Each style's horizontal and vertical scale, numerator over denominator.
scales() {
  "$python" -c 'import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
o, = [o for o in doc["pages"][0]["layers"][0]["objects"] if o.get("owner") == "LmTe"]
b = base64.b64decode(o["plugin"])
at = 4 if struct.unpack_from("<I", b, len(b) - 16)[0] == 100564 else 0
styles = struct.unpack_from("<h", b, at + 106)[0]
out = []
for i in range(styles):
    e = at + 176 + 72 * i
    if struct.unpack_from("<h", b, e)[0] != -1:
        continue
    hn, vn, hd, vd = struct.unpack_from("<4h", b, e + 32)
    f = lambda n, d: 1.0 if n <= 0 or d <= 0 else n / d
    out.append("%.5f %.5f" % (f(hn, hd), f(vn, vd)))
print(" ".join(out))' "$1"
}
echo "[$select, {\"press\": $corner}, {\"move\": $middle}, {\"release\": $middle}]" >"$work/halve.json"
check play-halve 0 '^$' -- run play "$bound" "$work/halve.json" "$work/halved.json"
check halved-scale 0 '^half$' -- "$python" -c 'import sys
h, v = map(float, sys.argv[1].split())
print("half" if abs(h - 0.5) < 0.005 and abs(v - 0.5) < 0.005 else sys.argv[1])' "$(scales "$work/halved.json")"
echo "[$select, {\"press\": $corner}, {\"move\": $past}, {\"release\": $past}]" >"$work/past.json"
check play-past 0 '^$' -- run play "$bound" "$work/past.json" "$work/past_out.json"
check stops-short 0 '^ok$' -- "$python" -c 'import sys
t, l, b, r = map(float, sys.argv[1:5])
h, v = map(float, sys.argv[5].split())
ok = abs(h - 5 / (r - l)) < 0.01 * h and abs(v - 5 / (b - t)) < 0.01 * v
print("ok" if ok else "scale %s for a frame %s" % (sys.argv[5], sys.argv[1:5]))' "$top" "$left" "$bottom" "$right" "$(scales "$work/past_out.json")"
check render-halved 0 '^$' -- run render "$work/halved.json" "$work/halved.png"
check halved-picture 0 '^smaller$' -- "$python" -c 'import sys
import numpy
from PIL import Image
ink = lambda name: (numpy.asarray(Image.open(name).convert("L")) < 128).sum()
before, after = ink(sys.argv[1]), ink(sys.argv[2])
print("smaller" if after < 0.8 * before else "ink %d -> %d" % (before, after))' "$work/bound.png" "$work/halved.png"

# The view with the text selected: every pixel that differs from the render
# is the render's inverse, and they lie about the anchor (the handles are
# a few pixels wide).
echo "[$select]" >"$work/selected.json"
check play-selected 0 '^$' -- run --snapshot "$work/snap" play "$bound" "$work/selected.json" "$work/selected_out.json"
check view-handles 0 '^handles$' -- "$python" -c 'import glob, sys
import numpy
from PIL import Image
view = numpy.asarray(Image.open(glob.glob(sys.argv[1] + "/*-view.png")[0]).convert("RGB")).astype(int)
page = numpy.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
h, v = [float(x) for x in sys.argv[3].strip("[]").split(",")]
differs = numpy.abs(view - page).max(axis=2) > 2
ys, xs = numpy.nonzero(differs)
near = (numpy.abs(xs - h) <= 16) & (numpy.abs(ys - v) <= 16)
inverted = numpy.abs(view + page - 255).max(axis=2)[differs] <= 2
ok = 30 <= differs.sum() <= 200 and near.all() and inverted.all()
print("handles" if ok else "%d differ, %d near, %d inverted" % (differs.sum(), near.sum(), inverted.sum()))' \
  "$work/snap" "$work/bound.png" "$square"

finish
