#!/usr/bin/env bash
# The gradient panel of the ink palette: choosing a gradient in the palette
# shows the panel with it; the script turns it directional at 90 degrees
# with Rainbow on and applies it to the selected rectangle (a double click on
# the swatch applies; the Apply button is hidden). The saved fill
# and the render (numpy) show that gradient; out-of-range angles are brought
# into a turn and a style outside the pop-up changes nothing.
# usage: gradient_panel_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls
use_all_modules

check fixture 0 '' -- py "$here/gradient_panel_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
box='"/pages/0/layers/0/objects/0"'
panel() {
  printf '[{"select": [%s]}, {"ink": 2}, {"dialog": [39, 2]}, {"dialog": [38, %s]}, {"dialog": [29, true]},\n' "$box" "$1"
  printf ' {"dialog": [39, %s]}, {"dialog": [22, "Sunrise"]}, {"dialog": [25, {"double-click": [20, 20]}]}]\n' "$2"
}
# The object's fill: kind, rainbow and hue flags, start and end (v, h) as
# fractions of the box, the stops' count, the ink's name.
fill() {
  py -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
ink = d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]
data = base64.b64decode(ink["data"])
kind, flags, sv, sh, ev, eh, n = struct.unpack_from("<2i4ii", data, 8)
print(ink["type"], kind, flags & 0x101, "%.2f %.2f %.2f %.2f" % tuple(v / 65536 for v in (sv, sh, ev, eh)), n, ink["name"])' "$1"
}
for case in "90 2 90" "450 9 90" "360 0 0" "-1e9 2 0"; do
  set -- $case
  panel "$1" "$2" >"$work/panel.json"
  check "play-angle-$1" 0 '^$' -- run play "$work/in.json" "$work/panel.json" "$work/out-$1.json"
  # Directional from the centre: at 90 degrees the end lies on the right edge,
  # at 0 on the top edge.
  want="0.50 1.00"
  [ "$3" = 0 ] && want="0.00 0.50"
  check "applied-$1" 0 "^ObFl 2 1 0.50 0.50 $want 2 Sunrise\$" -- fill "$work/out-$1.json"
done

# A press in the middle of the ramp bar inserts a stop with the ramp's
# colour there (half red, half blue); a drag on the preview from its
# centre to its right edge turns the directional gradient to 90 degrees.
# edit [ANSWER]: the edit script, ANSWER given to the panel before Apply.
edit() {
  printf '[{"select": [%s]}, {"ink": 2}, {"dialog": [39, 2]}, {"dialog": [24, {"press": [90, 14]}]},\n' "$box"
  printf ' {"dialog": [26, {"drag": [[28, 28], [42, 28], [56, 28]]}]}, %s{"dialog": [25, {"double-click": [20, 20]}]}]\n' "${1:-}"
}
# The inserted stop, still selected, is then made green in the colour item.
edit '{"dialog": [28, 65280]}, ' >"$work/drag.json"
check play-drag 0 '^$' -- run play "$work/in.json" "$work/drag.json" "$work/dragged.json"
# The preview's last pixel column stands a pixel short of the right edge.
check dragged-geometry 0 '^ObFl 2 0 0.50 0.50 0.(4[5-9]|5[0-5]) (0.9[5-9]|1.00) 3 ' -- fill "$work/dragged.json"
check stop-colour 0 '^0 65535 0$' -- py -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
data = base64.b64decode(d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]["data"])
print(*struct.unpack_from("<3H", data, 848 + 60 + 16))' "$work/dragged.json"
# The same, the angle then typed as 90 exactly.
edit '{"dialog": [38, 90]}, ' >"$work/edit.json"
check play-edit 0 '^$' -- run --snapshot "$work/snap" play "$work/in.json" "$work/edit.json" "$work/edited.json"
check edited-geometry 0 '^ObFl 2 0 0.50 0.50 0.50 1.00 3 ' -- fill "$work/edited.json"
check inserted-stop 0 '^purple$' -- py -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
data = base64.b64decode(d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]["data"])
position, = struct.unpack_from("<i", data, 848 + 60)
r, g, b = struct.unpack_from("<3H", data, 848 + 60 + 4 + 12)
print("purple" if 35 <= position <= 65 and 0.25 < r / 65535 < 0.75 and 0.25 < b / 65535 < 0.75 and g < 3000
      else "%d: %d %d %d" % (position, r, g, b))' "$work/edited.json"

