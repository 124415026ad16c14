#!/usr/bin/env bash
# The Document Layout palette through `lumaro play`, every module loaded:
# rows pressed on the expand box of page 2, on page 2's row, on a layer of
# page 2 and on page 1's expand box, then the palette menu opened. The
# written document is on page 2 and that layer, its stored expansion state
# (read by a reader of its own) holds the two opened pages, the palette's
# picture shows the rows (PIL), the menu's enabling follows the selected
# layer, and `lumaro render` draws the page the palette went to
# (ImageMagick against the sample's page rendered directly).
# usage: layout_palette_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
reader=$root/modules/sheetdeck/tests/data/read_expansion_store.py
# The sample with page 2's "Shared notes" hidden there: pressing its row shows it.
hidden=$work/hidden.json
"$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
layer = f["pages"][2]["layers"][3]
assert layer["name"] == "Shared notes"
layer["visible"] = False
json.dump(f, open(sys.argv[2], "w"))' "$sample" "$hidden"

# Collapsed: 1 Master, 2 Intro, 3 Body, 4 End. Body opened: 4 Shared notes,
# 5 Text B, 6 its master row, 7 End. The boxes lie at the rows' left.
cat >"$work/rows.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 3, "x": 5}]},
 {"dialog": [100, {"row": 3}]},
 {"dialog": [100, {"row": 4}]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"dialog": [101, {"menu": ""}]}]
JSON
mkdir -p "$work/snap"
check play-rows 0 '^$' -- run play "$hidden" "$work/rows.json" "$work/out.json" --snapshot "$work/snap"
check went-to-page-2-and-its-layer 0 '^2 3 Shared notes$' -- "$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
d = f["document"]
print(d["currentPage"], d["currentLayer"], f["pages"][d["currentPage"]]["layers"][d["currentLayer"]]["name"])' \
  "$work/out.json"
# The stored expansion state: the sample had none; now pages Body and Intro are open.
"$python" -c '
import base64, json, sys
streams = json.load(open(sys.argv[1]))["streams"]
data = [s["data"] for s in streams if s["owner"] == "LayD" and s["id"] == 1000][0]
open(sys.argv[2], "wb").write(base64.b64decode(data))' "$work/out.json" "$work/store.bin"
check store-reads 0 '^\[' -- "$python" "$reader" "$work/store.bin"
check two-pages-open 0 '^2$' -- "$python" -c '
import json, subprocess, sys
pages = json.loads(subprocess.check_output([sys.argv[1], sys.argv[2], sys.argv[3]]))
print(sum(1 for p in pages if p["page"] == 1))' "$python" "$reader" "$work/store.bin"
# The palette's end picture: eight rows drawn (Intro opened too), the
# pressed layer's row highlighted in the selection colour.
end=$(ls "$work"/snap/*-sheetdeck-4999-end.png 2>/dev/null | head -1)
check rows-drawn 0 '^ok$' -- "$python" -c '
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
top, h = 34, 18
# A row is drawn where its name cell holds dark text pixels.
drawn = [any(sum(im.getpixel((x, top + r * h + 9))) < 200 for x in range(45, 120)) for r in range(10)]
assert drawn[:10].count(True) >= 9, drawn
selected = [r for r in range(10) if any(im.getpixel((x, top + r * h + 4)) == (153, 204, 255) for x in range(40, 140))]
assert len(selected) == 1, selected
print("ok")' "$end"
# The menu opened with a layer on two pages selected: unsharing and
# deleting it are offered; linking masters and merging (one layer) are not.
menu=$(ls "$work"/snap/*-sheetdeck-4999-end.json 2>/dev/null | head -1)
check menu-enabling 0 '^\[14, 15, 18\]$' -- "$python" -c '
import json, sys
items = json.load(open(sys.argv[1]))["items"]
menu = [i for i in items if i["id"] == 101][0]
separators = {n + 1 for n, e in enumerate(menu["entries"]) if e == "-"}
print([n for n in menu["disabled"] if n not in separators])' "$menu"
check onion-skin-button-shown 0 '^True$' -- "$python" -c '
import json, sys
print([i["visible"] for i in json.load(open(sys.argv[1]))["items"] if i["id"] == 1150][0])' "$menu"
# The page the palette went to, rendered: its layer shown again, as the
# sample (where it was never hidden) draws it, unlike the hidden fixture.
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png" --page 3
check render-sample 0 '^$' -- run render "$sample" "$work/body.png" --page 3
check render-hidden 0 '^$' -- run render "$hidden" "$work/hidden.png" --page 3
check layer-shown 0 '^0' -- /usr/bin/compare -metric AE "$work/out.png" "$work/body.png" null:
check was-hidden 1 '' -- bash -c '[ "$(/usr/bin/compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]' _ "$work/out.png" \
  "$work/hidden.png"

# A damaged stored expansion state is refused: every row starts collapsed
# and the palette still opens a page.
"$python" -c '
import json, sys
f = json.load(open(sys.argv[1]))
for s in f["streams"]:
    if s["owner"] == "LayD" and s["id"] == 1000:
        s["data"] = "AAAAAAEAAAA="
json.dump(f, open(sys.argv[2], "w"))' "$work/out.json" "$work/damaged.json"
printf '[{"menu": ["Palettes", "Document Layout..."]}, {"dialog": [100, {"row": 4, "x": 5}]}]' >"$work/open4.json"
check play-damaged 0 '^$' -- run play "$work/damaged.json" "$work/open4.json" "$work/damaged-out.json"
"$python" -c '
import base64, json, sys
streams = json.load(open(sys.argv[1]))["streams"]
open(sys.argv[2], "wb").write(base64.b64decode([s["data"] for s in streams if s["owner"] == "LayD"][0]))' \
  "$work/damaged-out.json" "$work/damaged.bin"
check damaged-one-page-open 0 '^1$' -- "$python" -c '
import json, subprocess, sys
pages = json.loads(subprocess.check_output([sys.argv[1], sys.argv[2], sys.argv[3]]))
print(sum(1 for p in pages if p["page"] == 1))' "$python" "$reader" "$work/damaged.bin"

# Rows that are not there are refused by name, nothing written.
printf '[{"menu": ["Palettes", "Document Layout..."]}, {"dialog": [100, {"row": 9}]}]' >"$work/past.json"
check row-past-the-list 1 'row 9 of item 100' -- run play "$sample" "$work/past.json" "$work/past-out.json"
check past-left-nothing 1 '' -- test -e "$work/past-out.json"
finish
