#!/usr/bin/env bash
# The pictures of three filter dialogs as lumaro play's snapshots show them,
# every module loaded, read with NumPy against renderings worked out here:
# the Histogram view's colour ramp under its graph (black to red for the red
# channel, grey for the composite), Color Equalization's background of hue
# across and saturation down at a middle lightness, and the Curves dialog's
# mode buttons (the active half inverted) and the marker of its grey ramp.
# usage: filter_dialog_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/pixelfx.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip filter_dialog_pictures "the filter module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules

convert -seed 3 -size 64x48 plasma: PNG24:"$work/rgb.png"

# shot NAME PIPL [STEP_FIELDS]: the filter's dialog played and answered OK
# (STEP_FIELDS added to the filter's step); its snapshot directory is $work/NAME.
shot() {
  echo "[{\"filter\": [\"pixelfx\", $2]${3:-}}, {\"dialog\": [1]}]" >"$work/$1.json"
  rm -rf "$work/$1"
  run --snapshot "$work/$1" play "$work/rgb.png" "$work/$1.json" "$work/$1.png" >/dev/null 2>&1
  ls "$work/$1"/*.png >/dev/null 2>&1
}

# The ramp (item 219): its frame, and inside it w columns from 0 to 255,
# column x at (x * 255 + (w - 1) / 2) / (w - 1) in the planes the channel names.
ramp() {  # ramp SNAPSHOT_DIR PLANES: PLANES 'r' (red only) or 'rgb' (grey)
  "$python" - "$1" "$2" <<'PY'
import glob, json, sys
import numpy as np
from PIL import Image
base = glob.glob(sys.argv[1] + "/*-5218.png")[0][:-4]
shot = np.asarray(Image.open(base + ".png").convert("RGB")).astype(int)
items = {i["id"]: i["rect"] for i in json.load(open(base + ".json"))["items"]}
l, t, r, b = items[219]
inner = shot[t + 1:b - 1, l + 2:r - 2]
w = inner.shape[1]
level = (np.arange(w) * 255 + (w - 1) // 2) // (w - 1)
want = np.zeros(inner.shape, int)
for p, name in enumerate("rgb"):
    if name in sys.argv[2]:
        want[:, :, p] = level
if np.abs(inner - want).max() > 0:
    print("the ramp differs from the model by", np.abs(inner - want).max(), "levels")
if (shot[t, l + 5] != 0).any():
    print("no frame above the ramp")
PY
}
# The channel shown first comes from the scripting value 'hchn': 1 the red
# plane, 0 the grey composite.
check histogram-red-shown 0 '' -- shot histogram-red 16800 ', "descriptor": {"hchn": 1}'
check histogram-red-ramp 0 '^$' -- ramp "$work/histogram-red" r
check histogram-gray-shown 0 '' -- shot histogram-gray 16800
check histogram-gray-ramp 0 '^$' -- ramp "$work/histogram-gray" rgb

# The background (item 100 inset by one, W x H): pixel (y, x) of hue
# x * 360 / W and saturation (H - y) * 255 / H at lightness 127, the HSL
# colour worked out in floating point (colorsys); above the curve's zero
# line and its handles, away from the frame.
check equalization-shown 0 '' -- shot equalization 16550
check equalization-background 0 '^$' -- "$python" - "$work/equalization" <<'PY'
import colorsys, glob, json, sys
import numpy as np
from PIL import Image
base = glob.glob(sys.argv[1] + "/*-5278.png")[0][:-4]
shot = np.asarray(Image.open(base + ".png").convert("RGB")).astype(int)
items = {i["id"]: i["rect"] for i in json.load(open(base + ".json"))["items"]}
l, t, r, b = items[100]
W, H = (r - 1) - (l + 1), (b - 1) - (t + 1)
rows = range(1, H // 2 - 8)
want = np.array([[colorsys.hls_to_rgb((x * 360 // W) / 360.0, 127 / 255.0, ((H - y) * 255 // H) / 255.0)
                  for x in range(1, W - 1)] for y in rows]) * 255
got = shot[t + 1 + rows.start:t + 1 + rows.stop, l + 2:l + W]
worst = np.abs(got - want).max()
if worst > 2:
    print("the background differs from the hue/saturation picture by", round(worst, 1), "levels")
if np.ptp(got[0], axis=0).max() < 200:
    print("the top row does not run round the hue circle")
PY

# The mode buttons (item 311): the module's bitmap, its left half (the
# points mode, active at the start) inverted, so its light grey face reads
# 255 - 192 there and 192 in the right half. The ramp's marker (item 310):
# a 14 x 12 picture at the middle less 8 of the light grey face with a black
# arrow whose head, toward the ramp's light end, is on its right.
check curves-shown 0 '' -- shot curves 17010
check curves-buttons-and-marker 0 '^$' -- "$python" - "$work/curves" <<'PY'
import glob, json, sys
import numpy as np
from PIL import Image
base = glob.glob(sys.argv[1] + "/*-5237.png")[0][:-4]
shot = np.asarray(Image.open(base + ".png").convert("L")).astype(int)
items = {i["id"]: i["rect"] for i in json.load(open(base + ".json"))["items"]}
l, t, r, b = items[311]
w = r - l
left, right = shot[t + 1:b - 1, l + 1:r - w // 2 - 1], shot[t + 1:b - 1, l + 1 + w // 2:r - 1]
if (left == 63).mean() < 0.5 or (left == 192).any():
    print("the points half is not shown inverted")
if (right == 192).mean() < 0.5 or (right == 63).any():
    print("the freehand half is not the bitmap's face")
l, t, r, b = items[310]
x = (l + r) // 2 - 8
marker = shot[t:t + 12, x:x + 14]
if (marker == 192).mean() < 0.5:
    print("no marker face over the ramp")
black = (marker == 0).sum(axis=0)
if not black[8:13].sum() > black[1:6].sum() > 0:
    print("the marker's arrow does not point to the right:", black.tolist())
PY
finish
