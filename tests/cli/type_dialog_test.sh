#!/usr/bin/env bash
# Type dialog: with every module loaded, a played script puts the caret
# range over "TM" of a letter, opens the dialog with Ctrl+T, sets
# Superscript, a leading of 14 points, Justified and a two-line drop cap,
# applies them, tightens the pair three times and gives "TM" the red ink
# from the Type palette's fill button. The written document is read by
# Python; the recording replayed on a fresh copy gives the same document;
# the render, read with numpy, shows "TM" raised off the baseline and every
# line but the last ending at the same place, which the unjustified letter
# does not; the pictures of the Character and Paragraph pages show the lines
# that group their items, and the Indent and Hyphens tabs their paragraph sign.
# usage: type_dialog_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_dialog "the type module is not built"
  exit 0
fi
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

# The letter: four lines of 12-point text in a frame from 72 to 300 points,
# and a red rectangle, so that the ink picker lists the red second.
"$python" - "$root/modules/fontstyler/tests/data/kerning-doc.json" "$work/letter.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
o = d["pages"][0]["layers"][0]["objects"][0]
o["frame"] = o["bounds"] = [72.0, 72.0, 200.0, 300.0]
o["content"]["chars"] = ("BRANDTM makes the quick brown fox jump over the lazy dog again and again "
                         "while the justified lines fill the frame from edge to edge.")
o["content"]["styles"][0]["size"] = 12.0
d["text"]["characterStyles"] = []
d["inks"].append({"color": {"components": [60000, 5000, 0, 0], "model": "rgb ", "tint": 65535},
                  "name": "Signal Red", "type": "solid"})
d["pages"][0]["layers"][0]["objects"].append({"kind": 4, "frame": [300, 72, 320, 120],
    "bounds": [300, 72, 320, 120], "fill": len(d["inks"]) - 1, "flags": ["closed"]})
json.dump(d, open(sys.argv[2], "w"))
PY
tighten='{"key": "Left", "modifiers": ["alt", "shift", "control"]}'
cat >"$work/road.json" <<JSON
[{"edit": "$text", "range": [5, 7]}, {"record": "start"},
 {"key": "T", "modifiers": ["control"]},
 {"dialog": [210, "Superscript"]},
 {"dialog": [2079, 2]}, {"dialog": [306, "Points"]}, {"dialog": [307, 14]}, {"dialog": [303, 1]},
 {"dialog": [2079, 3]}, {"dialog": [406, 2]},
 {"dialog": [3]},
 $tighten, $tighten, $tighten,
 {"menu": ["Palettes", "Type Palette"]}, {"dialog": [2302, 1150]}, {"dialog": [10, 2]},
 {"record": "stop"}]
JSON
check road 0 '' -- run --snapshot "$work/shots" play "$work/letter.json" "$work/road.json" "$work/out.json" \
  --record "$work/steps.json"

# The runs (first character: shift, kerning, ink) and the paragraph format.
runs() {
  "$python" - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
c = d["pages"][0]["layers"][0]["objects"][0]["content"]
for run in c["runs"]:
    s = c["styles"][run["style"]]
    ink = ",".join(map(str, s["ink"]["components"][:3])) if "ink" in s else "-"
    print("%d %s %s %s" % (run["first"], s.get("shift", 0), s.get("kerning", 0), ink))
f = c["formats"][c["paragraphs"][0]["format"]]
print("alignment %s leading %s drop %s" % (f["alignment"], f.get("leading"), f.get("dropCapSize")))
PY
}
check road-runs 0 '^0 0 0 -
5 -4.0 -0.75 60000,5000,0
7 0 0 -
alignment 4 leading 14.0 drop \[1, 2\]$' -- runs "$work/out.json"
check road-steps 0 '^26404 26405 26405 26405 26396$' -- "$python" -c '
import json, sys
print(" ".join(str(s["action"]) for s in json.load(open(sys.argv[1])) if s["owner"].strip() == "type"))' "$work/steps.json"
# The dialog's pages were shown: the Character page's last picture shows
# Superscript by 4.
check road-character-page 0 '^Superscript$
^4.00$' -- cat "$work"/shots/*-fontstyler-2003-end.txt

