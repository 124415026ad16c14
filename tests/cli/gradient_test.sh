#!/usr/bin/env bash
# Gradient inks on the command line: a document whose objects carry 'ObFl'
# inks goes through convert byte for byte, a copy whose ink data is
# big-endian reads back through the gradient module to the same inks, and
# render hands the fills to the module, which draws them (checked against
# ImageMagick, cairo and a NumPy model); an ink whose data says more stops
# than it holds loads as stored data and draws nothing.
# usage: gradient_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
use_modules Gradient

# The gradient inks' data, in the order the objects use them (saving may
# renumber the inks).
inks() {
  /usr/bin/python3 -c 'import json,sys
f = json.load(open(sys.argv[1]))
objects = f["pages"][0]["layers"][0]["objects"]
print([f["inks"][o["fill"]]["data"] for o in objects if f["inks"][o["fill"]]["type"] == "ObFl"])' "$1"
}

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_fixture.py" "$work" "$sample"
check convert 0 '^$' -- run convert "$work/doc.json" "$work/copy.json"
check convert-same-inks 0 '' -- test "$(inks "$work/doc.json")" = "$(inks "$work/copy.json")"
check convert-again 0 '^$' -- run convert "$work/copy.json" "$work/again.json"
check convert-again-same-bytes 0 '' -- cmp "$work/copy.json" "$work/again.json"
check convert-big 0 '^$' -- run convert "$work/doc-big.json" "$work/big-copy.json"
check big-reads-to-same-inks 0 '' -- test "$(inks "$work/doc.json")" = "$(inks "$work/big-copy.json")"
check render 0 '^$' -- run render "$work/doc.json" "$work/page.png"
check render-wrote-png 0 '' -- test -s "$work/page.png"
check bad-ink-loads 0 '^$' -- run convert "$work/bad.json" "$work/bad-copy.json"
check bad-ink-kept 0 '' -- test "$(inks "$work/bad.json")" = "$(inks "$work/bad-copy.json")"
check bad-ink-renders 0 '^$' -- run render "$work/bad.json" "$work/bad.png"

# The fills as the port draws them, against pictures made without us: the
# directional ones by ImageMagick, the elliptical one by cairo, the
# rectangular and radial ones by a NumPy model of their rules. A step of
# these gradients is about one level, and the step table ends its blend one
# step short of the last colour: 2 levels. The elliptical reference is a
# smooth radial gradient where the fill nests 255 whole-pixel ellipses: 3.
im=/usr/bin/convert
reference=$here/gradient_reference.py
close() { /usr/bin/python3 "$reference" compare "$1" "$2" "${3:-2}" 0.01; }
for name in directional directional30 elliptical rectangular radial transparent; do
  check "render-$name" 0 '^$' -- run render "$work/page-$name.json" "$work/$name.png"
done
check im-directional 0 '' -- "$im" -size 400x300 -define gradient:angle=90 "gradient:#ff0000-#0000ff" "$work/im-directional.png"
check im-directional30 0 '' -- "$im" -size 400x300 -define gradient:angle=120 "gradient:#ff0000-#0000ff" "$work/im-directional30.png"
check im-transparent 0 '' -- "$im" -size 400x300 xc:white \( -size 400x300 -define gradient:angle=90 \
  "gradient:rgba(255,0,0,1)-rgba(255,0,0,0)" \) -composite "$work/im-transparent.png"
for name in elliptical rectangular radial; do
  check "reference-$name" 0 '' -- /usr/bin/python3 "$reference" "$name" "$work/im-$name.png"
done
for name in directional directional30 rectangular radial transparent; do
  check "$name-matches" 0 '' -- close "$work/$name.png" "$work/im-$name.png"
done
check elliptical-matches 0 '' -- close "$work/elliptical.png" "$work/im-elliptical.png" 3
# A turned object whose own box lies off the page: the render is cut to the
# page as the object's matrix brings it there, so the whole fill shows.
check render-turned 0 '^$' -- run render "$work/page-turned.json" "$work/turned.png"
check turned-matches 0 '' -- close "$work/turned.png" "$work/im-elliptical.png" 3

# Every kind, plain, with a transparent stop and with a spot stop.
check kinds-render 0 '^$' -- run render "$work/kinds.json" "$work/kinds.png"
check kinds-drawn 0 '' -- /usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
# Kinds 1-5 cover most of every object with gradient colour, not the white
# page; kind 6 is no gradient to draw: its placeholder is a white box.
def coloured(r, c):
    box = im.crop((36 + 190 * c + 2, 36 + 120 * r + 2, 36 + 190 * c + 148, 36 + 120 * r + 98))
    return sum(p != (255, 255, 255) for p in box.getdata()) / (146 * 96)
shares = [[coloured(r, c) for c in range(3)] for r in range(6)]
print(shares)
sys.exit(0 if all(s > 0.3 for row in shares[:5] for s in row) and all(s < 0.2 for s in shares[5]) else 1)' "$work/kinds.png"

# The PDF and SVG writers carry the fill as the port draws it for export:
# bands as shapes. Their pictures match the render within 6 levels (the
# bands take the step colours as they are, the render its lookup table);
# poppler draws without smoothing, which would show seams between bands.
# rsvg smooths always: its seams between the radial wedges keep that kind out.
use_modules Gradient docpress vectorweb rasterport
for name in directional elliptical rectangular radial; do
  check "pdf-$name" 0 '^$' -- run convert "$work/page-$name.json" "$work/$name.pdf"
  check "pdf-$name-checks" 0 '' -- qpdf --check "$work/$name.pdf"
  check "pdf-$name-raster" 0 '' -- pdftoppm -r 72 -aa no -aaVector no -png -singlefile "$work/$name.pdf" "$work/pdf-$name"
  check "pdf-$name-matches" 0 '' -- close "$work/pdf-$name.png" "$work/$name.png" 6
  check "svg-$name" 0 '^$' -- run convert "$work/page-$name.json" "$work/$name.svg"
  check "svg-$name-raster" 0 '' -- rsvg-convert -d 72 -p 72 -o "$work/svg-$name.png" "$work/$name.svg"
  [ "$name" = radial ] || check "svg-$name-matches" 0 '' -- close "$work/svg-$name.png" "$work/$name.png" 8
done
check pdf-kinds 0 '^$' -- run convert "$work/kinds.json" "$work/kinds.pdf"
check pdf-kinds-checks 0 '' -- qpdf --check "$work/kinds.pdf"
check svg-kinds 0 '^$' -- run convert "$work/kinds.json" "$work/kinds.svg"
check svg-kinds-renders 0 '' -- rsvg-convert -d 72 -p 72 -o "$work/svg-kinds.png" "$work/kinds.svg"

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/doc.json" "$work/all.json"
check all-modules-same-inks 0 '' -- test "$(inks "$work/doc.json")" = "$(inks "$work/all.json")"
finish