# The panel as the edit leaves it (numpy on its snapshot, one pixel a
# dialog unit): the ramp strip inside its sunken edge is the red to blue
# ramp, column x of its inner width w at step x * 256 / w, the inserted
# stop changing nothing; the swatch shows the 90-degree gradient, each row
# alike, red falling and blue rising from left to right.
check panel-pictures 0 '^ok$' -- py -c 'import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
ramp = a[28:40, 6:174]
w = ramp.shape[1]
step = np.arange(w) * 256 // w
want = np.stack([255 - step, np.zeros(w, int), step], axis=1)
off = np.abs(ramp - want[None, :, :]).max(axis=2)
swatch = a[60:112, 126:178]
rows_alike = np.abs(swatch - swatch[:1]).max() <= 1
red, blue = swatch[0, :, 0], swatch[0, :, 2]
ok = (off <= 2).mean() >= 0.99 and rows_alike and red[0] > 230 and blue[-1] > 230 and \
    (np.diff(red) <= 0).all() and (np.diff(blue) >= 0).all() and (np.abs(red + blue - 255) <= 3).all()
print("ok" if ok else "ramp off %d%%, rows alike %s, red %s" % (100 * (off > 2).mean(), rows_alike, red[::8]))' "$work/snap/02-Gradient-100-end.png"
# The geometry preview (57 pixels at x 63, y 58) shows the directional
# gradient's handles where a press finds them: the white centre handle at
# its middle ringed red, the red end handle 18 pixels to its right at 90
# degrees, the red line between; none of the gradient itself.
check preview-handles 0 '^ok$' -- py -c 'import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
y, x = 58 + 28, 63 + 28
red, white = [255, 0, 0], [255, 255, 255]
want = {(y, x): white, (y, x + 3): red, (y, x + 10): red, (y, x + 18): red}
bad = ["%s: %s" % (p, a[p]) for p, c in want.items() if list(a[p]) != c]
if list(a[y - 10, x + 18]) in (red, white):
    bad.append("above the end: %s" % a[y - 10, x + 18])
print("ok" if not bad else "; ".join(bad))' "$work/snap/02-Gradient-100-end.png"

# The stop band under the ramp (178 x 12 inside its edge, from x 1, y 42):
# each stop's marker, at position * 168 / 100 + 5, shows the stop's colour
# a row under its tip, edged white for the selected stop and grey for the
# others; Apply made the gradient the current fill, which selects stop 0.
check stop-markers 0 '^ok$' -- py -c 'import base64, json, struct, sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
d = json.load(open(sys.argv[2]))
data = base64.b64decode(d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]["data"])
bad = []
for i in range(3):
    position, = struct.unpack_from("<i", data, 848 + 60 * i)
    colour = np.array(struct.unpack_from("<3H", data, 848 + 60 * i + 16)) >> 8
    x, y = 1 + position * 168 // 100 + 5, 43
    rim = 255 if i == 0 else 128
    if np.abs(a[y, x] - colour).max() > 1 or (a[y, x - 1] != rim).any():
        bad.append("%d at %d: %s %s" % (i, x, a[y, x], a[y, x - 1]))
print("ok" if not bad else "; ".join(bad))' "$work/snap/02-Gradient-100-end.png" "$work/edited.json"

# A right click on the inserted stop removes it again; one on the end stop
# leaves it.
cat >"$work/remove.json" <<SCRIPT
[{"select": [$box]}, {"ink": 2}, {"dialog": [24, {"press": [90, 14]}]},
 {"dialog": [24, {"press": [90, 14], "button": "right"}]}, {"dialog": [24, {"press": [176, 14], "button": "right"}]},
 {"dialog": [25, {"double-click": [20, 20]}]}]
