#!/usr/bin/env bash
# Vertical text and its links, with every module loaded: a text set
# vertically (its characters upright one under the other, in columns from
# the frame's right edge) gets a URL on four of its characters through the
# URL Tag palette; the SVG export's link area for them covers exactly where
# rsvg draws those characters: the pixels that differ between the export of
# the text and that of one with those characters made blanks, which keep
# every other character where it was.
# usage: vertical_text_links_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in xmllint rsvg-convert; do
  if ! command -v "$tool" >/dev/null || [ ! -x /usr/bin/convert ]; then
    skip vertical-text-links "$tool or ImageMagick is not installed"
    exit 0
  fi
done
use_all_modules
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

# vertical OUT CHARS: the styled sample's text set vertically in a tall frame.
vertical() {
  "$python" - "$root/samples/styled-text.json" "$1" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
o = doc["pages"][0]["layers"][0]["objects"][0]
o["bounds"] = o["frame"] = [72.0, 300.0, 400.0, 420.0]
o["content"]["chars"] = sys.argv[3]
o["content"]["runs"] = [{"first": 0, "style": 0}]
o["content"]["paragraphs"] = [{"first": 0, "format": 0}]
o["content"]["flags"] = o["content"].get("flags", 0) | 0x400
json.dump(doc, open(sys.argv[2], "w"))
PY
}
vertical "$work/in.json" "Plain sans, bold serif"
vertical "$work/blank.json" "Plain     , bold serif"
printf '[{"edit": "%s", "range": [6, 10]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [1000, "www.example.org"]},
  {"dialog": [167]}]' "$text" >"$work/link.json"
check link 0 '^$' -- run play "$work/in.json" "$work/link.json" "$work/linked.json"
check svg 0 '^$' -- run convert "$work/linked.json" "$work/out.svg" --set separatePages=0
check svg-valid 0 '' -- xmllint --noout "$work/out.svg"
# Where the characters are drawn, as rsvg draws the two exports at a pixel
# a point: the box of the pixels that differ.
check blank-svg 0 '^$' -- run convert "$work/blank.json" "$work/blank.svg" --set separatePages=0
check svg-renders 0 '' -- rsvg-convert --dpi-x 72 --dpi-y 72 -b white -o "$work/linked.png" "$work/out.svg"
check blank-renders 0 '' -- rsvg-convert --dpi-x 72 --dpi-y 72 -b white -o "$work/blank.png" "$work/blank.svg"
drawn=$(/usr/bin/convert "$work/linked.png" "$work/blank.png" -compose difference -composite -threshold 10% -trim \
  -format '%w %h %X %Y' info: 2>/dev/null)
check area-covers-the-characters 0 '^ok 1 area$' -- "$python" - "$drawn" "$work/out.svg" <<'PY'
import re, sys
import xml.etree.ElementTree as ET
w, h, x, y = (int(v) for v in sys.argv[1].split())
drawn = (x, y, x + w, y + h)  # left, top, right, bottom in points (72 dpi)
# Each linked polygon on the page: its points moved by the translations of
# the groups around it.
root = ET.parse(sys.argv[2]).getroot()
parents = {child: parent for parent in root.iter() for child in parent}
boxes = []
for polygon in root.iter("{http://www.w3.org/2000/svg}polygon"):
    node, dx, dy, linked = polygon, 0.0, 0.0, False
    while node in parents:
        node = parents[node]
        linked = linked or node.tag.endswith("}a")
        m = re.match(r"translate\(([-\d.]+),([-\d.]+)\)", node.get("transform", ""))
        if m:
            dx, dy = dx + float(m.group(1)), dy + float(m.group(2))
    if not linked:
        continue
    xs, ys = zip(*[(float(p.split(",")[0]) + dx, float(p.split(",")[1]) + dy) for p in polygon.get("points").split()])
    boxes.append((min(xs), min(ys), max(xs), max(ys)))
if len(boxes) != 1:
    print("areas:", boxes); sys.exit()
l, t, r, b = boxes[0]
inside = l - 1 <= drawn[0] and t - 1 <= drawn[1] and drawn[2] <= r + 1 and drawn[3] <= b + 1
# Tight: one column wide and four characters long, within a character's
# cell of the ink on every side; taller than wide, as the column runs.
tight = r - l <= 2.5 * w and t >= drawn[1] - 20 and b <= drawn[3] + 20
upright = b - t > r - l
print("ok 1 area" if inside and tight and upright else "area %s, drawn %s" % (boxes[0], drawn))
PY
finish
