#!/usr/bin/env bash
# The Remote Mover on the command line with every module loaded: a Marquee
# rectangle over a plasma picture made by ImageMagick, dragged with the
# Remote Mover; NumPy finds the rectangle's pixels moved by the drag and
# the pen's white where they were, and the rest of the picture as it was.
# A click with the Remote Mover moves nothing.
# usage: remote_mover_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip remote_mover "the paint module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules
convert -seed 4 -size 200x150 plasma: PNG24:"$work/photo.png"
export XDG_CONFIG_HOME=$work/config

# The rectangle of rows 10..49 and columns 20..79; then a press inside it.
select='{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "marq"}, {"press": [20, 10]}, {"move": [50, 30]},
 {"release": [80, 50]}, {"tool": "movr"}'
echo "[$select, {\"press\": [40, 30]}, {\"move\": [60, 50]}, {\"release\": [70, 65]}]" >"$work/drag.json"
check drag-plays 0 '^$' -- run play "$work/photo.png" "$work/drag.json" "$work/drag.png"
echo "[$select, {\"press\": [40, 30]}, {\"release\": [40, 30]}]" >"$work/click.json"
check click-plays 0 '^$' -- run play "$work/photo.png" "$work/click.json" "$work/click.png"
check click-moves-nothing 0 '^0$' -- compare -metric AE "$work/click.png" "$work/photo.png" null:

cat >"$work/moved.py" <<'PY'
import sys
import numpy as np
from PIL import Image
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
src = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
dv, dh = int(sys.argv[3]), int(sys.argv[4])
model = src.copy()
model[10:50, 20:80] = 255
model[10 + dv:50 + dv, 20 + dh:80 + dh] = src[10:50, 20:80]
print(int((out != model).any(axis=2).sum()))
PY
check drag-moves-the-selected-pixels 0 '^0$' -- "$python" "$work/moved.py" "$work/drag.png" "$work/photo.png" 35 30
finish
