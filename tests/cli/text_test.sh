#!/usr/bin/env bash
# Text frames on the command line: a page with a framed, a wrapped, a
# justified and a turned text and a story of two linked frames is drawn by
# `lumaro render` as the golden picture shows it, and its PDF, rasterised by
# poppler, and its SVG, by librsvg, show the same; the links and shapes survive a save; damaged
# frames are refused with their JSON path and leave nothing behind.
# The page's objects are written by text_page_fixture.py; the golden picture
# is `lumaro render` of them at 72 dpi.
# usage: text_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
golden=$here/data/text-page.golden.png
page=$work/page.json
"$python" "$here/text_page_fixture.py" "$root/samples/styled-text.json" "$page"

# within A B: at most 1 % of the pixels differ by more than 10 %.
within() {
  local differing size
  differing=$(/usr/bin/compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1)
  read -r -a size < <(/usr/bin/identify -format '%w %h' "$1")
  echo "$differing of $((size[0] * size[1])) pixels differ"
  [[ $differing =~ ^[0-9]+$ ]] && [ "$differing" -le $((size[0] * size[1] / 100)) ]
}

use_modules
check render-page 0 '^$' -- run render "$page" "$work/page.png"
check render-matches-golden 0 'pixels differ' -- within "$work/page.png" "$golden"
# The PDF's text is the layout's: poppler's own rasteriser draws it as the
# host does, but that it hints the glyphs (their edges differ over much of
# each word): every word the PDF holds has the host's ink where pdftotext
# places it, and the page outside the words keeps the 1 % limit.
use_modules docpress
check convert-pdf 0 '^$' -- run convert "$page" "$work/page.pdf"
check render-150-dpi 0 '^$' -- run render "$page" "$work/page150.png" --dpi 150
check rasterise-pdf 0 '' -- pdftoppm -r 150 -png -singlefile "$work/page.pdf" "$work/pdf"
check pdf-matches-render 0 'pixels outside them differ' -- "$python" "$here/pdf_words_match.py" "$work/page.pdf" "$work/pdf.png" "$work/page150.png" 150
# So is the SVG's, drawn by librsvg.
use_modules vectorweb
check convert-svg 0 '^$' -- run convert "$page" "$work/page.svg"
check rasterise-svg 0 '' -- rsvg-convert -d 72 -p 72 "$work/page.svg" -o "$work/svg.png"
# The SVG's text is text, set by librsvg in the same fonts with its own
# advances, so a pixel count is no measure (long lines end up to two pixels
# apart): each of the host's words is there, as dark, within 2.5 pixels, no
# ink lies outside them, and the check sees a word left out or moved by 5
# pixels (about half a letter).
check svg-is-text 0 '' -- "$python" -c '
import sys, xml.etree.ElementTree as ET
texts = list(ET.parse(sys.argv[1]).getroot().iter("{http://www.w3.org/2000/svg}text"))
assert len(texts) > 20, len(texts)' "$work/page.svg"
# The text elements keep to the SVG DTD (Debian's copy; the page group's own
# width, height and xlink declaration are older than the text and not yet
# declared there).
check svg-text-valid 0 '^valid$' -- bash -c '
errors=$(xmllint --noout --valid --nonet "$1" 2>&1 | grep "validity error" |
  grep -v "No declaration for attribute \(width\|height\|xmlns:xlink\) of element g")
[ -z "$errors" ] && echo valid || echo "$errors"' _ "$work/page.svg"
# A reader gets the text back: the framed text'"'"'s lines, read by xmllint, are
# its characters (the line breaks the host made are blanks).
check svg-first-line-reads-back 0 '^The quick brown fox$' -- xmllint --xpath 'string(//*[local-name()="text"])' "$work/page.svg"
check svg-text-reads-back 0 '^same$' -- "$python" -c '
import json, sys, xml.etree.ElementTree as ET
doc = json.load(open(sys.argv[2]))
chars = doc["pages"][0]["layers"][0]["objects"][0]["content"]["chars"]
group = next(g for g in ET.parse(sys.argv[1]).getroot().iter("{http://www.w3.org/2000/svg}g")
             if g.find("{http://www.w3.org/2000/svg}text") is not None)
lines = ["".join(t.itertext()) for t in group.iter("{http://www.w3.org/2000/svg}text")]
assert " ".join(lines) == chars.replace("\r", " "), (lines, chars)
print("same")' "$work/page.svg" "$page"
check svg-words-like-render 0 ' 0 faults' -- "$python" "$here/words_like_host.py" "$work/page.png" "$work/svg.png"
sed 's/>lazy </>     </' "$work/page.svg" > "$work/blanked.svg"
"$python" -c '
import re, sys
svg = open(sys.argv[1]).read()
shift = lambda m: "<tspan x=\"%dpx\">brown" % (int(m.group(1)) + 5)
open(sys.argv[2], "w").write(re.sub(r"<tspan x=\"(\d+)px\">brown", shift, svg, count=1))' "$work/page.svg" "$work/shifted.svg"
for changed in blanked shifted; do
  check "svg-$changed-differs" 0 '' -- bash -c '! cmp -s "$1" "$2"' _ "$work/page.svg" "$work/$changed.svg"
  check "rasterise-$changed" 0 '' -- rsvg-convert -d 72 -p 72 "$work/$changed.svg" -o "$work/$changed.png"
  check "words-check-sees-$changed-word" 1 ' [1-9][0-9]* faults' -- "$python" "$here/words_like_host.py" "$work/page.png" "$work/$changed.png"
