#!/usr/bin/env bash
# A slanted text, every module loaded: its lines start a quarter point
# further along for each point down its frame. Scaled half as wide again,
# its slant keeps the extent of the wider frame (and remembers the one it
# had), the lines stay slanted and reach into the new width; Edit > Undo
# gives the frame and the extent back. The documents are read with json;
# the rendering with Pillow and numpy.
# usage: text_slant_scale_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_slant_check.py
"$python" "$checker" fixture "$root/samples/styled-text.json" "$work/slanted.json"
text='"/pages/0/layers/0/objects/0"'

check render-slanted 0 '^$' -- run render "$work/slanted.json" "$work/slanted.png"
check lines-slanted 0 '^lines ([6-9]|[1-9][0-9]) spread small reach 1[6-9][0-9]$' -- \
  "$python" "$checker" lines "$work/slanted.png" "$work/slanted.json"

echo "[{\"select\": [$text]}, {\"transform\": {\"scale\": [1.5, 1]}}]" >"$work/scale.json"
check play-scale 0 '' -- run play "$work/slanted.json" "$work/scale.json" "$work/scaled.json"
check extent-scaled 0 '^width 300 extent 301.5 before 201$' -- "$python" "$checker" slant "$work/scaled.json"
check render-scaled 0 '^$' -- run render "$work/scaled.json" "$work/scaled.png"
check lines-scaled 0 '^lines [0-9]+ spread small reach 2[4-9][0-9]$' -- \
  "$python" "$checker" lines "$work/scaled.png" "$work/scaled.json"

echo "[{\"select\": [$text]}, {\"transform\": {\"scale\": [1.5, 1]}}, {\"menu\": [\"Edit\", \"Undo\"]}]" \
  >"$work/scale_undo.json"
check play-scale-undo 0 '' -- run play "$work/slanted.json" "$work/scale_undo.json" "$work/unscaled.json"
check extent-back 0 '^width 200 extent 201 before 0$' -- "$python" "$checker" slant "$work/unscaled.json"

finish
