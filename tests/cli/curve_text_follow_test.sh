#!/usr/bin/env bash
# A curve text bound to a circle, every module loaded, follows its path:
# moving the circle, the text or both moves the pair once (Pillow finds the
# picture shifted by exactly the move), and a scaled or rotated circle takes
# the characters along (the independent reader finds them on the new
# circle's outline).
# usage: curve_text_follow_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/curve_text_check.py
bound=$root/modules/pathglyph/tests/data/bound.json
text=/pages/0/layers/0/objects/0
circle=/pages/0/layers/0/objects/1
check render-bound 0 '^$' -- run render "$bound" "$work/bound.png"
for moved in circle text both; do
  case $moved in
    circle) select="[\"$circle\"]" ;;
    text) select="[\"$text\"]" ;;
    both) select="[\"$text\", \"$circle\"]" ;;
  esac
  echo "[{\"select\": $select}, {\"transform\": {\"move\": [40, 25]}}]" >"$work/move-$moved.json"
  check "play-move-$moved" 0 '^$' -- run play "$bound" "$work/move-$moved.json" "$work/moved-$moved.json"
  check "render-move-$moved" 0 '^$' -- run render "$work/moved-$moved.json" "$work/moved-$moved.png"
  check "shifted-once-$moved" 0 '^shifted by 40, 25$' -- "$python" -c '
import sys
import numpy
from PIL import Image
ink = lambda name: numpy.asarray(Image.open(name).convert("L")) < 128
before, after = ink(sys.argv[1]), ink(sys.argv[2])
shifted = numpy.zeros_like(before)
shifted[25:, 40:] = before[:-25, :-40]
assert before.sum() > 1000 and (shifted == after).all(), (before.sum(), (shifted != after).sum())
print("shifted by 40, 25")' "$work/bound.png" "$work/moved-$moved.png"
done

# The circle alone scaled about its centre, then rotated: the characters
# run along the grown circle.
echo "[{\"select\": [\"$circle\"]}, {\"transform\": {\"scale\": [1.5, 1.5]}}]" >"$work/scale.json"
echo "[{\"select\": [\"$circle\"]}, {\"transform\": {\"scale\": [1.5, 1.5]}}, {\"transform\": {\"rotate\": 30}}]" \
  >"$work/rotate.json"
check on-the-circle-before 0 '' -- "$python" "$checker" on-circle "$bound" circle 1.0
check play-scale 0 '^$' -- run play "$bound" "$work/scale.json" "$work/scaled.json"
check on-the-grown-circle 0 '' -- "$python" "$checker" on-circle "$work/scaled.json" circle 1.5
check play-rotate 0 '^$' -- run play "$bound" "$work/rotate.json" "$work/rotated.json"
check on-the-rotated-circle 0 '' -- "$python" "$checker" on-circle "$work/rotated.json" circle 1.5
check render-scaled 0 '^$' -- run render "$work/scaled.json" "$work/scaled.png"
check render-is-a-png 0 '^PNG 612x792$' -- /usr/bin/identify -format '%m %wx%h' "$work/scaled.png"

finish