SCRIPT
check play-remove 0 '^$' -- run play "$work/in.json" "$work/remove.json" "$work/removed.json"
check removed-stop 0 '^ObFl 1 0 .* 2 ' -- fill "$work/removed.json"

# Rectangular, the box (0.4 to 0.6 of the 57-pixel preview, at pixels 22
# to 34) dragged from inside 10 pixels to the right moves whole.
cat >"$work/box.json" <<SCRIPT
[{"select": [$box]}, {"ink": 2}, {"dialog": [39, 4]}, {"dialog": [26, {"drag": [[28, 28], [33, 33], [38, 28]]}]},
 {"dialog": [25, {"double-click": [20, 20]}]}]
SCRIPT
check play-box 0 '^$' -- run play "$work/in.json" "$work/box.json" "$work/boxed.json"
check moved-box 0 '^ObFl 4 0 0.39 0.56 0.60 0.77 2 ' -- fill "$work/boxed.json"

# Apply itself is hidden; "Edit" is offered only for one selected object
# with an editable gradient (the radial square), not for the black box nor
# for both.
swatch='"/pages/0/layers/0/objects/1"'
for case in "apply 1 $box 3" "edit-black 1 $box 43" "edit-both 1 $box,$swatch 43" "edit-radial 0 $swatch 43"; do
  set -- $case
  printf '[{"select": [%s]}, {"ink": 2}, {"dialog": [%s]}]\n' "$3" "$4" >"$work/press.json"
  # Pressed, "Edit" hands the object to the Vector Gradient tool, which
  # refuses until it edits on the drawing.
  want='^$|Vector Gradient tool is not available'
  [ "$2" = 1 ] && want="item $4 of dialog 100"
  check "press-$1" "$2" "$want" -- run play "$work/in.json" "$work/press.json" "$work/pressed.json"
done

# The swatch dragged onto the page drops the gradient on the selection; with
# its name cleared the ink is named "Untitled Gradient Fill".
cat >"$work/drop.json" <<SCRIPT
[{"select": [$box]}, {"ink": 2}, {"dialog": [39, 2]}, {"dialog": [22, ""]},
 {"dialog": [25, {"press": [20, 20]}]}, {"move": [150, 150]}, {"release": [200, 150]}]
SCRIPT
check play-drop 0 '^$' -- run play "$work/in.json" "$work/drop.json" "$work/dropped.json"
check dropped 0 '^ObFl 2 0 .* 2 Untitled Gradient Fill$' -- fill "$work/dropped.json"
# Let go over the panel itself, nothing is dropped.
cat >"$work/nodrop.json" <<SCRIPT
[{"select": [$box]}, {"ink": 2}, {"dialog": [25, {"drag": [[20, 20], [30, 30]]}]}]
SCRIPT
check play-nodrop 0 '' -- run play "$work/in.json" "$work/nodrop.json" "$work/notdropped.json"
check not-dropped 0 '^solid$' -- py -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(d["inks"][d["pages"][0]["layers"][0]["objects"][0]["fill"]]["type"])' "$work/notdropped.json"

# The render of the 90-degree fill: red at the left edge, blue at the right,
# the rainbow's hues between (numpy).
check render 0 '^$' -- run render "$work/out-90.json" "$work/page.png"
check render-ramp 0 '^ok$' -- py -c 'import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
h, w, _ = a.shape
# The rectangle spans x 100..300 and y 100..200 of a page whose pixels are points scaled to the image.
sx, sy = w / 612.0, h / 792.0
row = a[int(150 * sy)]
left, right = row[int(104 * sx)], row[int(296 * sx)]
mid = row[int(200 * sx)]
ok = left[0] > 200 and left[2] < 60 and right[2] > 200 and right[0] < 60 and mid[1] > 100
print("ok" if ok else "left %s mid %s right %s" % (left, mid, right))' "$work/page.png"
finish
