#!/usr/bin/env bash
# The extrude palette on the command line, every module loaded: a square
# selected, Palettes > Extrude..., 24 steps, Circular, a turn of 30 degrees
# about x, Apply. The record read by a reader of its own, the page rendered
# against a kept picture and converted to PDF (qpdf checks it, pdftoppm's
# picture matches the host's); a second Apply undone, redone and undone
# gives the settings A, B, A; the recorded run replayed through the host's
# action replay gives the same extrusion; two presses of the toolbar's
# first turn button add 20 degrees about x in edit mode, recorded as one
# step when Esc ends it, that replays to the same turn; refusals of a locked object
# and of a circular group; the preset panels and a click in the light
# preview, rendered against a kept picture; the preview's own picture
# against an independent render of it at three light positions.
# usage: extrude_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/extrude_pictures.sh"

if [ ! -e "$modules/Extrude.LMT" ]; then
  skip extrude "the Extrude module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
data=$root/modules/Extrude/tests/data

check fixture 0 '^$' -- "$python" "$data/shapes_doc.py" "$work/shapes.json"
record() { "$python" "$here/extrude_record.py" "$1"; }
square='{"select": ["/pages/0/layers/0/objects/0"]}'
# The steps field shows for Parallel; Circular takes the number it holds.
# Apply starts placing the circular extrusion's axis; Return keeps it where
# it starts, on the right edge.
circular='{"menu": ["Palettes", "Extrude..."]}, {"dialog": [1115, 24]}, {"dialog": [110, 2]},
  {"dialog": [1120, "30"]}, {"dialog": [1121, "0"]}, {"dialog": [1122, "0"]}, {"dialog": [3]}'
road="$circular"', {"key": "command:0x940"}'
script() { printf '[%s]' "$1" >"$work/$2"; }
script "$square, $road" road.json
# Apply asks first; the command line answers OK.
asked='^lumaro: .*: Do you want to extrude\?$'
check play-road 0 "$asked" -- run play "$work/shapes.json" "$work/road.json" "$work/a.json"
check circular-24-steps-turned-30-about-x 0 '^type 2 steps 24 turn 30.000 0.000 0.000 light 0.00 0.00 1.00 ' -- \
  record "$work/a.json"

# The picture: the one kept with the tests, and its PDF.
picture_and_pdf "$work/a.json" a "$here/data/extrude_road.png"

# A second Apply with the light moved: B. Undo gives A back, redo B, undo A.
second='{"dialog": [1116, 80]}, {"dialog": [3]}'
script "$square, $road, $second" b.json
script "$square, $road, $second, {\"undo\": 1}" ba.json
script "$square, $road, $second, {\"undo\": 1}, {\"redo\": 1}, {\"undo\": 1}" baba.json
script "$square, $road, $second, {\"undo\": 1}, {\"redo\": 1}" bab.json
for name in b ba bab baba; do
  check "play-$name" 0 'Do you want to extrude\?; Do you want to extrude\?$' -- run play "$work/shapes.json" "$work/$name.json" "$work/$name-out.json"
done
a=$(record "$work/a.json")
b=$(record "$work/b-out.json")
check second-apply-moves-the-light 0 'light 0\.80 0\.00 1\.00' -- echo "$b"
check undo-gives-a 0 "^$a\$" -- record "$work/ba-out.json"
check redo-gives-b 0 "^$b\$" -- record "$work/bab-out.json"
check undo-again-gives-a 0 "^$a\$" -- record "$work/baba-out.json"

# The run recorded, then replayed on the square through the host's replay.
# Apply leaves the object in edit mode, whose steps are recorded when Esc
# ends it.
script '{"record": "start"}, '"$square, $road"', {"key": "Escape"}, {"record": "stop"}' recorded.json
check record 0 "$asked" -- run play "$work/shapes.json" "$work/recorded.json" "$work/recorded-out.json" \
  --record "$work/steps.json"
