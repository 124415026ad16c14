#!/usr/bin/env bash
# The Blend on the command line with every module loaded: a horizontal drag
# over a 256 x 64 RGB picture draws the foreground-to-background gradient
# that ImageMagick's `gradient:` of the same colours, rotated as the drag,
# draws (within one level, every column alike by Pillow); a radial drag
# equals the NumPy model of circles about the press; the Behavior popup's
# fade to transparency equals the NumPy model of the black over the photo;
# a click without a drag changes nothing; Undo and Redo take the drag back
# and forth.
# usage: blend_tool_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip blend_tool "the paint module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules

convert -size 256x64 'xc:rgb(90,140,200)' PNG24:"$work/photo.png"
# The document paints black over white: black at the press, white at the release.
convert -size 64x256 gradient:black-white -rotate -90 PNG24:"$work/gradient.png"

# drag OPTIONS FROM_X FROM_Y TO_X TO_Y: the tool's options, then a drag with
# a rest of 0.3 s at its end (the preview renders) and the release.
drag() {
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "blen"}%s, {"dialog": [1]}' "$1"
  printf ', {"clock": 5000}, {"press": [%s, %s]}, {"clock": 20}, {"move": [%s, %s]}' "$2" "$3" "$(( ($2 + $4) / 2 ))" "$3"
  printf ', {"clock": 20}, {"move": [%s, %s]}, {"clock": 300}, {"move": [%s, %s]}, {"release": [%s, %s]}]\n' \
    "$4" "$5" "$4" "$5" "$4" "$5"
}
drag "" 0 32 255 32 >"$work/linear.json"
check linear-plays 0 '^$' -- run play "$work/photo.png" "$work/linear.json" "$work/linear.png"
check linear-is-the-gradient 0 '^[01] True$' -- "$python" -c 'import sys, numpy as np; from PIL import Image
a, b = (np.array(Image.open(p).convert("RGB"), np.int32) for p in sys.argv[1:3])
print(int(np.abs(a - b).max()), bool((a == a[0:1]).all()))' "$work/linear.png" "$work/gradient.png"

# The drag is one step of the history: Undo gives the photo back, Redo the gradient.
undo='{"menu": ["Edit", "Undo"]}'
redo='{"menu": ["Edit", "Redo"]}'
sed "s/]\$/, $undo]/" "$work/linear.json" >"$work/undone.json"
sed "s/]\$/, $undo, $redo]/" "$work/linear.json" >"$work/redone.json"
check undone-plays 0 '^$' -- run play "$work/photo.png" "$work/undone.json" "$work/undone.png"
check undone-is-the-photo 0 '^0$' -- compare -metric AE "$work/undone.png" "$work/photo.png" null:
check redone-plays 0 '^$' -- run play "$work/photo.png" "$work/redone.json" "$work/redone.png"
check redone-is-the-gradient 0 '^0$' -- compare -metric AE "$work/redone.png" "$work/linear.png" null:

drag ', {"dialog": [118, true]}' 128 32 128 2 >"$work/radial.json"
check radial-plays 0 '^$' -- run play "$work/photo.png" "$work/radial.json" "$work/radial.png"
check radial-is-modelled 0 '^0$' -- "$python" -c 'import sys, numpy as np; from PIL import Image
got = np.array(Image.open(sys.argv[1]).convert("L"), np.int32)
y, x = np.mgrid[0:64, 0:256]
d = np.hypot(x - 128.0, y - 32.0)
want = np.where(d >= 30, 255, np.trunc(255 * d / 30)).astype(np.int32)
print(int(np.abs(got - want).max()))' "$work/radial.png"

# Linear again, and "Foreground To Transparent" from the Behavior popup: black
# covers the photo fully at the press and not at all at the release.
drag ', {"dialog": [117, true]}, {"dialog": [114, "Foreground To Transparent"]}' 0 32 255 32 >"$work/fade.json"
check fade-plays 0 '^$' -- run play "$work/photo.png" "$work/fade.json" "$work/fade.png"
check fade-is-modelled 0 '^[01]$' -- "$python" -c 'import sys, numpy as np; from PIL import Image
got = np.array(Image.open(sys.argv[1]).convert("RGB"), np.float64)
photo = np.array(Image.open(sys.argv[2]).convert("RGB"), np.float64)
cover = (255 - np.arange(256.0)) / 255
want = np.rint(photo * (1 - cover)[None, :, None])
print(int(np.abs(got - want).max()))' "$work/fade.png" "$work/photo.png"
printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "blen"}, {"dialog": [114, "Sideways"]}, {"dialog": [1]}]\n' >"$work/unknown.json"
check unknown-behavior-is-refused 1 'entry "Sideways" of popup item 114' -- run play "$work/photo.png" "$work/unknown.json" "$work/unknown.png"

printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "blen"}, {"dialog": [1]}, {"press": [40, 30]}, {"release": [40, 30]}]\n' >"$work/click.json"
check click-plays 0 '^$' -- run play "$work/photo.png" "$work/click.json" "$work/click.png"
check click-changes-nothing 0 '^0$' -- compare -metric AE "$work/click.png" "$work/photo.png" null:
finish
