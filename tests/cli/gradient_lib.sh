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
