#!/usr/bin/env bash
# Flash: the lines' widths in whole points, every module loaded. Four lines
# of pens 0.5, 2.75, 4 and 12.875 points leave as line styles of 1, 2, 4 and
# 12 points (20 twips a point), as yaswfp reads the movie: a width is
# truncated, and a pen narrower than a point keeps one point, so the line
# stays visible.
# usage: flash_pen_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Flash.LMT" ] || ! /usr/bin/python3 -c 'import yaswfp' 2>/dev/null; then
  skip flash-pen "the Flash module or python3-yaswfp is missing"
  exit 0
fi
use_all_modules
/usr/bin/python3 - "$sample" "$work/pens.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
widths = (0.5, 2.75, 4.0, 12.875)
doc["strokes"] = [{"cap": cap, "dash": 0, "join": join, "miterLimit": 4.0, "type": 1, "width": w}
                  for w, cap, join in zip(widths, ("round", "square", "butt", "round"),
                                          ("miter", "bevel", "round", "miter"))]
lines = []
for n in range(len(widths)):
    v = 100 + 40 * n
    lines.append({"kind": 3, "frame": [v, 100, v, 400], "bounds": [v, 100, v, 400], "pen": 1, "stroke": n,
                  "points": [[100, v], [400, v]]})
doc["pages"] = doc["pages"][:1]
doc["pages"][0]["layers"] = doc["pages"][0]["layers"][:1]
doc["pages"][0]["layers"][0]["objects"] = lines
json.dump(doc, open(sys.argv[2], "w"))
PY
check convert-pens 0 '^$' -- run convert "$work/pens.json" "$work/pens.swf"
check line-widths 0 '^20 40 80 240$' -- /usr/bin/python3 -c '
import sys
from yaswfp import swfparser
widths = [s.Width for t in swfparser.parsefile(sys.argv[1]).tags if t.name.startswith("DefineShape")
          for s in t.Shapes.LineStyles.LineStyles]
print(*widths)' "$work/pens.swf"

finish
