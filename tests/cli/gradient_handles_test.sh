#!/usr/bin/env bash
# Gradient handles on the drawing: with a gradient rectangle selected, the
# Vector Gradient tool edits its gradient in place; dragging the end handle
# from the right edge to mid width moves the fill's end point there (the
# stored ink read with struct) and the render (numpy) turns fully blue from
# mid width on. A drag begun off the handles and outside their rectangle
# leaves the gradient as it was. With three objects selected, a drag across
# their row lays the current gradient over their union box: one ink for
# all, each object's fill placed in the union, so that the render matches
# ImageMagick's gradient over the union cropped to each object.
# usage: gradient_handles_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gradient_lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_handles_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
# The fill's kind, its end point (v, h) as fractions of the box and the
# editor's end point in percent.
fill() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
ink = d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]
data = base64.b64decode(ink["data"])
kind, = struct.unpack_from("<i", data, 8)
ev, eh = struct.unpack_from("<2i", data, 24)
xv, xh = struct.unpack_from("<2i", data, 56)
print(ink["type"], kind, "%.2f %.2f" % (ev / 65536, eh / 65536), "%.1f %.1f" % (xv / 65536, xh / 65536))' "$1"
}
check fill-in 0 '^ObFl 2 0.50 1.00 50.0 100.0$' -- fill "$work/in.json"
check play-end 0 '^$' -- run --snapshot "$work/snap" play "$work/in.json" "$work/end.json" "$work/end-out.json"
check fill-end 0 '^ObFl 2 0.50 0.50 50.0 50.0$' -- fill "$work/end-out.json"
check play-empty 0 '^$' -- run play "$work/in.json" "$work/empty.json" "$work/empty-out.json"
check fill-empty 0 '^ObFl 2 0.50 1.00 50.0 100.0$' -- fill "$work/empty-out.json"

# The render: red at the left edge, blue from mid width on, between them a
# ramp whose blue grows left to right.
check render 0 '^$' -- run render "$work/end-out.json" "$work/end.png"
check pixels 0 '^ok$' -- /usr/bin/python3 -c 'import sys
import numpy as np
from PIL import Image
img = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
s = img.shape[1] / 612.0
row = img[int(150 * s)]
at = lambda x: row[int(x * s)]
left, mid, right = at(103), at(150), at(290)
ramp = [at(x)[2] for x in range(110, 196, 5)]
ok = (left[0] > 200 and left[2] < 60 and mid[0] > 90 and mid[2] > 90 and right[2] > 230 and right[0] < 20
      and at(205)[2] > 230 and all(b >= a - 2 for a, b in zip(ramp, ramp[1:])))
print("ok" if ok else "left %s mid %s right %s ramp %s" % (left, mid, right, ramp))' "$work/end.png"

check view-figure 0 '^ok$' -- view_figure "$work/snap" "$work/end.png" 100,150 200,150

# The palette's black dropped on the end handle makes the end stop black; a
# drop beside the handles changes nothing. (Each stop: position, red, green
# and blue.)
stops() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
data = base64.b64decode(d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]["data"])
n, = struct.unpack_from("<i", data, 32)
print(" ".join("%d %s" % (struct.unpack_from("<i", data, 848 + 60 * i)[0],
                          ",".join(map(str, struct.unpack_from("<3H", data, 848 + 60 * i + 16)))) for i in range(n)))' "$1"
}
check play-drop 0 '^$' -- run play "$work/in.json" "$work/drop.json" "$work/drop-out.json"
check drop-colours 0 '^0 65535,0,0 100 0,0,0$' -- stops "$work/drop-out.json"
check play-drop-off 0 '^$' -- run play "$work/in.json" "$work/drop-off.json" "$work/drop-off-out.json"
check drop-off-colours 0 '^0 65535,0,0 100 0,0,65535$' -- stops "$work/drop-off-out.json"

