#!/usr/bin/env bash
# The Paintbrush's brush size pointer, every module loaded: with a brush of
# the Brushes palette chosen and the pointer moved over the image without
# the button, the main window's snapshot shows the brush's outline centred
# where the pointer is, as large as the brush the independent model of the
# default brushes gives; the standard pointer shows none.
# usage: paintbrush_outline_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if ! command -v convert >/dev/null || ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip paintbrush-outline "ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules
convert -size 300x300 xc:white PNG24:"$work/white.png"

# steps POINTER: the Paintbrush with brush 5, the pointer chosen from the
# tool's right-click menu, then two moves without the button.
steps() {
  cat <<JSON
[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pbrs"}, {"dialog": [1]},
 {"menu": ["Window", "Show Brushes"]}, {"dialog": [100, {"cell": 5}]},
 {"context": [100, 100, "$1"]}, {"clock": 500}, {"move": [150, 120]}, {"clock": 500}, {"move": [200, 80]}]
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
# The brush's box about its hot spot at the pointer (200, 80), as the model
# of the default brushes draws brush 5.
expected=$("$python" - "$root/modules/brushwork/tests/data" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import numpy as np
from tool_brushes import brush_of_index
mask, (hv, hh), _ = brush_of_index(5)
ys, xs = np.nonzero(mask > 0)
print("%d %d %d %d" % (200 - hh + xs.min(), 80 - hv + ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1))
PY
)

steps "Brush Size Pointer" >"$work/size.json"
check play-brush-size-pointer 0 '^$' -- run --settings "$work/size-settings" --snapshot "$work/size-shots" \
  play "$work/white.png" "$work/size.json" "$work/size.png"
check outline-under-pointer 0 "^$expected\$" -- outline "$work/size-shots/host-main-window.png"
steps "Standard Pointer" >"$work/standard.json"
check play-standard-pointer 0 '^$' -- run --settings "$work/standard-settings" --snapshot "$work/standard-shots" \
  play "$work/white.png" "$work/standard.json" "$work/standard.png"
check no-outline-with-standard-pointer 0 '^none$' -- outline "$work/standard-shots/host-main-window.png"
finish
