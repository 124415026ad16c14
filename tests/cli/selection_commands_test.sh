#!/usr/bin/env bash
# The selection commands on the command line with every module loaded, on
# pictures whose selected pixels Delete makes white. Expand and Contract of
# Marquee rectangles equal ImageMagick's grey dilation and erosion with the
# octagon written as a user kernel (black beyond the image for Contract),
# for radii 1, 2, 5 and 16; Smooth and Border equal NumPy models. Grow and
# Similar from a rectangle of a plasma picture equal a scipy model of the
# pixels within the rectangle's colour ranges widened by the Wand's
# tolerance (connected to it for Grow); Undo takes Similar back. Recorded
# commands replay to the same pictures; a radius out of range or another
# item in a replayed step is refused: the play fails there and writes nothing.
# usage: selection_commands_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL, scipy' 2>/dev/null; then
  skip selection_commands "the paint module, ImageMagick, NumPy, Pillow or SciPy is missing"
  exit 0
fi
use_all_modules
convert -size 200x150 xc:black PNG24:"$work/black.png"
convert -seed 3 -size 200x150 plasma: PNG24:"$work/photo.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}'
marquee() { printf '{"tool": "marq"}, {"press": [%s, %s]}, {"release": [%s, %s]}' "$@"; }
modify() { printf '{"menu": ["Selection", "%s..."]}, {"dialog": [10, %s]}, {"dialog": [1]}' "$1" "$2"; }
play() { # NAME PICTURE STEPS
  printf '[%s, %s, {"key": "Delete"}]\n' "$edit" "$3" >"$work/$1.json"
  check "$1-plays" 0 '^$' -- run play "$work/$2.png" "$work/$1.json" "$work/$1.png"
}
# octagon R: the kernel of |dx|, |dy| <= R and |dx| + |dy| <= (3R + 1) / 2.
octagon() {
  "$python" -c 'import sys
r = int(sys.argv[1]); c = (3 * r + 1) // 2; n = 2 * r + 1
print(f"{n}x{n}:" + ",".join("1" if abs(x) + abs(y) <= c else "-" for y in range(-r, r + 1) for x in range(-r, r + 1)))' "$1"
}

# A rectangle in the middle for Expand, one at the top left corner for Contract.
convert -size 200x150 xc:black -fill white -draw 'rectangle 60,40 139,109' PNG24:"$work/middle.png"
convert -size 200x150 xc:black -fill white -draw 'rectangle 0,0 119,89' PNG24:"$work/corner.png"
for r in 1 2 5 16; do
  play "expand-$r" black "$(marquee 60 40 140 110), $(modify Expand "$r")"
  convert "$work/middle.png" -morphology Dilate "$(octagon "$r")" PNG24:"$work/dilated-$r.png"
  check "expand-$r-is-the-dilation" 0 '^0$' -- compare -metric AE "$work/expand-$r.png" "$work/dilated-$r.png" null:
  play "contract-$r" black "$(marquee 0 0 120 90), $(modify Contract "$r")"
  convert "$work/corner.png" -virtual-pixel Black -morphology Erode "$(octagon "$r")" PNG24:"$work/eroded-$r.png"
  check "contract-$r-is-the-erosion" 0 '^0$' -- compare -metric AE "$work/contract-$r.png" "$work/eroded-$r.png" null:
done
convert "$work/middle.png" -morphology Dilate Square:2 PNG24:"$work/square-2.png"
check expand-2-is-not-the-square 1 '' -- compare -metric AE "$work/expand-2.png" "$work/square-2.png" null:

