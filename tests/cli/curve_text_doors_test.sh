#!/usr/bin/env bash
# Curve text reached the way users reach it, every module loaded: Check
# Spelling finds a misspelled word of a curve text and the chosen spelling
# replaces it (the stored characters read independently), a text whose
# owner is not loaded is named in the session's summary, and a stroke chosen
# while a curve text is selected outlines its characters as the same stroke
# given to all of them in place does (ImageMagick compares the renders).
# usage: curve_text_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/curve_text_check.py
bound=$root/modules/pathglyph/tests/data/bound.json

# edit IN OUT PYTHON: the document IN changed by the code (doc is the JSON,
# chars(o) the character entries of a curve-text object) written to OUT.
edit() {
  "$python" - "$1" "$2" "$3" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
HEADER, STYLE, CHAR = 176, 72, 60
def block(o):
    return bytearray(base64.b64decode(o["plugin"]))
def put(o, b):
    o["plugin"] = base64.b64encode(bytes(b)).decode()
def char_at(b, i):
    return HEADER + STYLE * struct.unpack_from("<h", b, 106)[0] + CHAR * i
exec(sys.argv[3])
json.dump(doc, open(sys.argv[2], "w"))
PY
}

if [ -e "$(dirname "$lumaro")/lumaro.dic" ]; then
  export USER=curve-doors-cli-$$
  trap 'rm -rf "$work"; rm -f "$(dirname "$lumaro")/$USER.DIC"' EXIT
  # "drawing" spelled "drawnig": the two letters swapped in the stored text.
  edit "$bound" "$work/misspelled.json" '
b = block(objects[0])
for i, c in ((18, b"n"), (19, b"i")):
    b[char_at(b, i) + 2] = c[0]
put(objects[0], b)'
  check misspelled-fixture 0 '^Lumaro sample drawnig $' -- "$python" "$checker" text "$work/misspelled.json"
  cat >"$work/check.json" <<'JSON'
