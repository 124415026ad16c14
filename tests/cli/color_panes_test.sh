#!/usr/bin/env bash
# color panes: with every module loaded, the Color Manager's panes choose
# the selected rectangle's colour and Apply gives it: red typed into RGB
# Bars, the wheel's right rim, a PANTONE colour found by name at tint 40,
# a TOYO colour found by its number. The written fills are read from the
# JSON by Python, the renderings compared by ImageMagick.
# usage: color_panes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

# play NAME STEPS...: the rectangle selected, the Color Manager opened, the
# steps, then Apply; the document written to $work/NAME.json.
play() {
  local name=$1 steps=$2
  cat >"$work/$name-script.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Palettes", "Color Manager"]},
 $steps, {"dialog": [3]}]
JSON
  check "$name-play" 0 '' -- run play "$sample" "$work/$name-script.json" "$work/$name.json"
}

# The fill of the rectangle: model, tint, spot flag, name.
fill() {
  "$python" - "$1" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
ink = doc["inks"][doc["pages"][0]["layers"][0]["objects"][0]["fill"]]
color = ink["color"]
print(color["model"].strip(), color.get("tint", 65535), "spot" if color.get("flags", 0) & 0x1000 else "plain",
      ink["name"])
PY
}

# inside_is NAME COLOUR: the rendered rectangle's inside, (82, 82) to (242, 162), is all COLOUR.
inside_is() {
  run render "$work/$1.json" "$work/$1.png" >/dev/null 2>&1
  /usr/bin/convert "$work/$1.png" -crop 160x80+82+82 +repage "$work/$1-inside.png" 2>/dev/null
  check "$1-rendered" 0 '^0$' -- \
    bash -c "/usr/bin/compare -metric AE -fuzz 1% '$work/$1-inside.png' -size 160x80 xc:'$2' null: 2>&1; true"
}

play rgb '{"dialog": [1102, {"arrow": 1566, "choose": "RGB Bars"}]},
 {"dialog": [1134, "255"]}, {"dialog": [1135, "0"]}, {"dialog": [1136, "0"]}'
check rgb-fill 0 '^rgb 65535 plain ' -- fill "$work/rgb.json"
inside_is rgb '#ff0000'

play wheel '{"dialog": [1102, {"arrow": 1567, "choose": "HSL Wheel"}]},
 {"dialog": [1220, "50"]}, {"dialog": [1211, {"at": [78, 40]}]}'
check wheel-fill 0 '^rgb ' -- fill "$work/wheel.json"
inside_is wheel '#ff0000'

play pantone '{"dialog": [1102, 1568]}, {"dialog": [1257]}, {"alert": "Orange 021"}, {"dialog": [1258, "40"]}'
check pantone-fill 0 '^pton 26214 spot PANTONE Orange 021 CVC$' -- fill "$work/pantone.json"

play toyo '{"dialog": [1102, {"arrow": 1568, "choose": "TOYO Color Finder"}]}, {"dialog": [1303]}, {"alert": "0105"}'
check toyo-fill 0 '^toyo 65535 spot TOYO 0105pc $' -- fill "$work/toyo.json"

# An entry of the list pressed and let go on the page: the selected
# rectangle takes its colour and name, with no Apply.
cat >"$work/drop-script.json" <<'JSON'
[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Palettes", "Color Manager"]},
 {"dialog": [1102, 1568]}, {"dialog": [1255, {"press": [30, 40]}]}, {"release": [162, 122]}]
JSON
check drop-play 0 '' -- run play "$sample" "$work/drop-script.json" "$work/drop.json"
check drop-fill 0 '^pton 65535 spot PANTONE Orange 021 CVC$' -- fill "$work/drop.json"

# A page past the last is the last page; a name in no entry is the host's alert, not a failure.
play pages '{"dialog": [1102, 1568]}, {"dialog": [1256, "10000"]}, {"dialog": [1257]}, {"alert": "Nowhere 999"}'
# The page field follows the list as it scrolls: PANTONE Coated lays its
# entries 7 to a row (tests/data/make_resources.py of the module), so with
# row 71 shown first the field reads page 11; scrolled back to the top, 1.
page_after() {  # page_after NAME TOP-ROW...: the page field as the palette closed
  local name=$1 steps='{"dialog": [1102, 1568]}' row
  shift
  for row in "$@"; do steps+=", {\"dialog\": [1255, {\"top-row\": $row}]}"; done
  echo "[{\"menu\": [\"Palettes\", \"Color Manager\"]}, $steps]" >"$work/$name-script.json"
  rm -rf "$work/$name-shots"
  run --snapshot "$work/$name-shots" play "$sample" "$work/$name-script.json" "$work/$name.json" >/dev/null 2>&1
  "$python" - "$work/$name-shots" <<'PY'
import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*-end.json")):
    for item in json.load(open(path))["items"]:
        if item["id"] == 1256:
            print(item["text"])
PY
}
check scrolled-page 0 '^11$' -- page_after scrolled 71
check scrolled-back-page 0 '^1$' -- page_after scrolled-back 71 1
finish