done
# Tracking moves every exported glyph: with 5 points of it the SVG's text
# says so, and in librsvg's picture each step from one H to the next is 5
# pixels longer than without.
for tracking in 0 5; do
  "$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
layer = f["pages"][0]["layers"][0]
o = layer["objects"][0]
o["content"]["chars"] = "HHHHH"
o["content"]["styles"][0]["kerning"] = float(sys.argv[3])
layer["objects"] = [o]
json.dump(f, open(sys.argv[2], "w"))' "$page" "$work/tracked$tracking.json" $tracking
  check "convert-tracked-$tracking" 0 '^$' -- run convert "$work/tracked$tracking.json" "$work/tracked$tracking.svg"
  check "rasterise-tracked-$tracking" 0 '' -- rsvg-convert -d 72 -p 72 "$work/tracked$tracking.svg" -o "$work/tracked$tracking.png"
done
check svg-text-keeps-tracking 0 '^tracked$' -- "$python" -c '
import re, sys
from PIL import Image
assert "letter-spacing: 5px;" in open(sys.argv[3]).read()
assert "letter-spacing" not in open(sys.argv[1]).read()
steps = []
for name in sys.argv[2], sys.argv[4]:
    img = Image.open(name).convert("L")
    w, h = img.size
    px = img.load()
    inked = [any(px[x, y] < 128 for y in range(h)) for x in range(w)]
    # Each H is one run of inked columns (its bar joins its stems).
    hs = [x for x in range(w) if inked[x] and (x == 0 or not inked[x - 1])]
    assert len(hs) == 5, hs
    steps.append([b - a for a, b in zip(hs, hs[1:])])
plain, tracked = steps
assert all(abs(t - p - 5) <= 1 for p, t in zip(plain, tracked)), steps
print("tracked")' "$work/tracked0.svg" "$work/tracked0.png" "$work/tracked5.svg" "$work/tracked5.png"

# A save keeps the story's links both ways, the bands and the turn.
use_modules
check convert-json 0 '^$' -- run convert "$page" "$work/saved.json"
check links-kept 0 '^kept$' -- "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
by = {o["name"]: o for o in objects}
start, end = by["story start"], by["story end"]
assert start["content"]["shape"]["link"]["next"] == end["id"], start["content"]["shape"]
assert end["content"]["shape"]["link"]["previous"] == start["id"], end["content"]["shape"]
assert len(by["wrapped"]["content"]["shape"]["bands"]) == 9
assert "transform" in by["turned"]
print("kept")' "$work/saved.json"
check saved-draws-the-same 0 '^$' -- run render "$work/saved.json" "$work/saved.png"
check saved-same-pixels 0 '' -- cmp "$work/page.png" "$work/saved.png"

# Damaged frames: one line naming the JSON path, exit 1, nothing written.
damage() {  # damage NAME PYTHON-STATEMENT PATTERN
  local name=$1 statement=$2 pattern=$3
  "$python" -c "
import json, sys
f = json.load(open(sys.argv[1]))
o = f['pages'][0]['layers'][0]['objects']
$statement
json.dump(f, open(sys.argv[2], 'w'))" "$page" "$work/$name.json"
  for out in png json; do
    local verb=convert
    [ $out = png ] && verb=render
    check "refuse-$name-$verb" 1 "^lumaro: .*$name\\.json: $pattern\$" -- run $verb "$work/$name.json" \
      "$work/$name.out.$out"
    check "refuse-$name-$verb-one-line" 0 '^1$' -- bash -c "'$lumaro' --quiet --modules '$modules' $verb \
      '$work/$name.json' '$work/$name.out.$out' 2>&1 | wc -l"
    check "refuse-$name-$verb-left-nothing" 1 '' -- test -e "$work/$name.out.$out"
  done
}
at=/pages/0/layers/0/objects
damage link-cycle 'o[5]["content"]["shape"]["link"]["next"] = 4' "$at/4/content/shape/link/next: linked frames form a cycle"
damage missing-link 'o[4]["content"]["shape"]["link"]["next"] = 77' "$at/4/content/shape/link/next: no object has id 77"
damage too-many-bands 'o[1]["content"]["shape"]["size"] = 60' \
  "$at/1/content/shape/bands: 9 wrap bands do not fit in a block of 60 bytes"
damage long-line-table 'o[0]["content"]["lineSpacing"] = [0] * 500' \
  "$at/0/content/lineSpacing: 500 lines for a text of [0-9]+ characters"

# With every module loaded, as users run it.
use_all_modules
check all-modules-render-page 0 '^$' -- run render "$page" "$work/all-page.png"
check all-modules-render-matches-golden 0 'pixels differ' -- within "$work/all-page.png" "$golden"
finish
