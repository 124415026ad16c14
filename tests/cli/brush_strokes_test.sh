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
  # The raster import keeps a PNG's colours and leaves its alpha out: the
  # model erases the colours of the picture as the import reads them.
  check "$name-modelled" 0 '' -- "$python" "$model" "$work/$name.json" "$work/$picture.png" "$work/$name-model.png"
  check "$name-equals-model" 0 '^0$' -- compare -metric AE "$work/$name.png" "$work/$name-model.png" null:
  check "$name-same-statistics" 0 '' -- test "$(stats "$work/$name.png")" = "$(stats "$work/$name-model.png")"
  check "$name-painted" 1 '' -- test "$(compare -metric AE "$work/$name.png" "$work/$picture.png" null: 2>&1)" = 0
done
finish