cat >"$work/models.py" <<'PY'
import sys
import numpy as np
from PIL import Image
out = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int64)[:, :, 0]
mask = np.array(Image.open(sys.argv[3]).convert("L"), np.int64)
r = int(sys.argv[4])
h, w = mask.shape
pad = np.pad(mask, r + 1)
if sys.argv[1] == "smooth":
    n = (2 * r + 1) ** 2
    k = sum(np.roll(np.roll(pad > 0, dy, 0), dx, 1) for dy in range(-r, r + 1) for dx in range(-r, r + 1))
    s = sum(np.roll(np.roll(pad, dy, 0), dx, 1) for dy in range(-r, r + 1) for dx in range(-r, r + 1))
    model = np.where(k > n // 2, s // np.maximum(k, 1), 0)[r + 1:-r - 1, r + 1:-r - 1]
    slack = 0
else:
    # The outline's line: inside pixels beside outside ones (and for an
    # even width the outside ones beside inside ones), then levels falling
    # by 255 / (r + 1) a step of city-block distance from it.
    inside = pad > 127
    near = np.zeros_like(inside)
    for dy, dx in ((0, 1), (0, -1), (1, 0), (-1, 0)):
        near |= np.roll(np.roll(inside, dy, 0), dx, 1)
    far = np.zeros_like(inside)
    for dy, dx in ((0, 1), (0, -1), (1, 0), (-1, 0)):
        far |= ~np.roll(np.roll(inside, dy, 0), dx, 1)
    line = (inside & far) | (~inside & near & (r % 2 == 0))
    from scipy import ndimage
    distance = ndimage.distance_transform_cdt(~line, metric="taxicab")
    model = np.maximum(0, 255 - distance * 255 / (r + 1)).astype(np.int64)[r + 1:-r - 1, r + 1:-r - 1]
    # Only the selection's bounds grown by r change; each step of the ramp
    # may lose a level to truncation.
    ys, xs = np.nonzero(mask)
    work = np.zeros_like(model, bool)
    work[max(0, ys.min() - r):ys.max() + 1 + r, max(0, xs.min() - r):xs.max() + 1 + r] = True
    model[~work] = 0
    slack = r + 1
print(int((np.abs(out - model) > slack).sum()))
PY
for r in 1 3; do
  play "smooth-$r" black "$(marquee 60 40 140 110), $(modify Expand 5), $(modify Smooth "$r")"
  check "smooth-$r-is-the-majority-average" 0 '^0$' -- "$python" "$work/models.py" smooth "$work/smooth-$r.png" \
    "$work/expand-5.png" "$r"
done
for r in 1 2 6; do
  play "border-$r" black "$(marquee 60 40 140 110), $(modify Border "$r")"
  check "border-$r-is-the-ramped-line" 0 '^0$' -- "$python" "$work/models.py" border "$work/border-$r.png" \
    "$work/middle.png" "$r"
done

# Grow and Similar (in the host menu 1251, named "Brushes") from the rectangle of rows 60..79 and columns 90..109,
# with the Wand's tolerance 10 set in its dialog.
cat >"$work/grow.py" <<'PY'
import sys
import numpy as np
from PIL import Image
from scipy import ndimage
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int64)
src = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int64)
tol = int(sys.argv[4])
seed = np.zeros(src.shape[:2], bool)
seed[60:80, 90:110] = True
low = src[seed].min(axis=0) - tol
high = src[seed].max(axis=0) + tol
within = ((src >= low) & (src <= high)).all(axis=2)
if sys.argv[3] == "grow":
    labels, _ = ndimage.label(within)
    selected = np.isin(labels, np.unique(labels[seed]))
else:
    selected = within
