#!/usr/bin/env bash
# Type palette: with every module loaded, a played script opens the palette
# from the Palettes menu and works its controls on a selected text; the
# written document is read by Python and the palette's snapshot by numpy
# (which style button is shown pressed) and ImageMagick.
# usage: type_palette_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_palette "the type module is not built"
  exit 0
fi
doc=$root/modules/fontstyler/tests/data/kerning-doc.json # "WAVE TYPE", DejaVu Sans 36 pt
python=/usr/bin/python3

# play NAME STEPS: the text selected, the palette opened, the steps; the
# document written to $work/NAME.json and the snapshots to $work/NAME-shots.
play() {
  cat >"$work/$1-script.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Palettes", "Type Palette"]}${2:+, $2}]
JSON
  check "$1-play" 0 '' -- run --snapshot "$work/$1-shots" play "$doc" "$work/$1-script.json" "$work/$1.json"
}
# Font, size, kerning and style word of every style of the text.
styles() {
  "$python" - "$1" <<'PY'
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
print(" ".join("%s/%s/%s/%s" % (s["font"], s["size"], s.get("kerning", 0), s.get("style", 0))
               for s in content["styles"]))
PY
}
# The style buttons shown pressed in the palette's last snapshot: a pressed
# button has a sunken edge, so its first column of the style toolbar, where
# its picture never reaches, differs from the toolbar's face. Buttons are
# counted from 0 (plain).
pressed() {
  "$python" - "$1" <<'PY'
import glob, sys
import numpy as np
from PIL import Image
shot = sorted(glob.glob(sys.argv[1] + "/*-fontstyler-9998-end.png"))[-1]
a = np.asarray(Image.open(shot).convert("RGB")).astype(int)
bar = a[2:20, 304:490]
face = bar[0, -1]
columns = np.nonzero((np.abs(bar - face).sum(axis=2) > 0).any(axis=0))[0] + 304
# The toolbar starts with a separator line; its buttons are 9 pixels wide from x 312.
buttons = sorted({(int(x) - 312) // 9 for x in columns if 312 <= x < 312 + 12 * 9 and (int(x) - 312) % 9 == 0})
print(" ".join(map(str, buttons)))
PY
}

play unchanged ''
check unchanged-styles 0 '^DejaVu Sans/36.0/0/0$' -- styles "$work/unchanged.json"
check unchanged-plain-pressed 0 '^0$' -- pressed "$work/unchanged-shots"
check unchanged-fields 0 '^DejaVu Sans
36
auto
0.00$' -- cat "$work/unchanged-shots/"*-end.txt

play bold '{"dialog": [2300, 1120]}'
check bold-styles 0 '^DejaVu Sans/36.0/0/1$' -- styles "$work/bold.json"
check bold-pressed 0 '^1$' -- pressed "$work/bold-shots"

# A size typed and entered, a font completed from "Nim" and entered, a kerning entered.
play fields '{"dialog": [1118, "14"]}, {"dialog": [1118, {"key": "Enter"}]},
 {"dialog": [1117, "Nim"]}, {"dialog": [1117, {"key": "Enter"}]},
 {"dialog": [1132, "3"]}, {"dialog": [1132, {"key": "Enter"}]}'
check fields-styles 0 '^Nimbus [A-Za-z]+/14.0/3.0/0$' -- styles "$work/fields.json"
check fields-shown 0 '^Nimbus [A-Za-z]+
14
auto
3.00$' -- cat "$work/fields-shots/"*-end.txt

# Values out of range change nothing and the fields show the selection again.
play refused '{"dialog": [1118, "20000"]}, {"dialog": [1118, {"key": "Enter"}]},
 {"dialog": [1132, "-30"]}, {"dialog": [1132, {"key": "Enter"}]}'
check refused-styles 0 '^DejaVu Sans/36.0/0/0$' -- styles "$work/refused.json"
check refused-shown 0 '^DejaVu Sans
36
auto
0.00$' -- cat "$work/refused-shots/"*-end.txt

# Recorded from the palette: bold and a kerning of 3 as two steps of owner
# 'type' with their values, which replayed on the unchanged text give it
# the same styles.
play recorded '{"record": "start"}, {"dialog": [2300, 1120]},
 {"dialog": [1132, "3"]}, {"dialog": [1132, {"key": "Enter"}]}, {"record": "stop"}'
check recorded-again 0 '' -- run play "$doc" "$work/recorded-script.json" "$work/recorded-run.json" --record "$work/steps.json"
check recorded-steps 0 '^type 26385 25116=8000010 29901=True
type 26402 25116=8000010 29916=3.0$' -- "$python" - "$work/steps.json" <<'PY'
import json, sys
for step in json.load(open(sys.argv[1])):
    items = step["descriptor"]["items"] if isinstance(step["descriptor"], dict) else step["descriptor"]
    print(step["owner"].strip(), step["action"], " ".join("%s=%s" % (i["key"], i["value"]) for i in items))
PY
cat >"$work/replay-script.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/0"]}, {"replay": "$work/steps.json"}]
JSON
check replayed-play 0 '' -- run play "$doc" "$work/replay-script.json" "$work/replayed.json"
check replayed-styles 0 '^DejaVu Sans/36.0/3.0/1$' -- styles "$work/replayed.json"