[{"menu": ["Links", "Spell Check &Document..."]}, {"dialog": [252]}, {"dialog": [258, "drawing"]}, {"dialog": [251]}]
JSON
  check spell-check-curve-text 0 'The spell check is complete\.$' -- \
    run play "$work/misspelled.json" "$work/check.json" "$work/checked.json"
  check curve-text-corrected 0 '^Lumaro sample drawing $' -- "$python" "$checker" text "$work/checked.json"
  # A longer spelling changes the text's length.
  echo '[{"menu": ["Links", "Spell Check &Document..."]}, {"dialog": [252]}, {"dialog": [258, "drawings"]}, {"dialog": [251]}]' \
    >"$work/longer.json"
  check spell-check-longer 0 'The spell check is complete' -- \
    run play "$work/misspelled.json" "$work/longer.json" "$work/longer-out.json"
  check curve-text-longer 0 '^Lumaro sample drawings $' -- "$python" "$checker" text "$work/longer-out.json"
  # The text edited in place, nothing selected: the speller reads and
  # changes it through the tool that edits it.
  press='{"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]}'
  echo "[$press, {\"menu\": [\"Edit\", \"Select All\"]}, {\"menu\": [\"Links\", \"Spell Check &Selection...\"]},
    {\"dialog\": [252]}, {\"dialog\": [258, \"drawing\"]}, {\"dialog\": [251]}, {\"key\": \"Escape\"}]" >"$work/in-edit-check.json"
  check spell-check-in-edit 0 'The spell check is complete' -- \
    run play "$work/misspelled.json" "$work/in-edit-check.json" "$work/in-edit-checked.json"
  check in-edit-corrected 0 '^Lumaro sample drawing $' -- "$python" "$checker" text "$work/in-edit-checked.json"
  # A table text whose module is not loaded cannot be read: the summary says so.
  edit "$work/misspelled.json" "$work/with-table.json" '
table = dict(objects[1]); table.update({"id": 7, "kind": 52, "owner": "Tabl", "plugin": "AAAAAA==", "pluginSize": 4})
for key in ("flags", "name", "pen", "stroke"): table.pop(key, None)
objects.append(table)'
  check unchecked-text-summary 0 'The spell check is complete\. 1 text could not be checked\.$' -- \
    run play "$work/with-table.json" "$work/check.json" "$work/table-checked.json"
else
  skip curve-text-spelling "no dictionary beside the driver (package wamerican)"
fi

# The sample's circle stroke and a wide one to give the selected curve text
# (a short line in the corner keeps it among the document's strokes).
edit "$bound" "$work/strokes.json" '
doc["strokes"].append(dict(doc["strokes"][0], width=2.5))
objects.append({"kind": 4, "frame": [10, 10, 12, 30], "bounds": [10, 10, 12, 30], "pen": 1, "stroke": 1})'
echo '[{"select": ["/pages/0/layers/0/objects/0"]}, {"stroke": 2}]' >"$work/stroke.json"
check play-stroke 0 '^$' -- run play "$work/strokes.json" "$work/stroke.json" "$work/stroked.json"
check render-stroked 0 '^$' -- run render "$work/stroked.json" "$work/stroked.png"
check render-plain 0 '^$' -- run render "$work/strokes.json" "$work/plain.png"
# The reference: the same stroke given to every character while the text
# is edited in place (the road the characters' own styles always took).
press='{"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]}'
echo "[$press, {\"menu\": [\"Edit\", \"Select All\"]}, {\"stroke\": 2}, {\"key\": \"Escape\"}]" >"$work/in-edit.json"
check play-stroke-in-edit 0 '^$' -- run play "$work/strokes.json" "$work/in-edit.json" "$work/reference.json"
check render-reference 0 '^$' -- run render "$work/reference.json" "$work/reference.png"
if [ -x /usr/bin/compare ]; then
  differs() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
  check stroke-changes-characters 0 '^changed$' -- bash -c \
    "[ \"\$(/usr/bin/compare -metric AE '$work/plain.png' '$work/stroked.png' null: 2>&1 | cut -d' ' -f1)\" -gt 200 ] && echo changed"
  check stroke-as-stored 0 '^0$' -- differs "$work/reference.png" "$work/stroked.png"
fi

# The Knife across the curve text: the text gives way to its characters'
# outlines, closed paths in a group, one of them cut in two; outside a band
# along the knife the page looks as it did (turned letters, open counters).
knife='[100, 330], [130, 331], [160, 329], [200, 330]'
"$python" -c '
import json, sys
p = json.loads("[" + sys.argv[1] + "]")
json.dump([{"tool": "KNIF"}, {"press": p[0]}] + [{"move": q} for q in p[1:-1]] + [{"release": p[-1]}], open(sys.argv[2], "w"))' \
  "$knife" "$work/knife.json"
check play-knife 0 '^$' -- run play "$bound" "$work/knife.json" "$work/cut.json"
letters=$("$python" "$checker" text "$bound" | tr -d ' \n' | wc -c)
pieces() { "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
groups = [o for o in objects if o["kind"] == 99]
left = [o for o in objects if o.get("owner") == "LmTe"]
members = groups[0]["members"] if len(groups) == 1 else []
closed = all(m["kind"] == 10 and "closed" in m.get("flags", []) for m in members)
print("curve texts %d paths %d more than letters %s closed %s" % (len(left), len(members), len(members) > int(sys.argv[2]), closed))' "$1" "$letters"; }
check knife-cuts-curve-text 0 '^curve texts 0 paths [0-9]+ more than letters True closed True$' -- pieces "$work/cut.json"
check render-uncut 0 '^$' -- run render "$bound" "$work/uncut.png"
check render-cut 0 '^$' -- run render "$work/cut.json" "$work/cut.png"
if [ -x /usr/bin/convert ] && [ -x /usr/bin/compare ]; then
  band="polyline $(tr -d '[] ' <<<"$knife" | sed 's/,\([0-9]*\),/,\1 /g')"
  for name in uncut cut; do
    /usr/bin/convert "$work/$name.png" -fill black -stroke black -strokewidth 8 -draw "$band" "$work/$name-band.png"
  done
  # Glyphs drawn as text and as paths differ only in their edges' shading.
  check knife-keeps-look 0 '^0$' -- bash -c \
    "/usr/bin/compare -metric AE -fuzz 25% '$work/uncut-band.png' '$work/cut-band.png' null: 2>&1"
fi

# A text laid inside a group's shape, the group then dissolved: the wrap
# goes with it (no live wrap attachment is stored), and undo brings it back.
"$python" "$here/text_wrap_fixture.py" "$root/samples/styled-text.json" "$work"
"$python" - "$work/wraps.json" "$work/grouped.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
oval = objects[1]
objects[1] = {"kind": 99, "frame": oval["frame"], "bounds": oval["bounds"], "members": [oval]}
json.dump(doc, open(sys.argv[2], "w"))
PY
wraps() { "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
print([a["members"] for a in d.get("attachments", []) if a["owner"] == "TexU" and not a.get("detached")])' "$1"; }
both='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}'
echo "[$both, {\"menu\": [\"Links\", \"Inside Shape\"]}]" >"$work/inside.json"
check play-wrap-group 0 'perform wrap' -- run play "$work/grouped.json" "$work/inside.json" "$work/wrapped.json"
check group-wrapped 0 '^\[\[0, 1\]\]$' -- wraps "$work/wrapped.json"
echo '[{"select": ["/pages/0/layers/0/objects/1"]}, {"menu": ["Arrange", "Ungroup"]}]' >"$work/ungroup.json"
check play-ungroup 0 '^$' -- run play "$work/wrapped.json" "$work/ungroup.json" "$work/ungrouped.json"
check dissolved-group-unwrapped 0 '^\[\]$' -- wraps "$work/ungrouped.json"
echo '[{"select": ["/pages/0/layers/0/objects/1"]}, {"menu": ["Arrange", "Ungroup"]}, {"menu": ["Edit", "Undo"]}]' \
  >"$work/ungroup-undo.json"
check play-ungroup-undo 0 '^$' -- run play "$work/wrapped.json" "$work/ungroup-undo.json" "$work/regrouped.json"
check undo-gives-wrap-back 0 '^\[\[0, 1\]\]$' -- wraps "$work/regrouped.json"
finish
