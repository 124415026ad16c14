#!/usr/bin/env bash
# Text ruler: with every module loaded, a played script selects two
# paragraphs of a letter, shows the text ruler (Ctrl+Alt+T: the Type
# palette with its ruler) and works the ruler: a
# click adds a tab stop at 1.5 in, the left margin is dragged to 0.5 in, a
# tab stop is dragged off, one is set in the Tabs dialog (Decimal, 2.25 in,
# leader "."), and "Decimal Tab" picked from the tab kind menu makes the
# next click add a decimal tab stop. Python reads the paragraphs' rulers
# from the written document and Pillow finds the tab markers in the ruler's
# snapshot.
# usage: type_ruler_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_ruler "the type module is not built"
  exit 0
fi
doc=$root/modules/fontstyler/tests/data/ruler-letter.json # three paragraphs, 300 pt wide, in inches
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

# The ruler item's pixels: the text starts 10 pixels in, one point a pixel;
# the left margin marker is taken on the ruler's bottom row, tab stops and
# free space in its middle.
at() { echo "[$((10 + $1)), $2]"; }
cat >"$work/ruler.json" <<JSON
[{"edit": "$text", "range": [14, 30]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"dialog": [1205, {"press": $(at 108 8)}]}, {"dialog": [1205, {"release": $(at 108 8)}]},
 {"dialog": [1205, {"press": $(at 200 8)}]}, {"dialog": [1205, {"release": $(at 200 8)}]},
 {"dialog": [1205, {"press": $(at 0 14)}]}, {"dialog": [1205, {"move": $(at 20 14)}]},
 {"dialog": [1205, {"release": $(at 36 14)}]},
 {"dialog": [1205, {"press": $(at 200 8)}]}, {"dialog": [1205, {"release": $(at 200 -5)}]},
 {"dialog": [1205, {"double-click": $(at 108 8)}]}, {"dialog": [2213]}, {"dialog": [2220, 2.25]},
 {"dialog": [2222, "."]}, {"dialog": [1]},
 {"dialog": [2321, {"arrow": 2323, "choose": "Decimal Tab"}]},
 {"dialog": [1205, {"press": $(at 250 8)}]}, {"dialog": [1205, {"release": $(at 250 8)}]},
 {"select": ["$text"]}]
JSON
check ruler-play 0 '^$' -- run --snapshot "$work/shots" play "$doc" "$work/ruler.json" "$work/out.json"

# Each paragraph: "left first | kind@position leader ..." from the written document.
rulers() {
  "$python" - "$1" <<'PY'
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
for p in content["paragraphs"]:
    f = content["formats"][p["format"]]
    tabs = content["rulers"][f["ruler"]]["tabs"] if "ruler" in f else []
    print("%g %g |" % (f.get("leftMargin", 0), f.get("firstLine", 0)),
          " ".join("%d@%g%s" % (t["kind"], t["position"], chr(t["leader"]) if t.get("leader") else "") for t in tabs))
PY
}
check ruler-paragraphs 0 '^0 0 \|\s*$
^36 36 \| 3@162\. 3@250$
^36 36 \| 3@162\. 3@250$' -- rulers "$work/out.json"

# The tab markers in the palette's last snapshot, the whole text selected
# (the first paragraph has no tab stops, so both are drawn as mixed, in
# grey): each tab stop's stem is a dark column over the ruler's marker rows
# at 10 + its position (one point a pixel), within a pixel; the face and
# the strip are lighter.
stems() {
  "$python" - "$1" <<'PY'
import glob, sys
import numpy as np
from PIL import Image
shot = sorted(glob.glob(sys.argv[1] + "/*-fontstyler-9998-end.png"))[-1]
a = np.asarray(Image.open(shot).convert("L")).astype(int)
rows = a[26:34, :]  # below the hanging markers, above the left margin's
dark = [x for x in range(a.shape[1]) if (rows[:, x] < 160).all()]
for want in (162, 200, 250):  # 200 was dragged off
    print(want, "found" if any(abs(x - (10 + want)) <= 1 for x in dark) else "missing")
PY
}
check ruler-snapshot-stems 0 '^162 found
^200 missing
^250 found$' -- stems "$work/shots"
finish
