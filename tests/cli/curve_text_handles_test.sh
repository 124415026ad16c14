#!/usr/bin/env bash
# The handles of a selected curve text through played presses, every module
# loaded (a press on an owner's handle goes to it): a click on the
# direction handle turns the text to run the other way round the circle, a
# second click gives the first picture back, and a drag of the offset handle
# away from the circle moves the characters off it. The handles' places are
# worked out here from the stored record; Pillow compares the pictures.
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

finish
