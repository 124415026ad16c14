#!/usr/bin/env bash
# Flash's drawing hooks, every module loaded, as yaswfp reads the movies.
# The lines' widths in whole points: four lines of pens 0.5, 2.75, 4 and
# 12.875 points leave as line styles of 1, 2, 4 and 12 points (20 twips a
# point): a width is truncated, and a pen narrower than a point keeps one
# point, so the line stays visible. Text inside a clip is held until the
# clip ends: a picture drawn after it inside the clip is written first, the
# text after it, each at the depth it was drawn at, under the clip; without
# the clip the text is written before the picture.
# usage: flash_hooks_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Flash.LMT" ] || ! /usr/bin/python3 -c 'import yaswfp' 2>/dev/null; then
  skip flash-hooks "the Flash module or python3-yaswfp is missing"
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

# The sample's title and a square of an owned ink (drawn as a picture), in a
# clip group and loose.
/usr/bin/python3 - "$sample" "$work/clipped.json" "$work/loose.json" <<'PY'
import base64, json, sys
doc = json.load(open(sys.argv[1]))
title = next(o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("name") == "title")
doc["pages"] = doc["pages"][:1]
doc["pages"][0]["layers"] = doc["pages"][0]["layers"][:1]
doc["inks"].append({"type": "vkfl", "name": "Owned", "data": base64.b64encode(bytes(8)).decode()})
rect = lambda frame, fill: {"kind": 4, "fill": fill, "flags": ["closed"], "frame": frame, "bounds": frame}
square = rect([100, 60, 160, 140], len(doc["inks"]) - 1)
clip = {"kind": 99, "flags": [16], "frame": [60, 60, 200, 560], "bounds": [60, 60, 200, 560],
        "members": [rect([60, 60, 200, 560], 2), title, square]}
for objects, out in (([clip], sys.argv[2]), ([title, square], sys.argv[3])):
    doc["pages"][0]["layers"][0]["objects"] = objects
    json.dump(doc, open(out, "w"))
PY
order() {
  /usr/bin/python3 -c '
import sys
from yaswfp import swfparser
tags = swfparser.parsefile(sys.argv[1]).tags
kinds, out = {}, []
for t in tags:
    if t.name == "DefineText2":
        kinds[t.CharacterID] = "text"
    elif t.name.startswith("DefineBits"):
        out.append("picture")
    elif t.name == "DefineShape":
        kinds[t.ShapeId] = "shape"
    elif t.name == "PlaceObject2":
        clip = " clips to %d" % t.ClipDepth if t.PlaceFlagHasClipDepth else ""
        out.append("%s at %d%s" % (kinds.get(t.CharacterId, "?"), t.Depth, clip))
print(", ".join(out))' "$1"
}
check convert-clipped 0 '^$' -- run convert "$work/clipped.json" "$work/clipped.swf"
check clipped-text-held 0 '^shape at 2 clips to 4, picture, shape at 4, text at 3$' -- order "$work/clipped.swf"
check convert-loose 0 '^$' -- run convert "$work/loose.json" "$work/loose.swf"
check loose-text-first 0 '^text at 2, picture, shape at 3$' -- order "$work/loose.swf"

finish
