#!/usr/bin/env bash
# The transparency tools on the drawing: with the black box over the red
# rectangle selected, the Directional Transparency Tool dragged from the
# box's left edge to its right edge lays a transparency from level 0 to
# 100, drawn as ImageMagick composites black over red through its own
# left-to-right mask; the Elliptical tool's drag from the box's middle to
# its right edge lays an elliptical one, black in the middle and clear in
# the corners, and drags that span a centred rectangle or the whole box
# render as ImageMagick composites through centred elliptical masks; a
# right click half way with the level pop-up's slider let go at 0.3 adds
# a stop of grey 30 %, and one whose pop-up is closed beside it adds none.
# usage: gradient_transparency_tools_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gradient_lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_transparency_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
start='{"select": ["/pages/0/layers/0/objects/1"]}'
drag='{"press": [%s]}, {"move": [%s]}, {"release": [%s]}'
printf "[$start, {\"tool\": \"OBDc\"}, $drag]\n" 100,150 200,150 300,150 >"$work/directional.json"
printf "[$start, {\"tool\": \"OBEl\"}, $drag]\n" 200,150 250,150 300,150 >"$work/elliptical.json"
printf "[$start, {\"tool\": \"OBEl\"}, $drag]\n" 150,125 200,150 250,175 >"$work/centred.json"
printf "[$start, {\"tool\": \"OBEl\"}, $drag]\n" 100,100 200,150 300,200 >"$work/whole.json"
printf "[$start, {\"tool\": \"OBDc\"}, $drag, %s]\n" 100,150 200,150 300,150 \
  '{"context": [200, 150]}, {"dialog": [5603, 0.3]}' >"$work/level.json"
printf "[$start, {\"tool\": \"OBDc\"}, $drag, %s]\n" 100,150 200,150 300,150 '{"context": [200, 150]}' \
  >"$work/level-none.json"

# The box's transparency: its kind and each stop's position and grey.
mask() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
t = d["pages"][0]["layers"][0]["objects"][1]["transparencyObject"]
data = base64.b64decode(d["inks"][t["fill"]]["data"])
kind, = struct.unpack_from("<i", data, 8)
n, = struct.unpack_from("<i", data, 32)
stops = [struct.unpack_from("<i", data, 848 + 60 * i)[0] for i in range(n)]
greys = [struct.unpack_from("<H", data, 848 + 60 * i + 16)[0] for i in range(n)]
print(kind, " ".join("%d:%d" % s for s in zip(stops, greys)))' "$1"
}
for run in directional elliptical centred whole level level-none; do
  check "play-$run" 0 '^$' -- run play "$work/in.json" "$work/$run.json" "$work/$run-out.json"
done
check stored-directional 0 '^2 0:0 100:65535$' -- mask "$work/directional-out.json"
check stored-elliptical 0 '^5 0:0 100:65535$' -- mask "$work/elliptical-out.json"
check stored-level 0 '^2 0:0 50:1966[01] 100:65535$' -- mask "$work/level-out.json"
check stored-level-none 0 '^2 0:0 100:65535$' -- mask "$work/level-none-out.json"

# The directional render against ImageMagick's composite.
check render 0 '^$' -- run render "$work/directional-out.json" "$work/directional.png"
box_matches_directional_reference "$work/directional.png"

# The elliptical one, whose stop line runs from the box's middle outwards
# with the levels stored mirrored (100 inside, 0 at the grown box's rim):
# black in the middle, the red showing through in the corners, more of it
# the further along the diagonal.
check render-elliptical 0 '^$' -- run render "$work/elliptical-out.json" "$work/elliptical.png"
check elliptical-pixels 0 '^ok$' -- /usr/bin/python3 -c 'import sys
import numpy as np
from PIL import Image
img = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
s = img.shape[1] / 612.0
at = lambda x, y: img[int(y * s), int(x * s)]
mid, corner = at(200, 150), at(101, 101)
diagonal = [at(200 - 10 * k, 150 - 5 * k)[0] for k in range(10)]
ok = mid[0] < 40 and corner[0] > 200 and all(b >= a - 2 for a, b in zip(diagonal, diagonal[1:]))
print("ok" if ok else "mid %s corner %s diagonal %s" % (mid, corner, diagonal))' "$work/elliptical.png"

# The dragged rectangle is the inner one, which keeps the end level (100,
# the box opaque) inside the ellipse inscribed in it; the level falls to the
# start level (0, clear) on the ellipse through the box's corners. A drag
# over the middle half gives an inner ellipse 0.3536 of the outer one's
# size; a drag from corner to corner one of 0.7071, so the box is black but
# for its corners.
check render-centred 0 '^$' -- run render "$work/centred-out.json" "$work/centred.png"
box_matches_elliptical_reference "$work/centred.png" centred 64.64
check render-whole 0 '^$' -- run render "$work/whole-out.json" "$work/whole.png"
box_matches_elliptical_reference "$work/whole.png" whole 29.29
finish
