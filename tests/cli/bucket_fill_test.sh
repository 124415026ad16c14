#!/usr/bin/env bash
# The Bucket on the command line with every module loaded: a click with
# tolerance 0 on four flat squares made by ImageMagick equals ImageMagick's
# flood fill of the clicked square; at 50 % it equals `composite -dissolve
# 50` of the filled picture over the squares within one level; the
# anti-aliased fringe is the NumPy model's; the Edit menu's Undo and Redo
# take the fill back and forth; a click beside the image changes nothing.
# usage: bucket_fill_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip bucket_fill "the paint module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules

convert -size 100x100 'xc:rgb(200,40,40)' 'xc:rgb(40,200,40)' +append \
  \( -size 100x100 'xc:rgb(40,40,200)' 'xc:rgb(220,220,40)' +append \) -append PNG24:"$work/squares.png"
# The document's fill colour, black, poured into the top right square.
convert "$work/squares.png" -fill black -draw 'color 150,30 floodfill' PNG24:"$work/filled.png"
composite -dissolve 50 "$work/filled.png" "$work/squares.png" PNG24:"$work/dissolved.png"

# script TOLERANCE ANTI_ALIAS [DIGIT] [X] [STEPS...]: the bucket's options, the
# opacity key, a click at (X, 30) and then the steps.
script() {
  local tolerance=$1 anti=$2 digit=${3:-0} x=${4:-150}
  shift 4 2>/dev/null || shift $#
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "buck"}'
  printf ', {"dialog": [101, %s]}, {"dialog": [102, %s]}, {"dialog": [1]}' "$tolerance" "$anti"
  printf ', {"key": "%s"}, {"press": [%s, 30]}, {"release": [%s, 30]}' "$digit" "$x" "$x"
  local step
  for step in "$@"; do printf ', %s' "$step"; done
  printf ']\n'
}
undo='{"menu": ["Edit", "Undo"]}'
redo='{"menu": ["Edit", "Redo"]}'
# most PICTURE WANT: the largest difference of two pictures in levels.
most() {
  "$python" -c 'import sys, numpy as np; from PIL import Image
a, b = (np.array(Image.open(p).convert("RGB"), np.int32) for p in sys.argv[1:3])
print(int(np.abs(a - b).max()) if a.shape == b.shape else "sizes")' "$1" "$2"
}
play() { # NAME SCRIPT...
  local name=$1
  shift
  script "$@" >"$work/$name.json"
  check "$name-plays" 0 '^$' -- run play "$work/squares.png" "$work/$name.json" "$work/$name.png"
}

play exact 0 false 0 150
check exact-is-the-flood-fill 0 '^0$' -- compare -metric AE "$work/exact.png" "$work/filled.png" null:

play half 0 false 5 150
check half-is-dissolve-50 0 '^[01]$' -- most "$work/half.png" "$work/dissolved.png"
check half-is-not-the-fill 1 '' -- test "$(most "$work/half.png" "$work/filled.png")" = 0

play undone 0 false 0 150 "$undo"
check undone-is-the-squares 0 '^0$' -- compare -metric AE "$work/undone.png" "$work/squares.png" null:
play redone 0 false 0 150 "$undo" "$redo"
check redone-is-the-fill 0 '^0$' -- compare -metric AE "$work/redone.png" "$work/filled.png" null:

play beside 0 false 0 250
check beside-changes-nothing 0 '^0$' -- compare -metric AE "$work/beside.png" "$work/squares.png" null:

# The fringe: the pixels beside the square that failed, 96 / 255 of the way to black.
play fringe 0 true 0 150
check fringe-is-modelled 0 '^0$' -- "$python" -c 'import sys, numpy as np; from PIL import Image
got = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
want = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
src = np.array(Image.open(sys.argv[3]).convert("RGB"), np.int32)
for y, x in [(y, 99) for y in range(100)] + [(100, x) for x in range(100, 200)]:
    want[y, x] = src[y, x] - (96 * src[y, x]) // 255
print(int(np.abs(got - want).max()))' "$work/fringe.png" "$work/filled.png" "$work/squares.png"
finish
