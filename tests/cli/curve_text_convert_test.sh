#!/usr/bin/env bash
# Text > Convert to Text on a curve text, every module loaded: the curve text
# gives way to a plain text object with its characters, style and place in
# the stacking order, and its path stays unbound. A text laid out wider
# than a text box gets the usual 300 x 20 frame at the page's corner; a
# narrower one keeps its place. Undo puts the curve text back on its path,
# redo converts it again. A curve text a text is wrapped inside hands its
# place in the wrap to the text it becomes, and takes it back on undo.
# usage: curve_text_convert_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
data=$root/modules/pathglyph/tests/data
text=/pages/0/layers/0/objects/0
select="{\"select\": [\"$text\"]}"
convert='{"menu": ["Text", "Convert to Text"]}'
undo='{"menu": ["Edit", "Undo"]}'
redo='{"menu": ["Edit", "Redo"]}'
play() { # NAME DOCUMENT STEPS...
  local name=$1 document=$2
  shift 2
  local IFS=,
  echo "[$*]" >"$work/$name.json"
  check "play-$name" 0 '^$' -- run play "$document" "$work/$name.json" "$work/$name-out.json"
}
# The document as one line: the bindings, then per top-level object its
# kind, and for a text its characters, frame (top, left, bottom, right)
# and first style's font and size.
shape() {
  "$python" - "$work/$1-out.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def show(o):
    if o["kind"] != 2:
        return str(o["kind"])
    content = o["content"]
    style = content["styles"][0]
    frame = ",".join("%g" % round(v, 1) for v in o["frame"])
    return "2'%s'[%s]%s/%g" % (content["chars"], frame, style["font"], style["size"])
bindings = " ".join("%s%s" % (a["owner"], a["members"]) for a in doc.get("attachments", []))
print((bindings or "unbound") + " | " + " ".join(show(o) for o in doc["pages"][0]["layers"][0]["objects"]))
PY
}
# The left and right of the curve text's bounds, and its text's top-left.
width_of() {
  "$python" -c '
import json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
print(round(o["bounds"][3] - o["bounds"][1]))' "$1"
}

# A wide circle and a long line of text bound to it.
check wide-fixture 0 '' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
title, circle = doc["pages"][0]["layers"][0]["objects"]
title["content"]["chars"] = "Lumaro sample drawing along the top of a wide circle of text"
circle["frame"] = [6.0, 50.0, 506.0, 550.0]
circle["bounds"] = [5.5, 49.5, 506.5, 550.5]
json.dump(doc, open(sys.argv[2], "w"))' "$data/drawing.json" "$work/wide.json"
check bind-wide 0 '^$' -- run play "$work/wide.json" "$data/bind.json" "$work/wide-bound.json"
check wide-is-over-400 0 '' -- test "$(width_of "$work/wide-bound.json")" -gt 400

long="Lumaro sample drawing along the top of a wide circle of text"
play wide "$work/wide-bound.json" "$select" "$convert"
check wide-usual-frame 0 "^unbound \\| 2'$long'\\[0,0,20,300\\]DejaVu Sans/24 6$" -- shape wide
play wide-undone "$work/wide-bound.json" "$select" "$convert" "$undo"
check wide-undone-bound 0 '^LmTe\[0, 1\] \| 52 6$' -- shape wide-undone
play wide-redone "$work/wide-bound.json" "$select" "$convert" "$undo" "$redo"
check wide-redone 0 "^unbound \\| 2'$long'\\[0,0,20,300\\]DejaVu Sans/24 6$" -- shape wide-redone

# Narrower than a text box: the text stands where the curve text stood.
play narrow "$data/bound.json" "$select" "$convert"
check narrow-in-place 0 "^unbound \\| 2'Lumaro sample drawing'\\[177.9,133.9,[0-9.]*,[0-9.]*\\]DejaVu Sans/24 6$" -- shape narrow

# A text laid inside the curve text (Links > Inside Shape): converted, the
# plain text takes the curve text's place in the wrap; undo gives the place
# back to the curve text, redo to the plain text again.
"$python" - "$data/bound.json" "$work/beside.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
content = {"chars": " ".join(["a", "b", "c", "d"] * 60), "formats": [{"alignment": 0}],
           "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
           "styles": [{"font": "DejaVu Sans", "size": 10.0, "style": 0}]}
frame = [100, 72, 400, 500]
doc["pages"][0]["layers"][0]["objects"].append({"kind": 2, "id": 3, "frame": frame, "bounds": frame, "content": content})
json.dump(doc, open(sys.argv[2], "w"))
PY
echo '[{"select": ["/pages/0/layers/0/objects/2", "/pages/0/layers/0/objects/0"]}, {"menu": ["Links", "Inside Shape"]}]' \
  >"$work/inside.json"
check play-inside-curve-text 0 'perform wrap' -- run play "$work/beside.json" "$work/inside.json" "$work/inside-out.json"
# The wrap's members: the objects' kinds, a text by its first word.
wrap_members() {
  "$python" - "$work/$1-out.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
by_id = {o["id"]: o for o in doc["pages"][0]["layers"][0]["objects"] if "id" in o}
def name(ref):
    o = by_id.get(ref)
    if o is None:
        return "gone"
    return "text '%s'" % o["content"]["chars"].split()[0] if o["kind"] == 2 else "kind %d" % o["kind"]
print(" + ".join(name(m) for a in doc.get("attachments", []) if a["owner"] == "TexU" for m in a["members"]))
PY
}
check wrapped-in-curve-text 0 "^text 'a' \\+ kind 52$" -- wrap_members inside
play wrap-converted "$work/inside-out.json" "$select" "$convert"
check converted-in-wrap 0 "^text 'a' \\+ text 'Lumaro'$" -- wrap_members wrap-converted
play wrap-converted-undone "$work/inside-out.json" "$select" "$convert" "$undo"
check curve-text-back-in-wrap 0 "^text 'a' \\+ kind 52$" -- wrap_members wrap-converted-undone
play wrap-converted-redone "$work/inside-out.json" "$select" "$convert" "$undo" "$redo"
check converted-again-in-wrap 0 "^text 'a' \\+ text 'Lumaro'$" -- wrap_members wrap-converted-redone

# Nothing to convert: the circle alone.
echo '[{"select": ["/pages/0/layers/0/objects/1"]}, {"menu": ["Text", "Convert to Text"]}]' >"$work/circle.json"
check circle-refused 1 'nothing selected could be converted' -- run play "$data/bound.json" "$work/circle.json" "$work/circle-out.json"

finish
