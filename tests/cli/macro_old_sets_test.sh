#!/usr/bin/env bash
# Old .mcr macro sets on the command line: the macro bar's Load Old Macro
# Set... takes the file chosen in the open dialog and the old-document
# module makes each drawing of the set one macro of the document. Python
# reads the saved macros' names and, once placed and unlinked, their objects'
# kinds and frames; ImageMagick finds the placed macros drawn exactly as
# their objects, where they were placed. A Macintosh set loads nothing.
# usage: macro_old_sets_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sets=$root/modules/Macros/tests/data/old_sets
use_all_modules

"$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
for page in doc["pages"]:
    for layer in page["layers"]:
        layer["objects"] = []
json.dump(doc, open(sys.argv[2], "w"))' "$sample" "$work/blank.json"

# Load the set, place its two macros by clicks, then unlink both instances.
steps() {
  "$python" -c '
import json, sys
load = [{"menu": ["Palettes", "Macros..."]}, {"dialog": [410, {"menu": "Load Old Macro Set..."}]}, {"file": sys.argv[1]}]
place = [{"dialog": [101, {"cell": 1}]}, {"press": [300, 200]}, {"release": [300, 200]},
         {"dialog": [101, {"cell": 2}]}, {"press": [100, 400]}, {"release": [100, 400]}]
unlink = [step for n in (0, 1) for step in ({"select": ["/pages/0/layers/0/objects/%d" % n]},
                                            {"dialog": [410, {"menu": "Unlink "}]})]
json.dump(load + (place if sys.argv[2] != "load" else []) + (unlink if sys.argv[2] == "unlink" else []),
          open(sys.argv[3], "w"))' "$@"
}

for version in v104 v105; do
  mcr=$sets/shapes-$version-le.mcr
  steps "$mcr" place "$work/place-$version.json"
  steps "$mcr" unlink "$work/unlink-$version.json"
  check "$version-play-place" 0 '^$' -- \
    run --settings "$work/settings" play "$work/blank.json" "$work/place-$version.json" "$work/placed-$version.json"
  check "$version-play-unlink" 0 '^$' -- \
    run --settings "$work/settings" play "$work/blank.json" "$work/unlink-$version.json" "$work/unlinked-$version.json"
  check "$version-macros" 0 '^read$' -- "$python" -c '
import json, sys
placed, unlinked = (json.load(open(p)) for p in sys.argv[1:3])
assert [m["name"] for m in placed["macros"]] == ["Box", "Pair"], placed.get("macros")
assert [m["pictureFrame"] for m in placed["macros"]] == [[20, 10, 70, 110], [0, 0, 30, 90]]
instances = placed["pages"][0]["layers"][0]["objects"]
assert [(o["kind"], o["owner"], o["name"], o["frame"]) for o in instances] == [
    (52, "MACO", "Box", [200, 300, 250, 400]), (52, "MACO", "Pair", [400, 100, 430, 190])], instances
box, pair = unlinked["pages"][0]["layers"][0]["objects"]
assert (box["kind"], box["frame"]) == (4, [200, 300, 250, 400]), box
assert (pair["kind"], pair["frame"]) == (99, [400, 100, 430, 190]), pair
assert [(m["kind"], m["frame"]) for m in pair["members"]] == [
    (6, [400, 100, 430, 140]), (4, [400, 150, 430, 190])], pair["members"]
print("read")' "$work/placed-$version.json" "$work/unlinked-$version.json"
  check "$version-render-placed" 0 '^$' -- run render "$work/placed-$version.json" "$work/placed-$version.png"
  check "$version-render-unlinked" 0 '^$' -- run render "$work/unlinked-$version.json" "$work/unlinked-$version.png"
  # Ink only around the two places (a pen's pixel beyond the frames), and
  # the instances drawn pixel for pixel as their objects.
  check "$version-ink-where-placed" 0 '^302x232\+99\+199$' -- \
    convert "$work/placed-$version.png" -trim -format '%wx%h%X%Y' info:
  check "$version-box-drawn" 0 '^[1-9][0-9]{2,}$' -- convert "$work/placed-$version.png" -crop 103x53+299+199 +repage \
    -fuzz 2% -fill black +opaque white -negate -format '%[fx:round(mean*w*h)]' info:
  check "$version-same-as-objects" 0 '^0$' -- \
    compare -metric AE "$work/placed-$version.png" "$work/unlinked-$version.png" null:
done

# A Macintosh set is refused with the load error: the play fails at it.
steps "$sets/v105-be.mcr" load "$work/mac.json"
check mac-refused 1 'action 0 \(menu\): Could not load macros' -- \
  run --settings "$work/settings" play "$work/blank.json" "$work/mac.json" "$work/mac-out.json"
check mac-writes-nothing 1 '' -- test -e "$work/mac-out.json"
finish
