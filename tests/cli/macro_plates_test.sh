#!/usr/bin/env bash
# Separated output of a macro instance: a macro made of an EPSF object that
# uses two custom colours is placed where the object stood, the object
# itself gone; the instance's page gets a plate for each colour, and
# Ghostscript's rendering of every plate shows what the object's own plates
# show (the values the EPSF test reads at the same points).
# usage: macro_plates_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_all_modules

check convert-custom 0 '' -- run convert "$root/modules/postframe/tests/data/custom_colours.eps" "$work/custom.json"
cat >"$work/define.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]},
 {"select": ["/pages/0/layers/0/objects/0"]},
 {"drop": [101, 0]}, {"alert": "Inks"},
 {"close": 300}]
JSON
check define 0 'Enter macro name\.$' -- run --settings "$work/settings" play "$work/custom.json" "$work/define.json" \
  "$work/defined.json"
# The page without the object, its macro kept in the document's set.
check take-object-away 0 '^$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
assert [m["name"] for m in doc["macros"]] == ["Inks"], doc["macros"]
doc["pages"][0]["layers"][0]["objects"] = []
json.dump(doc, open(sys.argv[2], "w"))' "$work/defined.json" "$work/bare.json"
check bare-has-no-custom-plates 0 '^$' -- run render "$work/bare.json" "$work/bare.ps" --separations
check bare-plates 0 '^bare-Black\.ps bare-Cyan\.ps bare-Magenta\.ps bare-Yellow\.ps$' -- \
  bash -c "cd '$work' && echo bare-*.ps"
# The macro placed by a click at the page's corner, where the object was.
cat >"$work/place.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 1}]},
 {"press": [0, 0]}, {"release": [0, 0]}]
JSON
check place 0 '^$' -- run --settings "$work/settings" play "$work/bare.json" "$work/place.json" "$work/inst.json"
check placed-an-instance 0 '^MACO \[0\.0, 0\.0, 300\.0, 360\.0\]$' -- "$python" -c '
import json, sys
(only,) = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(only["owner"], only["bounds"])' "$work/inst.json"
check render-plates 0 '' -- run render "$work/inst.json" "$work/inst.ps" --separations
for plate in "Gold:255 255 0 255 255 255" "Sea:0 128 255 255 127 255" "Black:255 255 255 0 255 0" \
  "Yellow:255 255 255 255 255 255"; do
  check "instance-plate-${plate%%:*}" 0 "^${plate#*:}$" -- "$python" "$here/postscript_pixels.py" grey \
    "$work/inst-${plate%%:*}.ps" 100,30 250,30 100,80 100,180 250,80 250,180
done
check instance-plate-named 0 '^\(Sea\) 4' -- grep -a '^(Sea) 4' "$work/inst-Sea.ps"
finish
