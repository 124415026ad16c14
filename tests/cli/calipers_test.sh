#!/usr/bin/env bash
# calipers: a document holding a dimension object, written by an independent
# writer, goes through convert unchanged and renders nothing of it yet; its
# tools take a play script's pointer; damaged records are refused with one
# message.
# usage: calipers_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/calipers.LMT" ]; then
  skip calipers "the calipers module is not built"
  exit 0
fi
use_modules calipers
writer=$root/modules/calipers/tests/data/dimension_record.py
same_plugin() {  # same_plugin A B: the first objects of both files hold the same data
  /usr/bin/python3 -c '
import json, sys
data = [json.load(open(p))["pages"][0]["layers"][0]["objects"][0]["plugin"] for p in sys.argv[1:]]
print("same" if data[0] == data[1] else "differ")' "$1" "$2"
}

/usr/bin/python3 "$writer" doc "$work/doc.json"
count_tools() { run modules | grep -c "tool 'Dm[01][0-9]' in 'DIMN'"; }
check seventeen-tools 0 '^17$' -- count_tools
check convert-dimension 0 '^$' -- run convert "$work/doc.json" "$work/copy.json"
check record-unchanged 0 '^same$' -- same_plugin "$work/doc.json" "$work/copy.json"
check convert-again 0 '^$' -- run convert "$work/copy.json" "$work/copy2.json"
check byte-for-byte 0 '^$' -- cmp "$work/copy.json" "$work/copy2.json"
check render-dimension 0 '^$' -- run render "$work/copy.json" "$work/page.png"
if [ -x /usr/bin/convert ]; then
  check renders-nothing-yet 0 '^1$' -- /usr/bin/convert "$work/page.png" -format '%[fx:minima]' info:
fi

# A play script drives a dimension tool: the drag over the dimension goes to
# the tool (whose linear family makes nothing yet), not to the host's own
# pointer, which would move the object; the document comes out unchanged.
drag='{"press": [60, 40]}, {"move": [80, 50]}, {"release": [100, 60]}'
printf '[{"tool": "Dm01"}, %s]' "$drag" > "$work/tool-drag.json"
printf '[%s]' "$drag" > "$work/host-drag.json"
check play-tool-drag 0 '^$' -- run play "$work/copy.json" "$work/tool-drag.json" "$work/tool-dragged.json"
check play-tool-left-it 0 '' -- cmp "$work/copy.json" "$work/tool-dragged.json"
check play-host-drag 0 '^$' -- run play "$work/copy.json" "$work/host-drag.json" "$work/host-dragged.json"
check play-host-moved-it 1 '' -- cmp -s "$work/copy.json" "$work/host-dragged.json"
printf '[{"tool": "Dm01"}, {"release": [60, 40]}]' > "$work/tool-release.json"
check play-tool-release-first 1 'the pointer is not down' -- \
  run play "$work/copy.json" "$work/tool-release.json" "$work/released.json"

/usr/bin/python3 "$writer" doc "$work/big.json" --big
check big-endian-loads 0 '^$' -- run convert "$work/big.json" "$work/big-copy.json"
check big-endian-swapped 0 '^same$' -- same_plugin "$work/doc.json" "$work/big-copy.json"
for damage in "--size 419" "--size 421" "--kind 0" "--kind 18" "--big --kind 1792" "--patch 62=8" \
  "--patch 67=5" "--big --patch 107=0" "--patch 129=64"; do
  # shellcheck disable=SC2086
  /usr/bin/python3 "$writer" doc "$work/bad.json" $damage
  check "refused ${damage// /}" 1 "plugin: the owner 'DIMN' refused its data|could not read" -- \
    run convert "$work/bad.json" "$work/bad-copy.json"
  [ -e "$work/bad-copy.json" ] && fail "nothing-written ${damage// /}" "a copy was left"
done

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/doc.json" "$work/all.json"
check all-modules-record-unchanged 0 '^same$' -- same_plugin "$work/doc.json" "$work/all.json"

# The angular tool: a right angle on a square's corner, its SVG read with an
# independent path reader: the arc ends and arrowhead tips lie on the rays.
data=$root/modules/calipers/tests/data
check play-angle 0 '^$' -- run play "$data/square.json" "$data/angle.json" "$work/angle.json"
check angle-svg 0 '^$' -- run convert "$work/angle.json" "$work/angle.svg"
check angle-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/angle.svg"
check angle-svg-renders 0 '' -- /usr/bin/rsvg-convert -d 72 -p 72 -o "$work/angle-svg.png" "$work/angle.svg"
check angle-on-rays 0 '^ok$' -- /usr/bin/python3 "$data/angular_svg_check.py" "$work/angle.svg" 99.5 99.5 0 90 41.7193
check angle-render 0 '^$' -- run render "$work/angle.json" "$work/angle.png"