model = src.copy()
model[selected] = 255
print(int((out != model).any(axis=2).sum()), int(selected.sum()))
PY
wand='{"tool": "wand"}, {"dialog": [101, 10]}, {"dialog": [1]}'
play grow photo "$wand, $(marquee 90 60 110 80), {\"menu\": [\"Brushes\", \"Grow\"]}"
check grow-is-the-model 0 '^0 [0-9]' -- "$python" "$work/grow.py" "$work/grow.png" "$work/photo.png" grow 10
play similar photo "$wand, $(marquee 90 60 110 80), {\"menu\": [\"Brushes\", \"Similar\"]}"
check similar-is-the-model 0 '^0 [0-9]' -- "$python" "$work/grow.py" "$work/similar.png" "$work/photo.png" similar 10
check similar-reaches-further-than-grow 1 '' -- compare -metric AE "$work/similar.png" "$work/grow.png" null:
play undone photo "$wand, $(marquee 90 60 110 80), {\"menu\": [\"Brushes\", \"Similar\"]},
 {\"undo\": 1}"
convert "$work/photo.png" -fill white -draw 'rectangle 90,60 109,79' PNG24:"$work/rectangle.png"
check undo-takes-similar-back 0 '^0$' -- compare -metric AE "$work/undone.png" "$work/rectangle.png" null:

# Recorded with --record and replayed: the same pictures.
steps="$(marquee 60 40 140 110), {\"record\": \"start\"}, $(modify Expand 5), {\"menu\": [\"Brushes\", \"Similar\"]},
 {\"record\": \"stop\"}"
printf '[%s, %s]\n' "$edit" "$steps" >"$work/record.json"
check record-plays 0 '^$' -- run play "$work/photo.png" "$work/record.json" "$work/recorded.png" --record "$work/steps.json"
play replayed photo "$(marquee 60 40 140 110), {\"replay\": \"$work/steps.json\"}"
play direct photo "$(marquee 60 40 140 110), $(modify Expand 5), {\"menu\": [\"Brushes\", \"Similar\"]}"
check replay-is-the-commands 0 '^0$' -- compare -metric AE "$work/replayed.png" "$work/direct.png" null:

# A replayed Similar takes the Wand's tolerance of the replay, not of the recording.
printf '[%s, %s, %s, {"record": "start"}, {"menu": ["Brushes", "Similar"]}, {"record": "stop"}]\n' "$edit" "$wand" \
  "$(marquee 90 60 110 80)" >"$work/similar-record.json"
check similar-record-plays 0 '^$' -- run play "$work/photo.png" "$work/similar-record.json" "$work/similar-recorded.png" \
  --record "$work/similar-steps.json"
play similar-replayed photo "{\"tool\": \"wand\"}, {\"dialog\": [101, 40]}, {\"dialog\": [1]}, $(marquee 90 60 110 80),
 {\"replay\": \"$work/similar-steps.json\"}"
check replay-takes-the-tolerance-of-now 0 '^0 [0-9]' -- "$python" "$work/grow.py" "$work/similar-replayed.png" \
  "$work/photo.png" similar 40
check replay-is-not-the-recorded-tolerance 1 '' -- compare -metric AE "$work/similar-replayed.png" "$work/similar.png" null:

# Replayed steps with a radius out of range or another item: refused.
bad() { # NAME PYTHON-EDIT
  "$python" -c 'import json, sys
steps = json.load(open(sys.argv[1]))
d = steps[0]["descriptor"]
exec(sys.argv[3])
json.dump(steps[:1], open(sys.argv[2], "w"))' "$work/steps.json" "$work/$1-steps.json" "$2"
  printf '[%s, %s, {"replay": "%s"}, {"key": "Delete"}]\n' "$edit" "$(marquee 60 40 140 110)" "$work/$1-steps.json" \
    >"$work/$1.json"
  # The refused step ends the play at the replay: nothing is written.
  check "$1-is-refused" 1 'action [0-9]+ \(replay\): This step cannot run here\.$' -- run play "$work/black.png" "$work/$1.json" "$work/$1.png"
  check "$1-writes-nothing" 1 '' -- test -e "$work/$1.png"
}
bad radius-65 'd[1]["value"] = 65'
bad radius-0 'd[1]["value"] = 0'
bad another-key 'd.append({"key": 26811, "type": "shrt", "value": 3})'
bad no-version-first 'd.reverse()'
finish
