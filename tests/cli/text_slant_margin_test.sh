#!/usr/bin/env bash
# Links > Wrap > Slant Margin, every module loaded: the text's bottom right
# handle dragged 75 points right slants its 300-point frame by a quarter
# point a point down, the top edge kept; Escape ends the handle editing.
# The saved slant is read with json, the rendering with Pillow and numpy
# (every line starts a quarter of its depth further along). Edit > Undo
# takes the slant off again, and a recorded Slant Margin step replays.
# usage: text_slant_margin_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_slant_check.py
"$python" "$checker" fixture "$root/samples/styled-text.json" "$work/slanted.json"
# The same text without its slant.
"$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
del d["pages"][0]["layers"][0]["objects"][0]["content"]["shape"]
json.dump(d, open(sys.argv[2], "w"))' "$work/slanted.json" "$work/plain.json"
text='"/pages/0/layers/0/objects/0"'
# shape DOC: the saved slant of the text, or none.
shape() {
  "$python" -c '
import json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
s = o["content"].get("shape")
f = o["frame"]
print("none width %g" % (f[3] - f[1]) if s is None else
      "kind %d owner %s corner %d extent %g amount %g width %g" % (s["kind"], s["owner"], s.get("slantCorner", 0),
      s["firstRow"], s["endRow"], f[3] - f[1]))' "$1"
}

slant='{"menu": ["Links", "Slant Margin"]}, {"press": [372, 372]}, {"move": [410, 372]}, {"move": [447, 372]},
 {"release": [447, 372]}, {"key": "Escape"}'
echo "[{\"select\": [$text]}, $slant]" >"$work/slant.json"
check play-slant 0 'slant the margins' -- run play "$work/plain.json" "$work/slant.json" "$work/out.json"
check slant-saved 0 '^kind 16 owner TexU corner 2 extent 201 amount 0.25 width 200$' -- shape "$work/out.json"
check render-slant 0 '^$' -- run render "$work/out.json" "$work/out.png"
check lines-slanted 0 '^lines ([6-9]|[1-9][0-9]) spread small reach 1[6-9][0-9]$' -- \
  "$python" "$checker" lines "$work/out.png" "$work/out.json"

echo "[{\"select\": [$text]}, $slant, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undo.json"
check play-undo 0 'slant the margins' -- run play "$work/plain.json" "$work/undo.json" "$work/undone.json"
check undo-takes-slant 0 '^none width 200$' -- shape "$work/undone.json"

# A slanted text: the command starts from its plain frame, and the same
# drag gives the same slant, not a wider frame.
check play-again 0 'slant the margins' -- run play "$work/out.json" "$work/slant.json" "$work/again.json"
check slant-again 0 '^kind 16 owner TexU corner 2 extent 201 amount 0.25 width 200$' -- shape "$work/again.json"

# Recorded, the step replays on another run's text: the handles are shown
# again (the drag itself is the user's).
echo "[{\"select\": [$text]}, {\"record\": \"start\"}, $slant, {\"record\": \"stop\"}]" >"$work/record.json"
check play-record 0 'slant the margins' -- \
  run play "$work/plain.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check step-recorded 0 '^TexU 26428$' -- "$python" -c '
import json, sys
[step] = json.load(open(sys.argv[1]))
print(step["owner"], step["action"])' "$work/steps.json"
echo "[{\"select\": [$text]}, {\"replay\": \"$work/steps.json\"}, {\"press\": [372, 372]}, {\"move\": [447, 372]},
 {\"release\": [447, 372]}, {\"key\": \"Escape\"}]" >"$work/replay.json"
check play-replay 0 '' -- run play "$work/plain.json" "$work/replay.json" "$work/replayed.json"
check replay-slants 0 '^kind 16 owner TexU corner 2 extent 201 amount 0.25 width 200$' -- shape "$work/replayed.json"

finish