# A size and a font typed into the palette are recorded as two Apply Type
# Settings steps, which replayed on the unchanged text give it both.
play sized '{"record": "start"}, {"dialog": [1118, "14"]}, {"dialog": [1118, {"key": "Enter"}]},
 {"dialog": [1117, "Nim"]}, {"dialog": [1117, {"key": "Enter"}]}, {"record": "stop"}'
check sized-again 0 '' -- run play "$doc" "$work/sized-script.json" "$work/sized-run.json" --record "$work/sized-steps.json"
check sized-steps 0 '^type 26404
type 26404$' -- "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"].strip(), step["action"])' "$work/sized-steps.json"
cat >"$work/sized-replay.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/0"]}, {"replay": "$work/sized-steps.json"}]
JSON
check sized-replayed 0 '' -- run play "$doc" "$work/sized-replay.json" "$work/sized-replayed.json"
check sized-replayed-styles 0 '^Nimbus [A-Za-z]+/14.0/0/0$' -- styles "$work/sized-replayed.json"

# A justification button: the host hears of it as its own text command and
# records it as its step, which replayed on the unchanged text justifies it.
play justified '{"record": "start"}, {"dialog": [2304, 1116]}, {"record": "stop"}'
check justified-again 0 '' -- run play "$doc" "$work/justified-script.json" "$work/justified-run.json" \
  --record "$work/justify-steps.json"
alignment() {
  "$python" - "$1" <<'PY'
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
print(" ".join(str(f.get("alignment", 0)) for f in content["formats"]))
PY
}
check justified-alignment 0 '^4$' -- alignment "$work/justified.json"
check justify-step 0 '^HTxt 17$' -- "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])): print(step["owner"], step["action"])' "$work/justify-steps.json"
cat >"$work/justify-replay.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/0"]}, {"replay": "$work/justify-steps.json"}]
JSON
check justify-replayed 0 '' -- run play "$doc" "$work/justify-replay.json" "$work/justify-replayed.json"
check justify-replayed-alignment 0 '^4$' -- alignment "$work/justify-replayed.json"

# The rendered text is narrower at 14 points than at 36.
run render "$work/unchanged.json" "$work/unchanged.png" >/dev/null 2>&1
run render "$work/fields.json" "$work/fields.png" >/dev/null 2>&1
check narrower-at-14 0 '^yes$' -- bash -c "a=\$(/usr/bin/convert '$work/unchanged.png' -trim -format '%h' info:);
  b=\$(/usr/bin/convert '$work/fields.png' -trim -format '%h' info:); [ \"\$b\" -lt \"\$a\" ] && echo yes || echo \"no \$a \$b\""
finish
