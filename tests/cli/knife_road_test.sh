#!/usr/bin/env bash
# knife road: with every module loaded, a drag of the knife cuts a gradient
# rectangle, an oval with a placed pattern and an arc, each in two, and
# leaves the curve text whose box it crosses between two characters (a drag
# across its characters cuts their outlines: curve_text_doors_test); outside
# a band along the drag the page renders as before (ImageMagick), and the
# pieces go to SVG that xmllint accepts and rsvg-convert draws as render
# does. A drag while a text is edited is refused and changes nothing; plug-in
# objects of a module that is not loaded are left, with one line said (the
# knife cutting nothing else fails the play).
# usage: knife_road_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/knife_road_fixture.py" "$work" "$sample" \
  "$here/../../modules/pathglyph/tests/data/bound.json"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
check play-cut 0 '^$' -- run play "$work/in.json" "$work/knife.json" "$work/out.json"

# Per kind, the objects before and after: each cut shape gives two paths.
kinds() {
  /usr/bin/python3 -c 'import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(" ".join(str(o["kind"]) for o in objects))' "$1"
}
check kinds-in 0 '^2 4 6 7 52 6$' -- kinds "$work/in.json"
check kinds-out 0 '^2 10 10 10 10 10 10 52 6$' -- kinds "$work/out.json"

check render-in 0 '^$' -- run render "$work/in.json" "$work/in.png"
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png"
if [ -x /usr/bin/convert ] && [ -x /usr/bin/compare ]; then
  band=$(cat "$work/band.txt")
  for name in in out; do
    /usr/bin/convert "$work/$name.png" -fill black -stroke black -strokewidth 6 -draw "$band" "$work/$name-band.png"
  done
  # The gradient and the pattern keep their place: outside the band the same
  # pixels within one per cent of each channel, but for a few on the rims of
  # the oval and the arc, whose pieces are split curves in 16.16 points (a
  # lost placement or a moved gradient changes thousands).
  outside_band() {
    local differ
    differ=$(/usr/bin/compare -metric AE -fuzz 1% "$work/in-band.png" "$work/out-band.png" null: 2>&1)
    /usr/bin/python3 -c 'import sys; print("same" if float(sys.argv[1]) <= 0.001 * 612 * 792 else sys.argv[1])' "$differ"
  }
  check same-outside-band 0 '^same$' -- outside_band
else
  skip knife-road-band "ImageMagick is not installed"
fi

check svg 0 '^$' -- run convert "$work/out.json" "$work/out.svg" --set separatePages=0
if command -v xmllint >/dev/null; then
  check svg-xml 0 '' -- xmllint --noout "$work/out.svg"
else
  skip knife-road-svg-xml "xmllint is not installed"
fi
if command -v rsvg-convert >/dev/null && [ -x /usr/bin/compare ]; then
  # The SVG writer leaves pattern fills out and spreads a gradient over each
  # object's own area (the uncut page's SVG shows the same): the boxes of the
  # gradient's and the pattern's pieces are left out of this comparison.
  boxes='rectangle 20,250 125,350 rectangle 365,250 465,350'
  /usr/bin/convert "$work/out.png" -background white -flatten -fill black -draw "$boxes" "$work/out-flat.png"
  size=$(/usr/bin/identify -format '%wx%h' "$work/out-flat.png")
  rsvg-convert -d 72 -p 72 -b white -w "${size%x*}" -h "${size#*x}" "$work/out.svg" > "$work/svg-raw.png"
  /usr/bin/convert "$work/svg-raw.png" -fill black -draw "$boxes" "$work/svg.png"
  within_one_percent() {
    local differ total
    differ=$(/usr/bin/compare -metric AE -fuzz 10% "$work/out-flat.png" "$work/svg.png" null: 2>&1)
    total=$(/usr/bin/identify -format '%[fx:w*h]' "$work/svg.png")
    /usr/bin/python3 -c 'import sys; print("same" if float(sys.argv[1]) <= 0.01 * float(sys.argv[2]) else sys.argv[1])' \
      "$differ" "$total"
  }
  check svg-renders-as-render 0 '^same$' -- within_one_percent
else
  skip knife-road-svg-pixels "rsvg-convert or ImageMagick is not installed"
fi

# In a text edit session the press is refused, and the document written
# is the one read.
check play-edit 0 '^lumaro: .*edit\.json: The knife tool cannot be used in edit sessions\.$' -- \
  run play "$work/in.json" "$work/edit.json" "$work/edit-out.json"
check edit-unchanged 0 '' -- cmp "$work/in.json" "$work/edit-out.json"

check convert-absent 0 '' -- run convert "$work/absent.json" "$work/absent-in.json"
# The knife then cuts nothing: the play fails with why, and writes nothing.
check play-absent 1 "^lumaro: objects of 'ZZZZ' are not expanded: their module is not loaded$
Nothing was cut: the Knife path crosses no object that it can cut\.$" -- \
  run play "$work/absent-in.json" "$work/knife.json" "$work/absent-out.json"
check absent-wrote-nothing 1 '' -- test -e "$work/absent-out.json"
finish
