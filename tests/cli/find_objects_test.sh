#!/usr/bin/env bash
# find objects: a page of shapes; the Find palette's Objects tab asks for
# red-filled ovals, Or, objects with a blue pen, and Select: the selection
# the run leaves names exactly those, and the picture of the page still shows
# them as drawn. Then Find and Change all of "a" to "b" are recorded,
# everything is undone and the recording replayed: the result equals the
# interactive one byte for byte, and the recording's descriptors hold their
# items in the fixed order.
# usage: find_objects_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

"$python" - "$root/samples/styled-text.json" "$work/shapes.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def color(r, g, b):
    return {"components": [r, g, b, 0], "model": "rgb ", "tint": 65535}
doc["inks"] = [{"color": color(65535, 0, 0), "name": "Red", "type": "solid"},
               {"color": color(0, 0, 65535), "name": "Blue", "type": "solid"},
               {"color": color(0, 0, 0), "name": "Black", "type": "solid"}]
doc["strokes"] = [{"cap": "round", "dash": 0, "join": "miter", "miterLimit": 4.0, "type": 1, "width": 4.0}]
def shape(kind, top, left, fill=None, pen=None):
    o = {"kind": kind, "bounds": [top, left, top + 60.0, left + 80.0], "frame": [top, left, top + 60.0, left + 80.0],
         "flags": ["closed"]}
    if fill is not None: o["fill"] = fill
    if pen is not None: o.update({"pen": pen, "stroke": 0})
    return o
text = {"kind": 2, "bounds": [400.0, 40.0, 440.0, 300.0], "frame": [400.0, 40.0, 440.0, 300.0],
        "content": {"chars": "a cat", "styles": [{"font": "DejaVu Sans", "size": 12.0, "style": 0}],
                    "runs": [{"first": 0, "style": 0}], "formats": [{"alignment": 0}],
                    "paragraphs": [{"first": 0, "format": 0}]}}
doc["pages"][0]["layers"][0]["objects"] = [
    shape(6, 40, 40, fill=0),            # 0 red oval: found
    shape(6, 40, 160, fill=0, pen=1),    # 1 red oval, blue pen: found
    shape(4, 40, 280, fill=0),           # 2 red rectangle
    shape(6, 140, 40, fill=1),           # 3 blue oval
    shape(4, 140, 160, fill=2, pen=1),   # 4 black rectangle, blue pen: found
    shape(6, 140, 280, fill=2, pen=2),   # 5 black oval, black pen
    text,                                # 6
]
json.dump(doc, open(sys.argv[2], "w"))
PY

cat > "$work/objects.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1500, 2]},
  {"dialog": [1032]}, {"dialog": [1033, "Red"]},
  {"dialog": [1031]}, {"dialog": [96, {"cell": 8}]},
  {"dialog": [1050]}, {"dialog": [1071]},
  {"dialog": [1034]}, {"dialog": [1035, "Blue"]},
  {"dialog": [1052]}
]
JSON
check objects-road 0 '' -- run play "$work/shapes.json" "$work/objects.json" "$work/out.json" --selection "$work/out-selection.json"
# The same search recorded, and its recording played on the file it began with.
"$python" -c 'import json,sys; json.dump([{"record": "start"}] + json.load(open(sys.argv[1])), open(sys.argv[2], "w"))' \
  "$work/objects.json" "$work/objects-recorded.json"
check objects-record 0 '' -- run play "$work/shapes.json" "$work/objects-recorded.json" "$work/recorded.json" \
  --record "$work/objects-steps.json"
echo "[{\"replay\": \"$work/objects-steps.json\"}]" >"$work/objects-replay.json"
check objects-replay 0 '' -- run play "$work/shapes.json" "$work/objects-replay.json" "$work/objects-replayed.json" \
  --selection "$work/replayed-selection.json"