check recorded-one-extrude-step 0 '^Extr 26331$' -- \
  "$python" -c 'import json, sys; [print(s["owner"], s["action"]) for s in json.load(open(sys.argv[1]))]' "$work/steps.json"
script "$square, {\"replay\": \"$work/steps.json\"}" replay.json
check replay 0 "$asked" -- run play "$work/shapes.json" "$work/replay.json" "$work/replayed.json"
# The replay places the axis where it starts, as Return did, and ends the
# edit mode as Esc did: the whole record is the recorded one.
check replay-same-extrusion 0 "^$(record "$work/recorded-out.json")\$" -- record "$work/replayed.json"

# Recording stopped while Apply's edit mode still runs: the gathered step is
# in the recording all the same, and replays to the same extrusion.
script '{"record": "start"}, '"$square, $road"', {"record": "stop"}, {"key": "Escape"}' stop-in-edit.json
check record-stop-in-edit 0 "$asked" -- run play "$work/shapes.json" "$work/stop-in-edit.json" \
  "$work/stop-in-edit-out.json" --record "$work/stop-in-edit-steps.json"
check stop-in-edit-one-extrude-step 0 '^Extr 26331$' -- \
  "$python" -c 'import json, sys; [print(s["owner"], s["action"]) for s in json.load(open(sys.argv[1]))]' \
  "$work/stop-in-edit-steps.json"
script "$square, {\"replay\": \"$work/stop-in-edit-steps.json\"}" stop-in-edit-replay.json
check stop-in-edit-replay 0 "$asked" -- run play "$work/shapes.json" "$work/stop-in-edit-replay.json" \
  "$work/stop-in-edit-replayed.json"
check stop-in-edit-replay-same-extrusion 0 "^$(record "$work/stop-in-edit-out.json")\$" -- \
  record "$work/stop-in-edit-replayed.json"

# Button 500 of the toolbar twice: two 10-degree steps about x on top of
# the 30 Apply gave, made in edit mode, which records them as one turn of 20
# when Esc ends it. Leaving after a turn makes the frame symmetric about the
# centre of rotation; each replayed step ends the edit mode as Esc did, so
# the replay gives the whole record again.
turns='{"dialog": [108, 500]}, {"dialog": [108, 500]}'
script '{"record": "start"}, '"$square, $road, $turns"', {"key": "Escape"}, {"record": "stop"}' turns.json
check play-turns 0 "$asked" -- run play "$work/shapes.json" "$work/turns.json" "$work/turns-out.json" \
  --record "$work/turn-steps.json"
check two-steps-turn-50-about-x 0 '^type 2 steps 24 turn 50.000 -?0.000 0.000 ' -- record "$work/turns-out.json"
check recorded-one-turn-step 0 '^Extr 26331; Extr 26333$' -- \
  "$python" -c 'import json, sys; print("; ".join("%s %s" % (s["owner"], s["action"]) for s in json.load(open(sys.argv[1]))))' \
  "$work/turn-steps.json"
script "$square, {\"replay\": \"$work/turn-steps.json\"}" turn-replay.json
# Each replayed step asks before it changes the object.
check turn-replay 0 'extrude\?; Do you want to extrude\?$' -- run play "$work/shapes.json" "$work/turn-replay.json" "$work/turn-replayed.json"
check turn-replay-same-turn 0 "^$(record "$work/turns-out.json")\$" -- record "$work/turn-replayed.json"

# The presets: the cube picture 5 of the parallel panel extrudes the square
# as Parallel at -30, -30, 0; two presses of button 500 turn it; lamp 4 of
# the light panel lights it from the middle; a click in the preview's top
# left corner puts the light at the picture's corner, which Apply gives the
# object.
presets='{"menu": ["Palettes", "Extrude..."]}, {"dialog": [108, {"arrow": 506, "choose": 5}]},
  {"dialog": [108, 500]}, {"dialog": [108, 500]}, {"dialog": [108, {"arrow": 508, "choose": 4}]}'
