#!/usr/bin/env bash
# The Vector Gradient tool over three selected rectangles: the current
# gradient is laid once over the union of their boxes, each rectangle's fill
# placed as its part of it. Python reads every placement's union box from
# the saved file; numpy finds in the render the right rectangle going on
# where the left one ends and the lower one drawn as the upper one; and each
# rectangle matches its crop of ImageMagick's red to blue ramp across the
# dragged line. A fourth small square keeps the ramp among the drawing's
# inks, so that the palette can choose it.
# usage: gradient_vector_union_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 -c 'import json, sys
sys.path.insert(0, sys.argv[3])
import gradient_fixture as gf
gf.SAMPLE = sys.argv[2]
ramp = gf.current(2, [(0, gf.colour(65535, 0, 0), ""), (100, gf.colour(0, 0, 65535), "")], 0,
                  start=(0x8000, 0), end=(0x8000, 0x10000))
boxes = [gf.rect(100.0, 100.0, 0, pen=False), gf.rect(100.0, 300.0, 0, pen=False), gf.rect(300.0, 100.0, 0, pen=False),
         gf.rect(600.0, 500.0, 1, 50.0, 50.0, pen=False)]
json.dump(gf.document([ramp], objects=boxes), open(sys.argv[1] + "/drawing.json", "w"), indent=1)' \
  "$work" "$sample" "$here"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
objects='"/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/2"'
printf '[{"ink": 2}, {"select": [%s]}, {"tool": "ObVg"}, {"press": [100, 250]}, {"move": [300, 250]}, {"release": [450, 250]}]' \
  "$objects" >"$work/union.json"
check play-union 0 '^$' -- run play "$work/in.json" "$work/union.json" "$work/out.json"
# Each fill's union box (top, left, height, width) in the page's points.
check one-union-box 0 '^100 100 301 351$' -- /usr/bin/python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
seen = set()
for o in d["pages"][0]["layers"][0]["objects"][:3]:
    g = o["fillGeometry"]
    seen.add((o["bounds"][0] + g[0], o["bounds"][1] + g[1], g[4], g[5]))
print(*("%g" % v for v in seen.pop()) if len(seen) == 1 else seen)' "$work/out.json"
check render 0 '^$' -- run render "$work/out.json" "$work/out.png"
check one-gradient-over-all 0 '^continues$' -- /usr/bin/python3 -c 'import sys, numpy as np
from PIL import Image
red = np.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=int)[:, :, 0]
upper, lower = red[150], red[350]
# The right rectangle goes on where the left one ends (a gradient of its own
# would start again at its left edge); the lower one is the upper one.
ok = upper[305] <= upper[245] and upper[445] < upper[105] - 50 and np.abs(upper[105:245] - lower[105:245]).max() <= 2
print("continues" if ok else "upper %s lower %s" % (upper[105:445:20], lower[105:245:20]))' "$work/out.png"

# The drag runs from x 100 to 450 at one height, so the directional ramp has
# both ends fixed in the union box: red at its left edge, blue 350 points
# on, the same on every row. ImageMagick's ramp of that length (made ten
# times as long and scaled down, so each column holds the colour at its
# middle) cropped where each rectangle lies in the union: within 1 % on all
# but 1 % of each rectangle's 15000 pixels.
check ramp 0 '' -- /usr/bin/convert -size 100x3500 gradient:red-blue -rotate -90 -scale '350x100!' "$work/ramp.png"
for box in 100+100 300+100 100+300; do
  left=${box%+*} top=${box#*+}
  check "crop-$box" 0 '' -- /usr/bin/convert "$work/out.png" -crop "150x100+$left+$top" +repage "$work/box.png"
  check "ramp-$box" 0 '' -- /usr/bin/convert "$work/ramp.png" -crop "150x100+$((left - 100))+0" +repage "$work/part.png"
  check "matches-ramp-$box" 0 '^ok$' -- /usr/bin/python3 -c 'import subprocess, sys
r = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", "1%", sys.argv[1], sys.argv[2], "null:"],
                   capture_output=True, text=True)
print("ok" if r.stderr.strip().isdigit() and int(r.stderr) <= 150 else r.stderr)' "$work/box.png" "$work/part.png"
done

# Recorded, the drag is the gradient laid on each object; replayed onto a
# fresh copy with the same ink chosen and the same selection (neither is a
# recorded step) it gives the same document and render.
printf '[{"ink": 2}, {"select": [%s]}, {"record": "start"}, {"tool": "ObVg"}, {"press": [100, 250]}, {"move": [300, 250]}, {"release": [450, 250]}, {"tool": "RECT"}, {"record": "stop"}]' \
  "$objects" >"$work/record.json"
check record-union 0 '^$' -- run play "$work/in.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check recorded-is-played 0 '' -- same_drawing "$work/out.json" "$work/recorded.json"
check union-steps 0 '^ObFl 26316$' -- /usr/bin/python3 -c 'import json, sys
print(*sorted({"%s %s" % (s["owner"], s["action"]) for s in json.load(open(sys.argv[1]))}), sep="\n")' "$work/steps.json"
printf '[{"ink": 2}, {"select": [%s]}, {"replay": "%s"}]' "$objects" "$work/steps.json" >"$work/replay.json"
check replay-union 0 '^$' -- run play "$work/in.json" "$work/replay.json" "$work/replayed.json"
check replay-same-document 0 '' -- same_drawing "$work/recorded.json" "$work/replayed.json"
check render-replayed 0 '^$' -- run render "$work/replayed.json" "$work/replayed.png"
check same-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/out.png" "$work/replayed.png" null:
finish
