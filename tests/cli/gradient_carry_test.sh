#!/usr/bin/env bash
# A knife cut across gradient fills: each piece gets a gradient of its own
# that continues the cut object's, so the pieces render as the uncut objects
# did (ImageMagick). The same pieces given the cut objects' inks as they
# were, each spread over its own box, differ: the comparison can see a lost
# carry. The carried points are percent of each piece's box.
# usage: gradient_carry_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_carry_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
check play-cut 0 '^$' -- run play "$work/in.json" "$work/knife.json" "$work/out.json"

# Each piece's fill: kind, flags and the editor's x points in percent.
pieces() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
for o in d["pages"][0]["layers"][0]["objects"]:
    data = base64.b64decode(d["inks"][o["fill"]]["data"])
    kind, flags = struct.unpack_from("<2i", data, 8)
    sy, sx, ey, ex = (v / 65536 for v in struct.unpack_from("<4i", data, 48))
    print(o["kind"], o["bounds"][1], o["bounds"][3], kind, flags & 0x20, "%.1f %.1f" % (sx, ex))' "$1"
}
# The upper object's gradient runs from x = 100 to 300: on the piece left
# of x = 180 (80 wide) from 0 to 250 percent, on the one right of it (120
# wide) from -66.7 to 100 percent.
check carried-points 0 '' -- test "$(pieces "$work/out.json" | sed -n 1,2p | sort -k2n | tr '\n' ';')" = \
  "10 100.0 180.0 2 32 0.0 250.0;10 180.0 300.0 2 32 -66.7 100.0;"
check carried-flags 0 '' -- test "$(pieces "$work/out.json" | sed -n 3,4p | cut -d' ' -f1,4,5 | sort -u)" = "10 2 32"

# The pieces' fills as the cut left them before the carry.
uncarried() {
  /usr/bin/python3 -c 'import json, sys
d, cut = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
inks = [o["fill"] for o in d["pages"][0]["layers"][0]["objects"]]
base = len(cut["inks"])
cut["inks"] += [d["inks"][i] for i in inks]
for n, o in enumerate(cut["pages"][0]["layers"][0]["objects"]):
    o["fill"] = base + n // 2
json.dump(cut, open(sys.argv[3], "w"))' "$work/in.json" "$work/out.json" "$work/uncarried.json"
}
check uncarried 0 '' -- uncarried

if [ -x /usr/bin/compare ]; then
  for name in in out uncarried; do
    check "render-$name" 0 '^$' -- run render "$work/$name.json" "$work/$name.png"
  done
  # Pixels that differ by more than 2 %, against 1 % of the objects' 40,000.
  differ() { /usr/bin/compare -metric AE -fuzz 2% "$work/in.png" "$work/$1.png" null: 2>&1; }
  within() { /usr/bin/python3 -c 'import sys; print("same" if float(sys.argv[1]) <= 400 else sys.argv[1])' "$(differ "$1")"; }
  check pieces-render-as-uncut 0 '^same$' -- within out
  check lost-carry-shows 0 '^[0-9.e+]+$' -- within uncarried
else
  skip gradient-carry-pixels "ImageMagick is not installed"
fi
finish
