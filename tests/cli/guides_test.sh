#!/usr/bin/env bash
# The Guides road on the command line: Grids... by its F9 key sets an 18 by
# 18 grid that snaps along X; a double click on the page's ruler guide opens
# the Guide dialog, which turns it into a vertical guide 100 points across.
# The document file keeps both; the PDF export, checked by qpdf and drawn by
# pdftoppm, prints no guide.
# usage: guides_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
if [ ! -e "$modules/Guides.LMT" ]; then
  skip guides "the Guides module is not built"
  finish
  exit 0
fi
use_modules Guides
python=/usr/bin/python3
script() { printf '[%s]' "$1" >"$work/$2"; }
store() { "$python" "$here/guides_read.py" "$1"; }

check modules-lists-guides 0 "^'guid' +Guides .*running$" -- run modules
check fixture 0 '' -- "$python" "$here/guides_fixture.py" "$work"
pages=$work/pages.json

grids='{"key": "F9"}, {"dialog": [19103, "18"]}, {"dialog": [19104, "18"]}, {"dialog": [19101, true]}, {"dialog": [1]}'
guide='{"double-click": [270, 300]}, {"dialog": [19200, 2]}, {"dialog": [19201, "100"]}, {"dialog": [1]}'
script "$grids, $guide" guides.json
check road 0 '^$' -- run play "$pages" "$work/guides.json" "$work/out.json"
check road-store 0 '' -- test "$(store "$work/out.json")" = 'grid 18 18 1 1 1 0 1 0
guide 2 100'

