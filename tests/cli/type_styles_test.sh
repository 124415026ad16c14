#!/usr/bin/env bash
# Type styles: with every module loaded, a played script selects the first
# paragraph of a letter, opens the Type dialog (Ctrl+T), turns to the
# Styles page and creates the paragraph style "Body" with its font
# attributes, then sets DejaVu Serif on the Character page and applies it,
# and redefines "Body" at 14 points (Create... again, the same name,
# Replace). Python reads the written document's style sheets and runs: the
# text follows the style's font and size; Pillow reads the Styles page's
# example in its picture. Bad names are refused and the
# dialog stays open; deleting the last style leaves "None".
# usage: type_styles_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_styles "the type module is not built"
  exit 0
fi
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

"$python" - "$root/modules/fontstyler/tests/data/kerning-doc.json" "$work/letter.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
o = d["pages"][0]["layers"][0]["objects"][0]
o["frame"] = o["bounds"] = [72.0, 72.0, 200.0, 300.0]
o["content"]["chars"] = "Dear reader,\rthe styles follow."
o["content"]["styles"][0]["size"] = 12.0
d["text"]["characterStyles"] = []
d["text"]["paragraphStyles"] = []
json.dump(d, open(sys.argv[2], "w"))
PY
cat >"$work/styles.json" <<JSON
[{"edit": "$text", "range": [0, 30]},
 {"key": "T", "modifiers": ["control"]},
 {"dialog": [2079, 6]},
 {"dialog": [102]}, {"dialog": [807, 1]}, {"dialog": [808, "+Body"]}, {"dialog": [809]}, {"dialog": [2092]},
 {"dialog": [808, " Body"]}, {"dialog": [809]}, {"dialog": [2092]},
 {"dialog": [808, "Body"]}, {"dialog": [809]},
 {"dialog": [2079, 1]}, {"dialog": [200, "DejaVu Serif"]}, {"dialog": [3]},
 {"dialog": [201, 14]},
 {"dialog": [2079, 6]},
 {"dialog": [102]}, {"dialog": [807, 1]}, {"dialog": [808, "Body"]}, {"dialog": [809]}, {"dialog": [2091]},
 {"dialog": [3]}]
JSON
check styles-play 0 '^$' -- run --snapshot "$work/shots" play "$work/letter.json" "$work/styles.json" "$work/out.json"

report() {
  "$python" - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for kind in ("characterStyles", "paragraphStyles"):
    for s in d["text"].get(kind, []):
        body = s.get("style", s.get("format", {}))
        print(kind, s["name"], body.get("font", "-"), body.get("size", "-"))
c = d["pages"][0]["layers"][0]["objects"][0]["content"]
for run in c["runs"]:
    s = c["styles"][run["style"]]
    print("run", run["first"], s.get("font"), s.get("size"), s.get("charStyle", 0))
for p in c["paragraphs"]:
    print("paragraph", p["first"], c["formats"][p["format"]].get("styleId", 0))
PY
}
check styles-written 0 '^characterStyles Body DejaVu Serif 14.0$
^paragraphStyles Body - -$
^run 0 DejaVu Serif 14.0 [1-9][0-9]*$
^paragraph 0 [1-9][0-9]*$
^paragraph 13 [1-9][0-9]*$' -- report "$work/out.json"
# The two bad names were answered with the message, the dialog kept open.
refusals() { ls "$work/shots" | grep -c 'fontstyler-2010\.json$'; }
check styles-refusals 0 '^2$' -- refusals
strip() {
  "$python" -c '
import glob, json, sys
d = json.load(open(glob.glob(sys.argv[1] + "/*-fontstyler-2006-end.json")[0]))
items = {i["id"]: i for i in d["items"]}
print("entries", " | ".join(e.encode("ascii", "replace").decode() for e in items[104]["entries"]),
      "shown", items[104]["value"], "delete", items[101]["enabled"])' "$1"
}
# The strip shows the style the text uses, unmarked after Apply.
check styles-strip 0 '^entries None \| C\? - Body shown 2.0 delete True$' -- strip "$work/shots"

# The Styles page describes the style: the chain line of "Body".
describe() {
  "$python" -c '
import glob, json, sys
d = json.load(open(glob.glob(sys.argv[1] + "/*-fontstyler-2002-end.json")[0]))
print([i for i in d["items"] if i["id"] == 701][0]["text"])' "$1"
}
check styles-description 0 '^Body is: Justification: Left; Line Spacing: ' -- describe "$work/shots"