selection() { "$python" -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))))' "$1"; }
found='^/pages/0/layers/0/objects/0 /pages/0/layers/0/objects/1 /pages/0/layers/0/objects/4$'
check objects-selection 0 "$found" -- selection "$work/out-selection.json"
check objects-replayed-selection 0 "$found" -- selection "$work/replayed-selection.json"
# The step's descriptor: the version item, the scope, two entries whose keys
# step by one from the first to the second, and the count less one at the end.
check objects-descriptor 0 '^ok$' -- "$python" - "$work/objects-steps.json" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
assert [s["action"] for s in steps] == [26334], steps
keys = [(i["key"], i["type"], i["value"] if i["type"] != "ink " else None) for i in steps[0]["descriptor"]]
def entry(plus, kind, pen, fill):
    out = [(29404 + plus, "enum", kind), (29406 + plus, "bool", pen is not None)]
    if pen is not None: out.append((29408, "ink ", None))
    out.append((29409 + plus, "bool", fill is not None))
    if fill is not None: out.append((29411, "ink ", None))
    out += [(29412 + plus, "bool", False), (29415, "bool", False), (29416 + plus, "TEXT", "No"),
            (29418, "bool", False), (29421 + plus, "TEXT", "No"), (29423 + plus, "bool", False),
            (29425 + plus, "bool", False), (29427 + plus, "bool", False)]
    return out
wanted = [(25116, "long", 8000010), (29401, "bool", False), (29402, "bool", False), (29403, "long", 2)]
wanted += entry(0, 28922, None, "red") + entry(1, 29430, "blue", None) + [(29429, "long", 1)]
assert keys == wanted, keys
print("ok")
PY

# The search changes nothing of the drawing: the page's picture, read by
# ImageMagick, equals the one of the file it started from.
check render-before 0 '' -- run render "$work/shapes.json" "$work/before.png"
check render-after 0 '' -- run render "$work/out.json" "$work/after.png"
check render-same 0 '^0' -- bash -c "compare -metric AE '$work/before.png' '$work/after.png' null: 2>&1"

# Nothing matches: the alert's text, and an empty selection.
cat > "$work/none.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1500, 2]},
  {"dialog": [1032]}, {"dialog": [1033, "Blue"]}, {"dialog": [1031]}, {"dialog": [96, {"cell": 10}]},
  {"dialog": [1052]}
]
JSON
check none-road 0 'No object with specified attribute\(s\) found\.' -- run play "$work/shapes.json" "$work/none.json" \
  "$work/none-out.json" --selection "$work/none-selection.json"
check none-selection 0 '^$' -- selection "$work/none-selection.json"

# Find Next and Change all of "a" to "b", by hand and recorded; then all
# undone and the recording played again.
cat > "$work/change.json" <<'JSON'
[
  {"record": "start"},
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1500, 1]}, {"dialog": [1020, "a"]}, {"dialog": [1021, "b"]}, {"dialog": [1063]}, {"dialog": [1062]},
  {"record": "stop"}
]
JSON
"$python" - "$work/change.json" "$work/replay.json" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
json.dump(steps + [{"undo": 2}, {"replay": True}], open(sys.argv[2], "w"))
PY
check change-road 0 '' -- run play "$work/shapes.json" "$work/change.json" "$work/changed.json" --record "$work/steps.json"
check replay-road 0 '' -- run play "$work/shapes.json" "$work/replay.json" "$work/replayed.json"
"$python" -c 'import json,sys; json.dump(json.load(open(sys.argv[1])) + [{"undo": 2}], open(sys.argv[2], "w"))' \
  "$work/change.json" "$work/undo.json"
check undo-road 0 '' -- run play "$work/shapes.json" "$work/undo.json" "$work/undone.json"
chars() {
  "$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][6]["content"]["chars"])' "$1"
}
check change-text 0 '^b cbt$' -- chars "$work/changed.json"
check undone-text 0 '^a cat$' -- chars "$work/undone.json"
check replay-text 0 '^b cbt$' -- chars "$work/replayed.json"
check replay-same-bytes 0 '' -- cmp "$work/changed.json" "$work/replayed.json"