# A right click on the gradient a quarter along with green chosen in the
# colour pop-up adds a green stop there; a cancelled pop-up adds none.
check play-pick 0 '^$' -- run play "$work/in.json" "$work/pick.json" "$work/pick-out.json"
check pick-stops 0 '^0 65535,0,0 25 0,65535,0 100 0,0,65535$' -- stops "$work/pick-out.json"
check play-pick-none 0 '^$' -- run play "$work/in.json" "$work/pick-none.json" "$work/pick-none-out.json"
check pick-none-stops 0 '^0 65535,0,0 100 0,0,65535$' -- stops "$work/pick-none-out.json"

# A rectangle turned by its own matrix: the handles lie in its shape and
# turn with it, and the press where the end handle shows drags it.
check convert-turned 0 '^$' -- run convert "$work/turned.json" "$work/turned-in.json"
check play-turned 0 '^$' -- run --snapshot "$work/snap-turned" play "$work/turned-in.json" "$work/turned-end.json" \
  "$work/turned-out.json"
check fill-turned 0 '^ObFl 2 0.50 0.50 50.0 50.0$' -- fill "$work/turned-out.json"
check render-turned 0 '^$' -- run render "$work/turned-out.json" "$work/turned.png"
check view-figure-turned 0 '^ok$' -- view_figure "$work/snap-turned" "$work/turned.png" 250,100 250,200

# A press at the outer end of a rectangular gradient's stop line adds a
# stop with the start's colour, and the same press drags it to where it
# was let go: half way from the inner end to the box's side.
check convert-boxed 0 '^$' -- run convert "$work/boxed.json" "$work/boxed-in.json"
check play-insert 0 '^$' -- run play "$work/boxed-in.json" "$work/insert.json" "$work/insert-out.json"
check stops-insert 0 '^0 65535,0,0 50 65535,0,0 100 0,0,65535$' -- stops "$work/insert-out.json"

check convert-three 0 '^$' -- run convert "$work/three.json" "$work/three-in.json"
check play-lay 0 '^$' -- run play "$work/three-in.json" "$work/lay.json" "$work/lay-out.json"
# Whether the objects share one ink; per object the fill's kind, start and
# end (v, h) as fractions and its placement (origin, size, vector).
check fills-lay 0 '^one ink( 2 0.50 0.00 0.50 1.00 \[0.0, -?[0-9]+\.0, 100.0, 100.0, 100.0, 400.0\]){3}$' -- \
  /usr/bin/python3 -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
objects = d["pages"][0]["layers"][0]["objects"]
out = ["one ink" if len({o["fill"] for o in objects}) == 1 else "inks"]
for o in objects:
    data = base64.b64decode(d["inks"][o["fill"]]["data"])
    kind, = struct.unpack_from("<i", data, 8)
    points = struct.unpack_from("<4i", data, 16)
    out.append("%d %s %s" % (kind, " ".join("%.2f" % (v / 65536) for v in points), o["fillGeometry"][:6]))
print(" ".join(out))' "$work/lay-out.json"
check fills-origins 0 '^0.0 -150.0 -300.0$' -- /usr/bin/python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(" ".join(str(o["fillGeometry"][1]) for o in d["pages"][0]["layers"][0]["objects"]))' "$work/lay-out.json"
check render-lay 0 '^$' -- run render "$work/lay-out.json" "$work/lay.png"
if [ -x /usr/bin/convert ]; then
  # Red at the union's left edge to blue at its right, 400 x 100 points.
  /usr/bin/convert -size 100x400 gradient:red-blue -rotate -90 "$work/union.png"
  check matches-imagemagick 0 '^ok$' -- /usr/bin/python3 -c 'import sys
import numpy as np
from PIL import Image
page = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
union = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
bad = []
for left in (100, 250, 400):
    ours = page[100:200, left:left + 100]
    theirs = union[:, left - 100:left]
    share = (np.abs(ours - theirs).max(axis=2) > 6).mean()
    if share > 0.01:
        bad.append("%d: %.3f" % (left, share))
print("ok" if not bad else " ".join(bad))' "$work/lay.png" "$work/union.png"
else
  skip matches-imagemagick "ImageMagick is missing"
fi
finish
