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
