# What the gradient tests share, after lib.sh.
# usage (in a test, after lib.sh): source gradient_lib.sh

# box_matches_directional_reference PAGE: the 200 × 100 box at (100, 100) of
# the rendered PAGE against ImageMagick's composite of black over red through
# a gradient from black at the left to white at the right (made ten times as
# long and scaled down, so that each column holds the level at its middle):
# within two levels (1 % of the range) on 99 % of the 20000 pixels.
box_matches_directional_reference() {
  local differing
  check crop 0 '' -- /usr/bin/convert "$1" -crop 200x100+100+100 +repage "$work/box.png"
  check reference 0 '' -- /usr/bin/convert -size 200x100 xc:red -size 200x100 xc:black \
    \( -size 100x2000 gradient:black-white -rotate -90 -scale '200x100!' \) -composite "$work/reference.png"
  differing=$(/usr/bin/compare -metric AE -fuzz 1% "$work/box.png" "$work/reference.png" null: 2>&1)
  if [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 200 ]; then
    echo "ok   composite ($differing pixels differ)"
    passed=$((passed + 1))
  else
    fail composite "$differing pixels differ"
  fi
}

# box_matches_elliptical_reference PAGE NAME LEVEL: the same box against
# ImageMagick's composite of black over red through an elliptical mask
# centred on the box: white at the centre falling to black on the ellipse
# through the box's corners (280 x 140, the box grown by sqrt 2), levelled
# so that it is full inside the transparency's inner ellipse: LEVEL is 100
# less that ellipse's size in percent of the outer one. The Parts' nested ellipses step in
# whole pixels, so the check allows 4 % on 1 % of the pixels and a mean
# difference of 1 %.
box_matches_elliptical_reference() {
  local differing mean
  check "crop-$2" 0 '' -- /usr/bin/convert "$1" -crop 200x100+100+100 +repage "$work/$2-box.png"
  check "reference-$2" 0 '' -- /usr/bin/convert -size 200x100 xc:red -size 200x100 xc:black \
    \( -size 280x140 -define gradient:extent=ellipse radial-gradient:white-black -level "0,$3%" \
    -gravity center -crop 200x100+0+0 +repage \) -composite "$work/$2-reference.png"
  differing=$(/usr/bin/compare -metric AE -fuzz 4% "$work/$2-box.png" "$work/$2-reference.png" null: 2>&1)
  mean=$(/usr/bin/compare -metric MAE "$work/$2-box.png" "$work/$2-reference.png" null: 2>&1)
  mean=${mean#*(} mean=${mean%)}
  if [[ "$differing" =~ ^[0-9]+$ ]] && [ "$differing" -le 200 ] && /usr/bin/python3 -c "import sys; sys.exit(not float('$mean') <= 0.01)"; then
    echo "ok   composite-$2 ($differing pixels differ, mean $mean)"
    passed=$((passed + 1))
  else
    fail "composite-$2" "$differing pixels differ, mean $mean"
  fi
}

# view_figure SNAPSHOTS PAGE START END: the view while a session still runs
# shows its figure over the rendered PAGE with the exclusive-or pen: every
# pixel that differs from the render is the render's inverse, and they are
# the two handle squares (six pixels about each end, given as x,y) and the
# line between them, nothing else.
view_figure() {
  /usr/bin/python3 -c 'import glob, sys
import numpy as np
from PIL import Image
view = np.asarray(Image.open(glob.glob(sys.argv[1] + "/*-view.png")[0]).convert("RGB")).astype(int)
page = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
(sx, sy), (ex, ey) = [tuple(int(v) for v in a.split(",")) for a in sys.argv[3:5]]
differs = np.abs(view - page).max(axis=2) > 2
inverted = (np.abs(view + page - 255).max(axis=2) <= 2) | ~differs
ys, xs = np.nonzero(differs)
near = lambda cx, cy, d: (np.abs(xs - cx) <= d) & (np.abs(ys - cy) <= d)
within = lambda v, a, b: (v >= min(a, b) - 1) & (v <= max(a, b) + 1)
on_line = within(xs, sx, ex) & within(ys, sy, ey)
allowed = near(sx, sy, 7) | near(ex, ey, 7) | on_line
square = lambda cx, cy: differs[cy - 5:cy + 5, cx - 5:cx + 5].mean()
n = 40
line = np.mean([differs[int(sy + (ey - sy) * k / n) - 1:int(sy + (ey - sy) * k / n) + 2,
                        int(sx + (ex - sx) * k / n) - 1:int(sx + (ex - sx) * k / n) + 2].any() for k in range(8, n - 7)])
ok = inverted.all() and allowed.all() and square(sx, sy) > 0.8 and square(ex, ey) > 0.8 and line > 0.95
print("ok" if ok else "inverted %s outside %d squares %.2f %.2f line %.2f" % (
    inverted.all(), (~allowed).sum(), square(sx, sy), square(ex, ey), line))' "$@"
}
