#!/usr/bin/env bash
# Vertical text around and inside other objects and across linked frames,
# every module loaded: a vertical text and a red oval under it in its
# frame's middle; Links > Repel keeps the text's columns clear of the oval
# (those that cross it stand above it, the wider side, and none below);
# Links > Inside Shape lays the columns inside the oval, from its right edge
# leftwards. Links > Slant Margin with the bottom right handle dragged 50
# points up slants the columns' starts a quarter point down for each point
# leftwards from the right edge. Typing at the end of a vertical story whose first frame is
# full flows what its width does not hold into the next frame, left of it.
# The renderings are read with Pillow and numpy against the oval as
# ImageMagick draws it, the documents with json.
# usage: vertical_text_layout_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if [ ! -x /usr/bin/convert ]; then
  skip vertical-text-layout "ImageMagick is not installed"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
checker=$here/vertical_text_layout_check.py
"$python" "$checker" fixture "$root/samples/styled-text.json" "$work"
oval='"/pages/0/layers/0/objects/0"'
text='"/pages/0/layers/0/objects/1"'
# ellipse GROW OUT: the fixture's oval (180 160 300 260), white on black, a
# point a pixel, grown by GROW points on each side.
ellipse() {
  /usr/bin/convert -size 612x792 xc:black -fill white -draw "ellipse 210,240 $((50 + $1)),$((60 + $1)) 0,360" "$2"
}
check smaller-oval 0 '' -- ellipse -1 "$work/smaller.png"
check larger-oval 0 '' -- ellipse 1 "$work/larger.png"

check render-plain 0 '^$' -- run render "$work/beside.json" "$work/plain.png"
check plain-runs-over 0 '^inside [1-9][0-9]+ columns [4-9] above True below True$' -- \
  "$python" "$checker" clear "$work/plain.png" "$work/smaller.png" "$work/beside.json"

echo "[{\"select\": [$text, $oval]}, {\"menu\": [\"Links\", \"Repel\"]}]" >"$work/repel.json"
check play-repel 0 'perform wrap' -- run play "$work/beside.json" "$work/repel.json" "$work/repelled.json"
check render-repelled 0 '^$' -- run render "$work/repelled.json" "$work/repelled.png"
check columns-clear-of-oval 0 '^inside 0 columns [4-9] above True below False$' -- \
  "$python" "$checker" clear "$work/repelled.png" "$work/smaller.png" "$work/repelled.json"

echo "[{\"select\": [$text, $oval]}, {\"menu\": [\"Links\", \"Inside Shape\"]}]" >"$work/inside.json"
check play-inside 0 '' -- run play "$work/few.json" "$work/inside.json" "$work/inside_out.json"
check render-inside 0 '^$' -- run render "$work/inside_out.json" "$work/inside.png"
check columns-inside-oval 0 '^outside 0 columns [4-9] from right True frame 180 160 300 260$' -- \
  "$python" "$checker" inside "$work/inside.png" "$work/larger.png" "$work/inside_out.json"

# The right edge (its handles 2 and 3) dragged up by 50 points.
"$python" "$checker" slant "$root/samples/styled-text.json" "$work/slant.json"
echo '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Links", "Slant Margin"]}, {"press": [372, 372]},
  {"move": [372, 347]}, {"move": [372, 322]}, {"release": [372, 322]}, {"key": "Escape"}]' >"$work/drag.json"
check play-slant 0 'slant the margins' -- run play "$work/slant.json" "$work/drag.json" "$work/slanted.json"
check render-slant 0 '^$' -- run render "$work/slanted.json" "$work/slanted.png"
check columns-slanted 0 '^corner 2 extent 301(.0)? amount 0.25
^columns (1[2-9]|2[0-9]) kept$' -- "$python" "$checker" slanted "$work/slanted.png" "$work/slanted.json"

"$python" "$checker" story "$root/modules/flowwrap/tests/data/story.json" "$work/story.json"
echo '[{"edit": "/pages/0/layers/0/objects/0", "range": [78, 78]}, {"type": " More words."}, {"select": []}]' \
  >"$work/type.json"
check play-typed 0 '^$' -- run play "$work/story.json" "$work/type.json" "$work/typed.json"
check render-typed 0 '^$' -- run render "$work/typed.json" "$work/typed.png"
check story-flows-across 0 "^'The story starts in the first frame.\\\\rA second '
^'paragraph, indented, follows it. More words.'
^''
^inside frames True$" -- "$python" "$checker" frames "$work/typed.png" "$work/typed.json"
finish
