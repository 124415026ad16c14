#!/usr/bin/env bash
# The brush strokes on the command line with every module loaded: a
# straight stroke of the Paintbrush, Pencil, Eraser, Marker and Neon played
# over pictures made by ImageMagick equals the NumPy model of the tool's
# rules (ImageMagick's compare counts no differing pixel, and identify's
# channel statistics agree); the Eraser runs on an RGB and an RGBA picture.
# usage: brush_strokes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
model=$root/modules/brushwork/tests/data/airbrush_model.py
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip brush_strokes "the paint module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules

convert -size 300x300 xc:white PNG24:"$work/white.png"
convert -size 300x300 'xc:rgb(40,120,200)' PNG24:"$work/blue.png"
convert -size 300x300 'xc:rgba(40,120,200,0.6)' PNG32:"$work/blue-alpha.png"

# script TOOL DIGIT: pick the tool (OK to its options), type the digit, and
# drag along a row with a rest in the middle.
script() {
  local tool=$1 digit=$2 x=40 i
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "%s"}' "$tool"
  [ "$tool" != penc ] && printf ', {"dialog": [1]}'
  [ -n "$digit" ] && printf ', {"key": "%s"}' "$digit"
  printf ', {"clock": 5000}, {"press": [%s, 120]}' $x
  for i in $(seq 1 30); do x=$((x + 3)); printf ', {"clock": 10}, {"move": [%s, 120]}' $x; done
  printf ', {"clock": 400}, {"move": [%s, 120]}' $x
  for i in $(seq 1 30); do x=$((x + 3)); printf ', {"clock": 40}, {"move": [%s, 121]}' $x; done
  printf ', {"release": [%s, 121]}]\n' $x
}
stats() { identify -verbose "$1" | grep -E '^ +(min|max|mean|standard deviation):' | tr -s ' '; }

for run in pbrs:5:white penc::white eras:5:blue eras:0:blue-alpha pmrk:5:white neon:5:white; do
  IFS=: read -r tool digit picture <<<"$run"
  name=$tool-$picture
  script "$tool" "$digit" >"$work/$name.json"
  check "$name-plays" 0 '^$' -- run play "$work/$picture.png" "$work/$name.json" "$work/$name.png"
  # The raster import keeps a PNG's colours and its alpha as the picture's
  # mask, which the tools leave alone: the model erases the colours of the
  # picture as the import reads them, and the played picture keeps the alpha.
  check "$name-modelled" 0 '' -- "$python" "$model" "$work/$name.json" "$work/$picture.png" "$work/$name-model.png"
  if [ "$picture" = blue-alpha ]; then
    check "$name-keeps-alpha" 0 '^153 153$' -- \
      convert "$work/$name.png" -alpha extract -format '%[fx:round(255*minima)] %[fx:round(255*maxima)]' info:
    convert "$work/$name.png" -alpha off PNG24:"$work/$name-colours.png"
    mv "$work/$name-colours.png" "$work/$name.png"
  fi
  check "$name-equals-model" 0 '^0$' -- compare -metric AE "$work/$name.png" "$work/$name-model.png" null:
  check "$name-same-statistics" 0 '' -- test "$(stats "$work/$name.png")" = "$(stats "$work/$name-model.png")"
  check "$name-painted" 1 '' -- test "$(compare -metric AE "$work/$name.png" "$work/$picture.png" null: 2>&1)" = 0
done

# A drag of 30 moves 5 pixels apart, with clock steps between them, paints a
# continuous stroke with the Airbrush, the Paintbrush (at full opacity) and
# the Pencil: the pointer passes every pixel between the moves, so every
# column from the press to the release holds paint on the drag's row, and
# the stroke equals the model of the tools' rules within two levels.
drag() {
  local tool=$1 digit=$2 x=40 i
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "%s"}' "$tool"
  [ "$tool" != penc ] && printf ', {"dialog": [1]}'
  [ -n "$digit" ] && printf ', {"key": "%s"}' "$digit"
  printf ', {"clock": 5000}, {"press": [%s, 150]}' $x
  for i in $(seq 1 30); do x=$((x + 5)); printf ', {"clock": 16}, {"move": [%s, 150]}' $x; done
  printf ', {"release": [%s, 150]}]\n' $x
}
for run in pair: pbrs:0 penc:; do
  IFS=: read -r tool digit <<<"$run"
  drag "$tool" "$digit" >"$work/drag-$tool.json"
  check "drag-$tool-plays" 0 '^$' -- run play "$work/white.png" "$work/drag-$tool.json" "$work/drag-$tool.png"
  check "drag-$tool-continuous" 0 '^$' -- "$python" - "$work/drag-$tool.png" <<'PY'
import sys
import numpy as np
from PIL import Image
row = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)[150, 40:191]
bare = np.nonzero((row == 255).all(axis=1))[0] + 40
if len(bare):
    print("columns without paint:", bare.tolist()[:10])
PY
  check "drag-$tool-modelled" 0 '' -- "$python" "$model" "$work/drag-$tool.json" "$work/white.png" "$work/drag-$tool-model.png"
  check "drag-$tool-equals-model" 0 '^$' -- "$python" - "$work/drag-$tool.png" "$work/drag-$tool-model.png" <<'PY'
import sys
import numpy as np
from PIL import Image
a, b = (np.asarray(Image.open(p).convert("RGB")).astype(int) for p in sys.argv[1:3])
if np.abs(a - b).max() > 2:
    print("the stroke differs from the model by", np.abs(a - b).max(), "levels")
PY
done
finish
