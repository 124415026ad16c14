#!/usr/bin/env bash
# Pop-ups of pictures as a user sees them: with every module loaded, the
# Color Manager's CMYK Swatch pane with Y chosen across, and the neon
# palette with a round join, a square cap and a tapered end chosen by their
# entries' names. In the pictures the closing snapshot writes, each pop-up
# shows its chosen entry's bitmap and none of the others', the swatch
# field its four frames where they belong and the neon palette's buttons
# beside its colour wells their bitmaps, all pixel for pixel as the
# module's picture script draws them (item_bitmaps_check.py); the item
# lists name the chosen entries.
# usage: popup_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

# The marker sits on ticks of both scales (Y 40 across, M 60 down), where
# its pointer lines meet the scales' own black.
cat >"$work/script.json" <<'JSON'
[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Palettes", "Color Manager"]},
 {"dialog": [1102, {"arrow": 1565, "choose": "CMYK Swatch"}]}, {"dialog": [1271, "Y"]},
 {"dialog": [1279, "30"]}, {"dialog": [1280, "60"]}, {"dialog": [1281, "40"]}, {"dialog": [1282, "0"]},
 {"menu": ["Palettes", "Lumitube Manager..."]},
 {"dialog": [110, "Round join"]}, {"dialog": [112, "Cap 2"]}, {"dialog": [127, "Taper 2"]}]
JSON
check opened 0 '' -- run --snapshot "$work/shots" play "$sample" "$work/script.json" "$work/out.json"

# shot WINDOW: the closing picture of MODULE-DIALOG.
shot() { ls "$work"/shots/*-"$1"-end.png 2>/dev/null | tail -n 1; }

colors=$root/modules/Colors/tests/data/make_swatch_pictures.py
check swatch-pictures 0 '' -- "$python" "$here/item_bitmaps_check.py" "$(shot Colors-1004)" "$colors" \
  1271:1508 1271:-1506 1271:-1507 1271:-1509 1272:1507 1272:-1506 1272:-1508 1272:-1509 \
  1270:1510@19,2 1270:1511@2,2 1270:1512@19,117 1270:1513@120,16

neon=$root/modules/Neon/tests/data/make_neon_pictures.py
check neon-pictures 0 '' -- "$python" "$here/item_bitmaps_check.py" "$(shot Neon-250)" "$neon" \
  110:119 110:-118 110:-120 112:122 112:-121 112:-123 127:156 127:-154 127:-155 127:-157 165:167 166:168

# The lists name what the pop-ups show: the chosen entry and each entry's bitmap.
chosen() {
  "$python" - "${1%.png}.json" "$2" <<'PY'
import json, sys
items = {i["id"]: i for i in json.load(open(sys.argv[1]))["items"]}
for item in sys.argv[2].split():
    i = items[int(item)]
    print(item, i["entries"][int(i["value"]) - 1], i["pictures"][int(i["value"]) - 1])
PY
}
check swatch-entries 0 $'^1271 Y 1508$\n^1272 M 1507$' -- chosen "$(shot Colors-1004)" "1271 1272"
check neon-entries 0 $'^110 Round join 119$\n^112 Cap 2 122$\n^127 Taper 2 156$' -- \
  chosen "$(shot Neon-250)" "110 112 127"
finish
