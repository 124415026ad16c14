#!/usr/bin/env bash
# knife: a played drag of the knife tool cuts the shapes it crosses; the page
# outside a band along the drag renders as before, and the pieces are written
# as SVG. Drags that cut nothing fail with the reason and write nothing.
# usage: knife_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Knife.LMT" ] || [ ! -e "$modules/vectorweb.LMT" ]; then
  skip knife "the Knife or vectorweb module is not built"
  exit 0
fi
use_modules Knife vectorweb

# The sample's first page alone, as the host writes it.
/usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][:1]
json.dump(doc, open(sys.argv[2], "w"))' "$sample" "$work/first-raw.json"
check first-page 0 '^$' -- run convert "$work/first-raw.json" "$work/first.json"

# Across the rectangle and the oval of the first row.
track='[40, 118], [150, 124], [300, 116], [450, 122], [560, 120]'
/usr/bin/python3 -c '
import json, sys
points = json.loads("[" + sys.argv[1] + "]")
steps = [{"tool": "KNIF"}, {"press": points[0]}] + [{"move": p} for p in points[1:-1]] + [{"release": points[-1]}]
json.dump(steps, open(sys.argv[2], "w"))' "$track" "$work/cut.json"
check play-cut 0 '^$' -- run play "$work/first.json" "$work/cut.json" "$work/out.json"
count() {
  /usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]))' "$1"
}
check two-shapes-cut 0 '^9$' -- count "$work/out.json"
check render-in 0 '^$' -- run render "$work/first.json" "$work/in.png"
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png"
if [ -x /usr/bin/convert ] && [ -x /usr/bin/compare ]; then
  # The band of 4 points each side of the drag, blacked out in both pictures.
  band=$(/usr/bin/python3 -c '
import json, sys
print("polyline " + " ".join("%g,%g" % tuple(p) for p in json.loads("[" + sys.argv[1] + "]")))' "$track")
  for name in in out; do
    /usr/bin/convert "$work/$name.png" -fill black -stroke black -strokewidth 8 -draw "$band" "$work/$name-band.png"
  done
  outside_band() {
    local total differ
    total=$(/usr/bin/identify -format '%[fx:w*h]' "$work/in-band.png")
    differ=$(/usr/bin/compare -metric AE -fuzz 10% "$work/in-band.png" "$work/out-band.png" null: 2>&1)
    /usr/bin/python3 -c 'import sys; print("same" if float(sys.argv[1]) <= 0.001 * float(sys.argv[2]) else sys.argv[1])' \
      "$differ" "$total"
  }
  check same-outside-band 0 '^same$' -- outside_band
  changed_inside() { /usr/bin/compare -metric AE -fuzz 10% "$work/in.png" "$work/out.png" null: 2>&1; }
  check cut-shows 1 '^[1-9]' -- changed_inside
else
  skip knife-band "ImageMagick is not installed"
fi
check pieces-svg 0 '^$' -- run convert "$work/out.json" "$work/out.svg" --set separatePages=0
if command -v xmllint >/dev/null; then
  check pieces-svg-xml 0 '' -- xmllint --noout "$work/out.svg"
fi

# Nothing to cut: a click, a drag of two points, a drag over empty paper.
# The user is told why: a press without a knife path, or a path that
# crosses nothing the knife cuts; the play fails there and writes nothing.
printf '[{"tool": "KNIF"}, {"press": [100, 120]}, {"release": [100, 120]}]' > "$work/click.json"
printf '[{"tool": "KNIF"}, {"press": [40, 120]}, {"release": [560, 120]}]' > "$work/two.json"
printf '[{"tool": "KNIF"}, {"press": [20, 20]}, {"move": [40, 30]}, {"release": [60, 25]}]' > "$work/empty.json"
no_path='^lumaro: .*: Nothing was cut: drag the Knife across the objects to cut them\.$'
crossed_nothing='^lumaro: .*: Nothing was cut: the Knife path crosses no object that it can cut\.$'
for case in "click $no_path" "two $no_path" "empty $crossed_nothing"; do
  name=${case%% *}
  check "play-$name" 1 "${case#* }" -- run play "$work/first.json" "$work/$name.json" "$work/$name-out.json"
  check "$name-wrote-nothing" 1 '' -- test -e "$work/$name-out.json"
done
printf '[{"tool": "KNIX"}, {"press": [40, 120]}, {"release": [560, 120]}]' > "$work/unknown.json"
check play-unknown-tool 1 "^lumaro: .*no tool 'KNIX' in the toolbox$" -- \
  run play "$work/first.json" "$work/unknown.json" "$work/unknown-out.json"
check unknown-tool-wrote-nothing 1 '' -- test -e "$work/unknown-out.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-cut 0 '^$' -- run play "$work/first.json" "$work/cut.json" "$work/all-out.json"
check all-modules-two-shapes-cut 0 '^9$' -- count "$work/all-out.json"
check all-modules-click-told 1 "$no_path" -- run play "$work/first.json" "$work/click.json" "$work/all-click.json"
check all-modules-empty-told 1 "$crossed_nothing" -- run play "$work/first.json" "$work/empty.json" "$work/all-empty.json"
finish
