#!/usr/bin/env bash
# The Paintbrush's brush size pointer, every module loaded: with a brush of
# the Brushes palette chosen and the pointer moved over the image without
# the button, the main window's snapshot shows the brush's outline centred
# where the pointer is, as large as the brush the independent model of the
# default brushes gives; the standard pointer shows none. Another brush
# chosen while the pointer rests, the next move to the same point shows the
# new brush's outline: the Paintbrush redraws its outline at every point the
# host hands it, where the Airbrush (which does not take that point) redraws
# only when the pointer has moved, and still shows the old brush.
# usage: paintbrush_outline_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if ! command -v convert >/dev/null || ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip paintbrush-outline "ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules
convert -size 300x300 xc:white PNG24:"$work/white.png"

# steps TOOL POINTER [MORE]: TOOL with brush 5, the pointer chosen from
# the tool's right-click menu, then two moves without the button, then MORE.
steps() {
  cat <<JSON
[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "$1"}, {"dialog": [1]},
 {"menu": ["Window", "Show Brushes"]}, {"dialog": [100, {"cell": 5}]},
 {"context": [100, 100, "$2"]}, {"clock": 500}, {"move": [150, 120]}, {"clock": 500}, {"move": [200, 80]}${3:-}]
JSON
}
# outline SNAPSHOT: the dark pixels' box as left top width height, or "none".
outline() {
  "$python" - "$1" <<'PY'
import sys
import numpy as np
from PIL import Image
a = np.array(Image.open(sys.argv[1]).convert("L"))
ys, xs = np.nonzero(a < 128)
print("none" if len(xs) == 0 else "%d %d %d %d" % (xs.min(), ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1))
PY
}
# box N: the box of brush N about its hot spot at the pointer (200, 80), as
# the model of the default brushes draws it.
box() {
  "$python" - "$root/modules/brushwork/tests/data" "$1" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import numpy as np
from tool_brushes import brush_of_index
mask, (hv, hh), _ = brush_of_index(int(sys.argv[2]))
ys, xs = np.nonzero(mask > 0)
print("%d %d %d %d" % (200 - hh + xs.min(), 80 - hv + ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1))
PY
}
expected=$(box 5)

steps pbrs "Brush Size Pointer" >"$work/size.json"
check play-brush-size-pointer 0 '^$' -- run --settings "$work/size-settings" --snapshot "$work/size-shots" \
  play "$work/white.png" "$work/size.json" "$work/size.png"
check outline-under-pointer 0 "^$expected\$" -- outline "$work/size-shots/host-main-window.png"
steps pbrs "Standard Pointer" >"$work/standard.json"
check play-standard-pointer 0 '^$' -- run --settings "$work/standard-settings" --snapshot "$work/standard-shots" \
  play "$work/white.png" "$work/standard.json" "$work/standard.png"
check no-outline-with-standard-pointer 0 '^none$' -- outline "$work/standard-shots/host-main-window.png"

# Brush 3 chosen with the pointer at rest, then a move to the same point.
rechosen=', {"dialog": [100, {"cell": 3}]}, {"clock": 500}, {"move": [200, 80]}'
check brushes-differ 1 '' -- test "$(box 3)" = "$expected"
for c in "pbrs $(box 3)" "pair $expected"; do
  set -- $c
  tool=$1
  shift
  steps "$tool" "Brush Size Pointer" "$rechosen" >"$work/$tool-rechosen.json"
  check "play-$tool-rechosen" 0 '^$' -- run --settings "$work/$tool-rechosen-settings" \
    --snapshot "$work/$tool-rechosen-shots" play "$work/white.png" "$work/$tool-rechosen.json" "$work/$tool-rechosen.png"
  check "outline-$tool-rechosen" 0 "^$*\$" -- outline "$work/$tool-rechosen-shots/host-main-window.png"
done
finish