# The recording: a Find step and a Change all step of the Find module, each
# descriptor opening with the version item and its items in order.
check recorded-steps 0 '^26335 26337$' -- "$python" -c '
import json, sys
steps = [s for s in json.load(open(sys.argv[1])) if s.get("tool") == "fndt" or s.get("owner") == "fndt"]
print(" ".join(str(s["action"]) for s in steps))' "$work/steps.json"
# The criteria list's rows, in the picture of the options panel the run
# leaves: row 1 an oval with red fill and blue pen swatches under their
# labels, row 2 a line with the layered and name marks in the next slots (no
# gap for the missing inks), row 3 a free path and a fill label without a
# swatch.
cat > "$work/rows.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1500, 2]}, {"dialog": [1050]},
  {"dialog": [1030]}, {"dialog": [1031]}, {"dialog": [96, {"cell": 8}]},
  {"dialog": [1032]}, {"dialog": [1033, "Red"]},
  {"dialog": [1034]}, {"dialog": [1035, "Blue"]},
  {"dialog": [1071]}, {"dialog": [1030]}, {"dialog": [1031]}, {"dialog": [96, {"cell": 10}]}, {"dialog": [1054]}, {"dialog": [1038]},
  {"dialog": [1071]}, {"dialog": [1030]}, {"dialog": [1032]}
]
JSON
mkdir -p "$work/snap-rows"
check rows-road 0 '' -- run play "$work/shapes.json" "$work/rows.json" "$work/rows-out.json" --snapshot "$work/snap-rows"
check rows-texts 0 '^Fill,Pen, T ,NAME,Fill,Or' -- "$python" -c '
import sys; print(",".join(open(sys.argv[1]).read().split("\n")))' "$(ls "$work"/snap-rows/*-Find-1003-end.txt)"
check rows-picture 0 '^rows drawn$' -- "$python" - "$(ls "$work"/snap-rows/*-Find-1003-end.png)" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
px = im.load()
WHITE, RED, BLUE = (255, 255, 255), (255, 0, 0), (0, 0, 255)
# The list is the white area at the panel's top; rows are 44 pixels high.
white = [(x, y) for y in range(im.height // 2) for x in range(im.width) if px[x, y] == WHITE]
left, top = min(x for x, _ in white), min(y for _, y in white)
width = max(x for x, _ in white) - left + 1

def slot(r, n):
    t, l, b, rt = r
    w, h = (rt - l) // 7, (b - t) // 2
    column = n % 7 or 7
    return (t, l + w * (column - 1) + 3, t + h, l + w * column + 3)

def row(k):
    return (top + 44 * (k - 1), left, top + 44 * k, left + width)

def narrowed(r, first):
    t, l, b, rt = r
    l, rt = l + 10, rt - 10
    if not first:
        l, rt = l + 34, rt - 26
    return (t, l, b, rt)

def pixels(box, test, bottom=None):
    t, l, b, r = box
    b = bottom if bottom is not None else b + 14
    return [(x, y) for y in range(t, min(b, im.height)) for x in range(l, min(r, im.width)) if test(px[x, y])]

dark = lambda p: sum(p) < 200
def fail(why):
    print(why)
    sys.exit(1)

# Row 1: the oval is wider than high; the swatches are whole 15 x 15 inks in
# slots 2 and 3, red left of blue, each under a label.
r1 = row(1)
oval = pixels(slot(r1, 1), dark, r1[2])
xs, ys = [x for x, _ in oval], [y for _, y in oval]
if not oval or not (max(xs) - min(xs) > max(ys) - min(ys) >= 10): fail("row 1: no oval in slot 1")
for n, colour in ((2, RED), (3, BLUE)):
    s = slot(narrowed(r1, True), n)
    if len(pixels(s, lambda p: p == colour, r1[2])) != 15 * 15: fail("row 1: no swatch %d" % n)
    if not pixels((s[0], s[1], s[0] + 8, s[3]), dark, s[0] + 8): fail("row 1: no label in slot %d" % n)
if min(x for x, _ in pixels(r1, lambda p: p == RED, r1[2])) >= min(x for x, _ in pixels(r1, lambda p: p == BLUE, r1[2])):
    fail("row 1: fill is not before pen")
# Row 2: a line falling to the left in slot 1, then " T " and NAME.
r2 = row(2)
line = pixels(slot(r2, 1), dark, r2[2])
if len(line) < 10: fail("row 2: no line")
mx, my = sum(x for x, _ in line) / len(line), sum(y for _, y in line) / len(line)
sxy = sum((x - mx) * (y - my) for x, y in line)
sxx = sum((x - mx) ** 2 for x, _ in line)
syy = sum((y - my) ** 2 for _, y in line)
if not sxy / (sxx * syy) ** 0.5 < -0.95: fail("row 2: slot 1 is not a rising line")
marks = [len(pixels(slot(narrowed(r2, False), n), dark, r2[2])) for n in (2, 3)]
name = slot((r2[0], r2[1] + 48, r2[2], r2[3] - 22), 3)
if not marks[0] or not pixels(name, dark, r2[2]): fail("row 2: marks missing")
if pixels(r2, lambda p: p in (RED, BLUE), r2[2]): fail("row 2: a swatch")
# Row 3: the fill label in slot 2 without a swatch.
r3 = row(3)
if not pixels(slot(narrowed(r3, True), 2), dark, r3[2]): fail("row 3: no fill label")
if pixels(r3, lambda p: p in (RED, BLUE), min(r3[2], im.height)): fail("row 3: a swatch without an ink")
print("rows drawn")
PY
# The type chooser of the same run: its pop-up is a grid of ten different
# kind pictures, and the button shows the current set's kind (row 3's free
# path, cell 3) as its cell shows it, framed, with the small arrow beside it.
# The panel with its rows and the chooser's pop-up as the golden pictures
# show them (at most 0.5 % of the pixels more than 10 % off).
golden() {
  local pixels
  pixels=$(compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1) || [ $? -eq 1 ] || { echo "$pixels"; return 1; }
  "$python" -c 'import sys; from PIL import Image; w, h = Image.open(sys.argv[1]).size; n = float(sys.argv[2])
print("golden" if n <= 0.005 * w * h else "%d pixels differ" % n)' "$2" "$pixels"
}
check rows-golden 0 '^golden$' -- golden "$(ls "$work"/snap-rows/*-Find-1003-end.png)" "$here/data/find-rows.png"
check type-popup-golden 0 '^golden$' -- golden "$(ls "$work"/snap-rows/*-Find-panel-937.png | head -1)" \
  "$here/data/find-type-popup.png"
check type-chooser 0 '^chooser drawn$' -- "$python" - "$(ls "$work"/snap-rows/*-Find-1001-end.png)" \
  "$(ls "$work"/snap-rows/*-Find-panel-937.png | head -1)" 3 <<'PY'
import sys
import numpy as np
from PIL import Image
page = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
popup = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
cell = int(sys.argv[3])
def fail(why):
    print(why); sys.exit(1)
if popup.shape[:2] != (48, 120): fail("popup is %dx%d" % popup.shape[1::-1])
# The ten cells, 24 pixels square, five to a row: each shows a picture, no two alike.
cells = [popup[24 * (c // 5) + 2:24 * (c // 5) + 22, 24 * (c % 5) + 2:24 * (c % 5) + 22] for c in range(10)]
if any((c.sum(axis=2) < 300).sum() == 0 for c in cells): fail("a blank cell")
if len({c.tobytes() for c in cells}) != 10: fail("two cells alike")
# The button: a 24-pixel square framed in black.
dark = page.sum(axis=2) < 100
found = [(y, x) for y in range(page.shape[0] - 23) for x in range(page.shape[1] - 23)
         if dark[y, x:x + 24].all() and dark[y + 23, x:x + 24].all() and dark[y:y + 24, x].all() and dark[y:y + 24, x + 23].all()]
if len(found) != 1: fail("%d framed squares" % len(found))
top, left = found[0]
if not dark[top + 1:top + 6, left + 17:left + 22].any(): fail("no arrow on the button")
# Inside the frame it shows the chosen cell's picture, both drawn one pixel up and
# left of their corners; the small arrow sits right of it.
c = cell - 1
y0, x0 = 24 * (c // 5), 24 * (c % 5)
bad = 0
for iy in range(1, 23):
    for ix in range(1, 23):
        if ix >= 16 and iy <= 6:
            continue
        bad += int((page[top + iy, left + ix] != popup[y0 + iy, x0 + ix]).any())
if bad: fail("%d pixels of the button differ from cell %d" % (bad, cell))
print("chooser drawn")
PY
# Objects by a stroke of the document: the stroke chooser offers the
# document's strokes, the second one chosen; Select leaves exactly the
# objects drawn with it.
"$python" - "$work/shapes.json" "$work/strokes.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["strokes"].append(dict(doc["strokes"][0], width=1.5))
objects = doc["pages"][0]["layers"][0]["objects"]
for i in (2, 5):
    objects[i]["stroke"] = 1
json.dump(doc, open(sys.argv[2], "w"))
PY
cat > "$work/by-stroke.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1500, 2]},
  {"dialog": [1037, 2]},
  {"dialog": [1052]}
]
JSON
mkdir -p "$work/snap-stroke"
check stroke-road 0 '' -- run play "$work/strokes.json" "$work/by-stroke.json" "$work/stroke-out.json" \
  --selection "$work/stroke-selection.json" --snapshot "$work/snap-stroke"
check stroke-selection 0 '^/pages/0/layers/0/objects/2 /pages/0/layers/0/objects/5$' -- selection "$work/stroke-selection.json"
# The chooser holds the chosen stroke itself (the second of its entries),
# the Stroke box went on with it, and its field draws that stroke: a dark
# line 1.5 points (2 pixels) thick across the middle of a white field.
chooser='
import json, sys
items = {i["id"]: i for i in json.load(open(sys.argv[1]))["items"]}
c = items[1037]
print(c["kind"], c["entries"], c["value"] == c["strokes"][1], items[1036]["value"])'
check stroke-chooser-value 0 "^popup \['4 pt', '1.5 pt'\] True 1.0$" -- \
  "$python" -c "$chooser" "$(ls "$work"/snap-stroke/*-Find-1001-end.json)"
check stroke-chooser-drawn 0 '^2$' -- "$python" - "$(ls "$work"/snap-stroke/*-Find-1001-end.json)" \
  "$(ls "$work"/snap-stroke/*-Find-1001-end.png)" <<'PY'
import json, sys
from PIL import Image
items = {i["id"]: i for i in json.load(open(sys.argv[1]))["items"]}
left, top, right, bottom = items[1037]["rect"]
im = Image.open(sys.argv[2]).convert("L")
column = [im.getpixel(((left + right) // 2, y)) for y in range(top + 3, bottom - 3)]
dark = [y for y, v in enumerate(column) if v < 64]
if not dark or any(v < 200 for y, v in enumerate(column) if y not in dark): sys.exit("field: %s" % column)
print(len(dark))
PY
# The attributes taken from a selected object put its stroke in the chooser.
cat > "$work/take-stroke.json" <<'JSON'
[
  {"select": ["/pages/0/layers/0/objects/5"]},
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1500, 2]}, {"dialog": [1059]}
]
JSON
mkdir -p "$work/snap-take"
check take-stroke-road 0 '' -- run play "$work/strokes.json" "$work/take-stroke.json" "$work/take-out.json" \
  --snapshot "$work/snap-take"
check taken-stroke 0 "^popup \['4 pt', '1.5 pt'\] True 1.0$" -- \
  "$python" -c "$chooser" "$(ls "$work"/snap-take/*-Find-1001-end.json)"

finish