# The picture shows the guide, a hairline 100 points across in the guide
# colour over the two pixels it straddles (ImageMagick reads them), nothing
# beside it, the rectangle as it was; and it is the golden picture.
pixel() { /usr/bin/convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
check render 0 '' -- run render "$work/out.json" "$work/p1.png" --dpi 72
check render-guide-line 0 '' -- test "$(pixel "$work/p1.png" 99 50) $(pixel "$work/p1.png" 100 50)" = 'srgb(127,205,255) srgb(127,205,255)'
check render-beside-guide 0 '' -- test "$(pixel "$work/p1.png" 103 50)" = 'srgb(255,255,255)'
check render-box-kept 0 '' -- test "$(pixel "$work/p1.png" 200 150)" = 'srgb(0,0,0)'
check render-golden 0 '' -- test "$(/usr/bin/compare -metric AE "$work/p1.png" "$here/data/guides-p1.png" null: 2>&1)" = 0

# A shown grid is a dot at every crossing of its lines, none between them.
check render-grid 0 '' -- run render "$work/grid-shown.json" "$work/grid.png" --dpi 72
check render-grid-dot 0 '' -- test "$(pixel "$work/grid.png" 36 36)" != 'srgb(255,255,255)'
check render-grid-between 0 '' -- test "$(pixel "$work/grid.png" 54 54)" = 'srgb(255,255,255)'

# Each dialog is one undo step.
script "$grids, $guide, {\"undo\": 1}" undo-guide.json
check undo-guide 0 '^$' -- run play "$pages" "$work/undo-guide.json" "$work/undo-out.json"
check undo-guide-store 0 '' -- test "$(store "$work/undo-out.json")" = 'grid 18 18 1 1 1 0 1 0
guide 1 300'

# Beyond the field's limit the position stops at 30000.
script '{"double-click": [10, 300]}, {"dialog": [19201, "40000"]}, {"dialog": [1]}' far.json
check far-guide 0 '^$' -- run play "$pages" "$work/far.json" "$work/far-out.json"
check far-guide-store 0 '' -- test "$(store "$work/far-out.json")" = 'guide 1 30000'

# A double click away from every guide opens nothing.
script '{"double-click": [10, 10]}' nowhere.json
check nowhere 1 'nothing takes a double click there' -- run play "$pages" "$work/nowhere.json" "$work/nowhere-out.json"

# Column Guides... on a page without sections makes one over the page,
# three columns with 18-point gutters; the picture shows each column's two
# edges in the guide colour, nothing between them.
columns='{"menu": ["Grids", "Column Guides..."]}, {"dialog": [19407, "3"]}, {"dialog": [1]}'
script "$columns" columns.json
check columns 0 '^$' -- run play "$pages" "$work/columns.json" "$work/columns-out.json"
check columns-store 0 '' -- test "$(store "$work/columns-out.json" | grep section)" = 'section Section_1 0 0 720 540 0-168 186-354 372-540'
check render-columns 0 '' -- run render "$work/columns-out.json" "$work/columns.png" --dpi 72
check render-column-edges 0 '' -- test "$(pixel "$work/columns.png" 167 400) $(pixel "$work/columns.png" 185 400) $(pixel "$work/columns.png" 371 400)" = 'srgb(127,205,255) srgb(127,205,255) srgb(127,205,255)'
check render-inside-column 0 '' -- test "$(pixel "$work/columns.png" 177 400) $(pixel "$work/columns.png" 260 400)" = 'srgb(255,255,255) srgb(255,255,255)'
check render-columns-golden 0 '' -- test "$(/usr/bin/compare -metric AE "$work/columns.png" "$here/data/guides-columns.png" null: 2>&1)" = 0
script "$columns, {\"undo\": 1}" undo-columns.json
check undo-columns 0 '^$' -- run play "$pages" "$work/undo-columns.json" "$work/undo-columns-out.json"
check undo-columns-store 0 '' -- test -z "$(store "$work/undo-columns-out.json" | grep section)"

# The section tool draws a section 540 points wide (its dialog taken as it
# opens); a double click on it gives it three columns on all pages; a drag
# of the first column's right edge narrows that column, a drag inside moves
# the section 100 points down. Each is one undo step; the picture shows the
# moved edge and the columns starting at the section's new top.
tool='{"tool": "gsec"}, {"press": [0, 36]}, {"move": [270, 200]}, {"release": [540, 396]}, {"dialog": [1]}'
tool="$tool"', {"double-click": [270, 200]}, {"dialog": [19407, "3"]}, {"dialog": [19446, 2]}, {"dialog": [1]}'
edge='{"press": [168, 200]}, {"move": [160, 200]}, {"release": [150, 200]}'
move='{"press": [270, 300]}, {"move": [270, 350]}, {"release": [270, 400]}'
script "$tool" tool.json
check section-tool 0 '^$' -- run play "$pages" "$work/tool.json" "$work/tool-out.json"
check section-tool-store 0 '' -- test "$(store "$work/tool-out.json" | grep section)" = 'section Section_1 36 0 396 540 0-168 186-354 372-540'
script "$tool, $edge, $move" tool-drags.json
check section-drags 0 '^$' -- run play "$pages" "$work/tool-drags.json" "$work/drags-out.json"
check section-drags-store 0 '' -- test "$(store "$work/drags-out.json" | grep section)" = 'section Section_1 136 0 496 540 0-150 186-354 372-540'
check render-drags 0 '' -- run render "$work/drags-out.json" "$work/drags.png" --dpi 72
check render-moved-edge 0 '' -- test "$(pixel "$work/drags.png" 149 350) $(pixel "$work/drags.png" 167 350)" = 'srgb(127,205,255) srgb(255,255,255)'
check render-section-moved 0 '' -- test "$(pixel "$work/drags.png" 371 136) $(pixel "$work/drags.png" 371 135)" = 'srgb(127,205,255) srgb(255,255,255)'
script "$tool, $edge, $move, {\"undo\": 1}" tool-undo.json
check section-drag-undo 0 '^$' -- run play "$pages" "$work/tool-undo.json" "$work/tool-undo-out.json"
check section-drag-undo-store 0 '' -- test "$(store "$work/tool-undo-out.json" | grep section)" = 'section Section_1 36 0 396 540 0-150 186-354 372-540'
# A click without a drag makes no section.
script '{"tool": "gsec"}, {"press": [100, 100]}, {"release": [100, 100]}' click.json
check section-click 0 '^$' -- run play "$pages" "$work/click.json" "$work/click-out.json"
check section-click-store 0 '' -- test -z "$(store "$work/click-out.json" | grep section)"

# The Column Guides dialog's preview is the page picture with the columns'
# inner edges: none for the new section's one column, then, reopened on its
# three columns, the two edges of each gutter (ImageMagick reads the snapshots).
script "$tool"', {"double-click": [270, 200]}, {"dialog": [2]}' preview.json
check preview 0 '^$' -- run --snapshot "$work/snap" play "$pages" "$work/preview.json" "$work/preview-out.json"
shot() { pixel "$work/snap/$1-Guides-19002.png" "$2" 50; }
check preview-one-column 0 '' -- test "$(shot 01 325) $(shot 01 336)" = 'srgb(255,255,255) srgb(255,255,255)'
check preview-three-columns 0 '' -- test "$(shot 03 325) $(shot 03 326) $(shot 03 327) $(shot 03 336) $(shot 03 346) $(shot 03 348)" = 'srgb(0,0,0) srgb(255,255,255) srgb(0,0,0) srgb(255,255,255) srgb(0,0,0) srgb(0,0,0)'

# The preset and Text Flow pictures, read from the same snapshots: a face
# that is on stands on dark gray, one that is off on white; the three-column
# face shows its bars with a gap between them.
face() { pixel "$work/snap/$1-Guides-19002.png" "$2" "$3"; }
on='srgb(64,64,64)' off='srgb(255,255,255)'
for probe in "01 11 57 one-column-on $on" "01 81 57 three-columns-off $off" "03 11 57 one-column-off $off" \
  "03 81 57 three-columns-on $on" "03 88 71 three-columns-bar srgb(0,0,0)" "03 92 71 three-columns-gap $off" \
  "01 116 145 left-to-right-on $on" "01 201 145 right-to-left-off $off"; do
  set -- $probe
  check "picture-$4" 0 '' -- test "$(face "$1" "$2" "$3")" = "$5"
done
# The pointer presses the three-column picture: let go over it, the section
# gets three columns; let go beside it, nothing changes.
open='{"menu": ["Grids", "Column Guides..."]}'
press='{"dialog": [19402, {"press": [5, 5]}]}'
for release in "over 5 0-168_186-354_372-540" "away 50 0-540"; do
  set -- $release
  script "$open, $press, {\"dialog\": [19402, {\"release\": [$2, 5]}]}, {\"dialog\": [1]}" "pointer-$1.json"
  check "picture-pointer-$1" 0 '^$' -- run play "$pages" "$work/pointer-$1.json" "$work/pointer-$1-out.json"
  check "picture-pointer-$1-store" 0 '' -- test "$(store "$work/pointer-$1-out.json" | grep section)" = "section Section_1 0 0 720 540 ${3//_/ }"
done

# Guides are not printed: the PDF of the page is the PDF of the page without them.
if [ -e "$all_modules/docpress.LMT" ] && command -v qpdf >/dev/null && command -v pdftoppm >/dev/null; then
  use_all_modules
  check all-modules-road 0 '^$' -- run play "$pages" "$work/guides.json" "$work/all-out.json"
  check all-modules-section-tool 0 '^$' -- run play "$pages" "$work/tool-drags.json" "$work/all-drags-out.json"
  check all-modules-section-store 0 '' -- test "$(store "$work/all-drags-out.json" | grep section)" = "$(store "$work/drags-out.json" | grep section)"
  check pdf 0 '' -- run convert "$work/all-out.json" "$work/out.pdf"
  check pdf-qpdf 0 '' -- qpdf --check "$work/out.pdf"
  check pdf-of-input 0 '' -- run convert "$pages" "$work/in.pdf"
  check pdf-pages 0 '' -- pdftoppm -r 36 -png "$work/out.pdf" "$work/out"
  check pdf-pages-input 0 '' -- pdftoppm -r 36 -png "$work/in.pdf" "$work/in"
  check pdf-no-guide-lines 0 '' -- cmp "$work/out-1.png" "$work/in-1.png"
else
  skip guides-pdf "docpress, qpdf or pdftoppm is missing"
fi
finish
