#!/usr/bin/env bash
# A closed polygon is outlined all the way round: the host's render strokes
# its closing edge (from the last point back to the first) as it strokes
# the others, and an open path is left open. Read from the rendered PNG
# with cairo's PNG reader.
# usage: closed_outline_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if ! /usr/bin/python3 -c 'import cairo' 2>/dev/null; then
  skip closed-outline "python3-cairo is not installed"
  exit 0
fi
use_all_modules
# The sample's pentagon, and an open copy of it below, on a page of their own.
/usr/bin/python3 - "$sample" "$work/outlines.json" <<'EOF'
import copy, json, sys
doc = json.load(open(sys.argv[1]))
page = doc["pages"][0]
pentagon = next(o for layer in page["layers"] for o in layer.get("objects", [])
                if o["kind"] == 9 and "closed" in o.get("flags", []))
# Outlined only: a fill would ink the edge's pixels whether it is stroked or not.
pentagon.pop("fill", None)
open_copy = copy.deepcopy(pentagon)
open_copy["flags"] = []
open_copy["points"] = [[h, v + 150] for h, v in pentagon["points"]]
open_copy["frame"] = open_copy["bounds"] = [b + (150 if i in (0, 2) else 0) for i, b in enumerate(pentagon["frame"])]
page["layers"] = [dict(page["layers"][0], objects=[pentagon, open_copy])]
doc["pages"] = [page]
doc["document"]["currentPage"] = 0
json.dump(doc, open(sys.argv[2], "w"))
EOF
check render 0 '^$' -- run render "$work/outlines.json" "$work/outlines.png" --dpi 144
edge_inked() {  # edge_inked PNG DOC INDEX: "inked" or "blank" at the middle of the closing edge of object INDEX
  /usr/bin/python3 - "$@" <<'EOF'
import json, sys
import cairo
picture = cairo.ImageSurface.create_from_png(sys.argv[1])
obj = json.load(open(sys.argv[2]))["pages"][0]["layers"][0]["objects"][int(sys.argv[3])]
(h1, v1), (h2, v2) = obj["points"][-1], obj["points"][0]
data, stride, scale = picture.get_data(), picture.get_stride(), 2.0
# A few pixels around the middle of the edge from the last point to the first.
x, y = round((h1 + h2) / 2 * scale), round((v1 + v2) / 2 * scale)
dark = [min(data[j * stride + 4 * i:j * stride + 4 * i + 3]) < 128
        for j in range(y - 2, y + 3) for i in range(x - 2, x + 3)]
print("inked" if any(dark) else "blank")
EOF
}
check closed-edge-stroked 0 '^inked$' -- edge_inked "$work/outlines.png" "$work/outlines.json" 0
check open-path-left-open 0 '^blank$' -- edge_inked "$work/outlines.png" "$work/outlines.json" 1
finish
