#!/usr/bin/env bash
# The pictures of the Type palette's toolbars and of the Find options'
# style buttons as users see them, every module loaded: the snapshots of the
# two palettes show each image of the modules' bitmaps pixel for pixel
# (Pillow against the modules' own picture scripts).
# usage: type_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
doc=$root/modules/fontstyler/tests/data/kerning-doc.json
type_pictures=$root/modules/fontstyler/tests/data/make_type_pictures.py
find_pictures=$root/modules/Find/tests/data/make_find_pictures.py

shot() { ls "$work/shots"/*-"$1".png 2>/dev/null | tail -1; }

cat >"$work/script.json" <<'JSON'
[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Palettes", "Type Palette"]},
 {"menu": ["Palettes", "Find Text..."]}, {"dialog": [1050]}]
JSON
check play 0 '' -- run --snapshot "$work/shots" play "$doc" "$work/script.json" "$work/out.json"
# Every image of the mode, justification, style and colour bars; of the tab
# kinds, the one the kind button shows (Left): the position button, without
# tab stops, is disabled.
check type-toolbars 0 '' -- "$python" "$here/toolbar_pictures_check.py" "$(shot fontstyler-9998-end)" \
  "$type_pictures" 2306:2307:10 2304:2305:13 2300:2301:7 2302:2303:19 2321:2322:11:1,2,3,4
# Every style on both rows.
styles=()
for i in 0 1 2 3 4 5; do styles+=("$((1081 + i)):$((211 + 2 * i))" "$((1087 + i)):$((211 + 2 * i))"); done
check find-style-pictures 0 '' -- "$python" "$here/toolbar_pictures_check.py" "$(shot Find-1003-end)" \
  "$find_pictures" "${styles[@]}"
finish