# The pictures of the Character and Paragraph pages as they opened, read with
# Pillow: left of every item, at x = 3, the rows of the pages' grouping ticks
# differ from the background, and the Character page's Name group line runs
# along row 31 to x = 57.
separators() {
  "$python" - "$1" <<'PY'
import sys
from PIL import Image
page = Image.open(sys.argv[1]).convert("RGB")
background = page.getpixel((1, 1))
def runs(points):
    out, start, prev = [], None, None
    for p in points:
        if start is None or p != prev + 1:
            if start is not None:
                out.append("%d-%d" % (start, prev))
            start = p
        prev = p
    if start is not None:
        out.append("%d-%d" % (start, prev))
    return " ".join(out)
print("x3", runs([y for y in range(page.height) if page.getpixel((3, y)) != background]))
print("row31", runs([x for x in range(70) if page.getpixel((x, 31)) != background]))
PY
}
check character-page-lines 0 '^x3 18-31 58-85 111-119 151-160 189-195
^row31 3-57$' -- separators "$(ls "$work"/shots/*-fontstyler-2003.png)"
check paragraph-page-lines 0 '^x3 20-59 95-185$' -- separators "$(ls "$work"/shots/*-fontstyler-2005.png)"

# The dialog's tabs as it opened and at the end (Indent chosen), read with
# Pillow: the paragraph sign (a filled bowl left of two stems, 6 by 9 pixels
# of black) stands before the name of the Indent tab, which the tab row
# scrolled into view (the Hyphens tab after it stands under the row's arrows,
# its name hidden), and on no tab shown at the opening.
signs() {
  "$python" - "$1" <<'PY'
import sys
from PIL import Image
rows = [".#####", "####.#", "####.#", ".###.#", "...#.#", "...#.#", "...#.#", "...#.#", "...#.#"]
picture = Image.open(sys.argv[1]).convert("RGB")
black = lambda x, y: picture.getpixel((x, y)) == (0, 0, 0)
found = []
for top in range(0, 20 - len(rows) + 1):
    for left in range(0, picture.width - 6 + 1):
        if all(black(left + c, top + r) == (rows[r][c] == "#") for r in range(len(rows)) for c in range(6)):
            found.append(left)
print("signs %d" % len(found))
PY
}
check tab-signs-opened 0 '^signs 0$' -- signs "$(ls "$work"/shots/*-fontstyler-2001.png)"
check tab-signs-end 0 '^signs 1$' -- signs "$(ls "$work"/shots/*-fontstyler-2001-end.png)"

# The recording replayed on a fresh copy of the letter.
cat >"$work/replay.json" <<JSON
[{"edit": "$text", "range": [5, 7]}, {"replay": "$work/steps.json"}]
JSON
check replayed 0 '' -- run play "$work/letter.json" "$work/replay.json" "$work/again.json"
check replayed-same 0 '' -- same_drawing "$work/out.json" "$work/again.json"

# The renders at 72 dpi (a pixel a point).
run render "$work/out.json" "$work/out.png" >/dev/null 2>&1
run render "$work/letter.json" "$work/letter.png" >/dev/null 2>&1
lines() {
  "$python" - "$1" <<'PY'
import sys
import numpy as np
from PIL import Image
ink = np.asarray(Image.open(sys.argv[1]).convert("L"))[:160, :320] < 128
rows = np.flatnonzero(ink.any(axis=1))
bands, start = [], rows[0]
for prev, row in zip(rows, rows[1:]):
    if row > prev + 1:
        bands.append((start, prev))
        start = row
bands.append((start, rows[-1]))
rights = [int(np.flatnonzero(ink[t:b + 1].any(axis=0))[-1]) for t, b in bands]
body = rights[:-1]
print("lines %d" % len(bands))
print("aligned" if max(body) - min(body) <= 1 and max(body) >= 300 - 3 and rights[-1] < min(body) - 20
      else "ragged %s" % rights)
# The first line: its baseline is where most columns' ink ends; raised ink is a run of
# columns between two that reach the baseline whose ink all ends at least 3
# pixels (points) above it.
t, b = bands[0]
line = ink[t:b + 1]
bottoms = [int(np.flatnonzero(line[:, c])[-1]) if line[:, c].any() else None for c in range(line.shape[1])]
ends = [x for x in bottoms if x is not None]
baseline = max(set(ends), key=ends.count)
raised = run = 0
for bottom in bottoms:
    if bottom is not None and bottom > baseline - 3:
        raised, run = max(raised, run), 0
    elif bottom is not None:
        run += 1
print("raised %s" % ("yes" if raised >= 8 else "no (%d columns)" % raised))
PY
}
check render-justified 0 '^lines 4
aligned
raised yes$' -- lines "$work/out.png"
check render-letter-ragged 0 '^lines 4
ragged .*
raised no' -- lines "$work/letter.png"
finish