# The Styles page's example (item 700, at 4, 18 and 172 x 70 on the page):
# Pillow finds the style's sentence in the text colour between two grey
# sentences inside the item's black frame.
example() {
  "$python" - "$1" <<'PY'
import glob, sys
from PIL import Image
im = Image.open(glob.glob(sys.argv[1] + "/*-fontstyler-2002-end.png")[0]).convert("RGB")
def px(x, y): return im.getpixel((x, y))
def rows(test): return [y for y in range(21, 86) if any(test(px(x, y)) for x in range(7, 174))]
dark = rows(lambda p: max(p) < 70)
grey = [y for y in rows(lambda p: 100 <= p[0] <= 170 and p[0] == p[1] == p[2]) if y not in dark]
frame = all(max(px(x, 18)) < 40 for x in range(4, 176)) and all(max(px(4, y)) < 40 for y in range(18, 88))
print("framed", frame, "dark", len(dark) > 0, "grey above", bool(grey and dark) and min(grey) < min(dark),
      "grey below", bool(grey and dark) and max(grey) > max(dark))
PY
}
check styles-example 0 '^framed True dark True grey above True grey below True$' -- example "$work/shots"

# An edit on the Character page marks the style "+++"; deleting "Body"
# (both kinds) leaves only "None" and Delete... disabled.
cat >"$work/edit.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control"]}, {"dialog": [203, 1]}]
JSON
check styles-marked 0 '' -- run --snapshot "$work/marked" play "$work/out.json" "$work/edit.json" "$work/marked.json"
check styles-marked-strip 0 '^entries None \| C\? - Body \| C\? - Body\+\+\+ shown 3.0 delete True$' -- strip "$work/marked"
cat >"$work/delete.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control"]}, {"dialog": [2079, 6]},
 {"dialog": [101]}, {"dialog": [852]}]
JSON
check styles-delete 0 '' -- run --snapshot "$work/deleted" play "$work/out.json" "$work/delete.json" "$work/deleted.json"
check styles-deleted-strip 0 '^entries None shown 1.0 delete False$' -- strip "$work/deleted"
# Deleted styles stay in the file, hidden, while the deletion may be undone.
check styles-deleted 0 '^Body True
Body True$' -- "$python" -c '
import json, sys
t = json.load(open(sys.argv[1]))["text"]
for s in t.get("characterStyles", []) + t.get("paragraphStyles", []): print(s["name"], s.get("hidden", False))' \
  "$work/deleted.json"
# Making and deleting styles are recorded: the styles run again with
# --record holds two Make Type Style steps for "Body" (the second its
# redefinition), and its recording replayed on a fresh letter gives the
# same styles and runs; a recorded deletion replays to hidden styles.
style_steps() {
  "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    if step["action"] in (26408, 26409):
        items = {item["key"]: item["value"] for item in step.get("descriptor", [])}
        print(step["owner"], step["action"], items.get(29917), items.get(29918), items.get(29919),
              repr(items.get(29983, "-")), items.get(29927, "-"))' "$1"
}
"$python" -c '
import json, sys
steps = json.load(open(sys.argv[1]))
json.dump([{"record": "start"}] + steps + [{"record": "stop"}], open(sys.argv[2], "w"))' \
  "$work/styles.json" "$work/styles-rec.json"
check styles-record 0 '^$' -- run play "$work/letter.json" "$work/styles-rec.json" "$work/rec-out.json" \
  --record "$work/style-steps.json"
check styles-recorded 0 "^type 26408 Body True True '' 12.0$
^type 26408 Body True True '' 14.0$" -- style_steps "$work/style-steps.json"
echo '[{"edit": "'"$text"'", "range": [0, 30]}, {"replay": "'"$work/style-steps.json"'"}]' >"$work/replay.json"
check styles-replay 0 '^$' -- run play "$work/letter.json" "$work/replay.json" "$work/replayed.json"
check styles-replayed-same 0 '' -- cmp <(report "$work/out.json") <(report "$work/replayed.json")
check styles-replayed 0 '^characterStyles Body DejaVu Serif 14.0$
^run 0 DejaVu Serif 14.0 [1-9][0-9]*$' -- report "$work/replayed.json"

"$python" -c '
import json, sys
steps = json.load(open(sys.argv[1]))
json.dump([{"record": "start"}] + steps + [{"record": "stop"}], open(sys.argv[2], "w"))' \
  "$work/delete.json" "$work/delete-rec.json"
check styles-delete-record 0 '^$' -- run play "$work/out.json" "$work/delete-rec.json" "$work/del-out.json" \
  --record "$work/delete-steps.json"
check styles-delete-recorded 0 "^type 26409 Body True True '-' -$" -- style_steps "$work/delete-steps.json"
echo '[{"replay": "'"$work/delete-steps.json"'"}]' >"$work/replay-delete.json"
check styles-delete-replay 0 '^$' -- run play "$work/out.json" "$work/replay-delete.json" "$work/del-replayed.json"
check styles-delete-replayed 0 '^Body True
Body True$' -- "$python" -c '
import json, sys
t = json.load(open(sys.argv[1]))["text"]
for s in t.get("characterStyles", []) + t.get("paragraphStyles", []): print(s["name"], s.get("hidden", False))' \
  "$work/del-replayed.json"
finish