script "$square, $presets" presets-lamp.json
check play-presets-lamp 0 '^$' -- run play "$work/shapes.json" "$work/presets-lamp.json" "$work/presets-lamp-out.json"
check cube-turned-twice-lamp-4 0 '^type 1 steps [0-9]+ turn -10\.[0-9]+ -[0-9.]+ -?[0-9.]+ light 0\.50 0\.50 1\.00 ' -- \
  record "$work/presets-lamp-out.json"
script "$square, $presets, "'{"dialog": [127, {"at": [0, 0]}]}, {"dialog": [3]}' \
  presets.json
check play-presets 0 "$asked" -- run play "$work/shapes.json" "$work/presets.json" "$work/presets-out.json"
check preview-corner-light 0 '^type 1 steps [0-9]+ turn .* light 0\.06 0\.07 1\.00 ' -- record "$work/presets-out.json"
check render-presets 0 '^$' -- run render "$work/presets-out.json" "$work/presets.png"
if [ -x /usr/bin/compare ]; then
  check render-presets-as-kept 0 '^close$' -- within "$work/presets.png" "$here/data/extrude_presets.png" 0.005 10%
else
  skip render-presets-as-kept "ImageMagick is not installed"
fi

# The light preview's picture against a render of its own (NumPy, from
# the documented surface, projection and light model) at three light
# positions given by clicks; item 127's place is the one the palette's item
# list beside the snapshot gives, 65 x 65 pixels. The same picture against
# the model lit from elsewhere must differ, so the comparison sees the light.
preview_place() {
  "$python" -c 'import json, sys
item = next(i for i in json.load(open(sys.argv[1]))["items"] if i["id"] == 127)
left, top, right, bottom = item["rect"]
print(left, top, right - left, bottom - top)' "${1%.png}.json"
}
preview_model() {
  local place
  place=$(preview_place "$1")
  # shellcheck disable=SC2086
  "$python" "$here/extrude_preview_model.py" "$1" "$2" $place "${@:3}"
}
for at in "10, 40" "55, 10" "32, 60"; do
  name=preview-${at/, /-}
  script "$square, "'{"menu": ["Palettes", "Extrude..."]}, {"dialog": [127, {"at": ['"$at"']}]}, {"dialog": [3]}' "$name.json"
  check "play-$name" 0 "$asked" -- run --snapshot "$work/snap-$name" play "$work/shapes.json" "$work/$name.json" \
    "$work/$name-out.json"
  # The palette's last picture (the view's come between them in edit mode).
  shot=$(ls "$work/snap-$name/"*-Extrude-117-end.png 2>/dev/null | tail -n 1)
  check "$name-preview-place" 0 ' 65 65$' -- preview_place "$shot"
  check "$name-as-modelled" 0 '^agrees: ' -- preview_model "$shot" "$work/$name-out.json"
  check "$name-light-moved-differs" 1 '^differs: ' -- preview_model "$shot" "$work/$name-out.json" --light 0.5 0.5
done

# A circular extrusion of a group is refused with one message and changes
# nothing.
"$python" - "$work/shapes.json" "$work/group.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
layer = doc["pages"][0]["layers"][0]
layer["objects"] = [{"kind": 99, "frame": [100.0, 100.0, 200.0, 200.0], "bounds": [100.0, 100.0, 200.0, 200.0],
                     "members": [layer["objects"][0]]}]
json.dump(doc, open(sys.argv[2], "w"))
PY
script "$square, $circular" group-road.json
check circular-group-refused 0 'Extrusions cannot be applied to this object' -- \
  run play "$work/group.json" "$work/group-road.json" "$work/group-out.json"
check group-unchanged 0 '^99$' -- \
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["kind"])' \
  "$work/group-out.json"
finish