# The centre mark on a circle: the mouse to the right turns it square to the
# page; its cross and centre lines read from the SVG.
/usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
shape = doc["pages"][0]["layers"][0]["objects"][0]
shape["kind"], shape["name"] = 6, "circle"
json.dump(doc, open(sys.argv[2], "w"))' "$data/square.json" "$work/circle.json"
check play-center-mark 0 '^$' -- run play "$work/circle.json" "$data/center-mark.json" "$work/mark.json"
check mark-svg 0 '^$' -- run convert "$work/mark.json" "$work/mark.svg"
check mark-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/mark.svg"
check mark-svg-renders 0 '' -- /usr/bin/rsvg-convert -d 72 -p 72 -o "$work/mark-svg.png" "$work/mark.svg"
check mark-on-centre 0 '^ok$' -- /usr/bin/python3 "$data/center_mark_svg_check.py" "$work/mark.svg" 150 150 50 18 4.5
check mark-render 0 '^$' -- run render "$work/mark.json" "$work/mark.png"

# The radius and diameter tools on the circle: their SVG read with an
# independent path reader puts the arrowhead tips on the circle.
check play-radial 0 '^$' -- run play "$work/circle.json" "$data/radial.json" "$work/radial.json"
check radial-svg 0 '^$' -- run convert "$work/radial.json" "$work/radial.svg"
check radial-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/radial.svg"
check radial-svg-renders 0 '' -- /usr/bin/rsvg-convert -d 72 -p 72 -o "$work/radial-svg.png" "$work/radial.svg"
check radial-on-circle 0 '^ok$' -- /usr/bin/python3 "$data/radial_svg_check.py" "$work/radial.svg" 150 150 50 \
  344.7449 150.9454 330.9454
check radial-render 0 '^$' -- run render "$work/radial.json" "$work/radial.png"

# The area and perimeter tools on the square, in a document whose ruler step
# of 72 points is 1 "in.": two plain text labels of one decimal (10000 / 72²
# and 400 / 72), 128 x 64 at the presses, shown by render and convert.
/usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
doc["settings"] = {"rulerUnitLength": 72, "rulerSubdivisions": 1, "unitName": "inch", "unitText": "in."}
json.dump(doc, open(sys.argv[2], "w"))' "$data/square.json" "$work/square-in.json"
check play-area 0 '^$' -- run play "$work/square-in.json" "$data/area.json" "$work/area.json"
labels() {
  /usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
for o in doc["pages"][0]["layers"][0]["objects"]:
    if o.get("kind") == 2:
        print(repr(o["content"]["chars"]), o["frame"])' "$1"
}
check area-labels 0 "^'Area = 1.9 sq. in.' \\[150.0, 150.0, 214.0, 278.0\\]
'Perimeter = 5.6 in. ' \\[120.0, 120.0, 184.0, 248.0\\]$" -- labels "$work/area.json"
check area-svg 0 '^$' -- run convert "$work/area.json" "$work/area.svg"
check area-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/area.svg"
check area-render 0 '^$' -- run render "$work/area.json" "$work/area.png"

# The area and perimeter tools on the sample's 180 x 100 rectangle, whose
# file sets no ruler: measured in the document's points.
for measure in "Dm16 Area = 18000\\.0 sq\\. pt\\." "Dm17 Perimeter = 560\\.0 pt\\. "; do
  tool=${measure%% *}
  printf '[{"tool": "%s"}, {"press": [160, 100]}, {"release": [160, 100]}]' "$tool" >"$work/$tool.json"
  check "sample-$tool-plays" 0 '^$' -- run play "$sample" "$work/$tool.json" "$work/$tool-out.json"
  check "sample-$tool-label" 0 "^'${measure#* }' \\[100.0, 160.0, 164.0, 288.0\\]$" -- labels "$work/$tool-out.json"
done

# Two linear dimensions recorded, saved with --record and replayed on a copy
# of the square: the same dimensions, the same document.
check play-record 0 '^$' -- run play "$data/square.json" "$data/linear-record.json" "$work/recorded.json" \
  --record "$work/steps.json"
steps_of() {
  /usr/bin/python3 -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    d = step.get("descriptor", [])
    print(step["owner"], step["action"], len(d), d[0]["key"], d[0]["type"], d[1]["type"], d[2]["type"])' "$1"
}
check recorded-two-steps 0 "^DIMN 26311 72 25116 long frct enum
DIMN 26311 72 25116 long frct enum$" -- steps_of "$work/steps.json"
printf '[{"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check play-replay 0 '^$' -- run play "$data/square.json" "$work/replay.json" "$work/replayed.json"
check replay-same-document 0 '' -- same_drawing "$work/recorded.json" "$work/replayed.json"
dimension_count() {
  /usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
print(sum(1 for p in doc["pages"] for l in p["layers"] for o in l.get("objects", []) if "plugin" in o))' "$1"
}
check replay-two-dimensions 0 '^2$' -- dimension_count "$work/replayed.json"
finish
