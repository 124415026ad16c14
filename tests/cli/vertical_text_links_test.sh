#!/usr/bin/env bash
# Vertical text and its links, with every module loaded: a text set
# vertically (its characters upright one under the other, in columns from
# the frame's right edge) gets a URL on four of its characters through the
# URL Tag palette; the SVG export's link area for them covers exactly where
# rsvg draws those characters: the pixels that differ between the export of
# the text and that of one with those characters made blanks, which keep
# every other character where it was. The PDF export puts every character
# where the host lays it out and its link annotation over exactly the linked
# ones (read with poppler and qpdf); the HTML export's picture of the text
# has its map's area over the linked characters (read with Pillow).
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

# PDF: the characters stand where the host lays them out, as poppler reads
# the file: the first column's glyphs ("Plain sans, bold") one under the other inside the
# column down the frame's right edge (420), and the link's annotation holds
# exactly the four linked ones ("sans", the first column's 6th to 9th).
if command -v pdftotext >/dev/null && command -v qpdf >/dev/null; then
  check pdf 0 '^$' -- run convert "$work/linked.json" "$work/out.pdf"
  check pdf-column-and-link 0 '^column 14 upright link 4 sans$' -- "$python" - "$work/out.pdf" <<'PY'
import json, re, subprocess, sys
pdf = sys.argv[1]
bbox = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True, check=True).stdout
glyphs = [(float(a), float(b), float(c), float(d), t) for a, b, c, d, t in
          re.findall(r'xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<', bbox)]
column = sorted((g for g in glyphs if g[2] > 400), key=lambda g: g[1])
upright = all(403 <= g[0] and g[2] <= 420 and abs((g[0] + g[2]) / 2 - 412) < 2 for g in column) and \
    all(a[3] <= b[1] + 0.01 for a, b in zip(column, column[1:]))
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-key=pages", "--json-key=qpdf", pdf],
                                capture_output=True, check=True).stdout)
objects = {k[4:]: v.get("value") for d in doc["qpdf"][1:] for k, v in d.items() if k.startswith("obj:")}
get = lambda v: objects[v] if isinstance(v, str) and v.endswith(" R") else v
[ref] = get(get(doc["pages"][0]["object"])["/Annots"])
x1, y1, x2, y2 = get(ref)["/Rect"]
left, right, top, bottom = min(x1, x2), max(x1, x2), 792 - max(y1, y2), 792 - min(y1, y2)
held = [g for g in glyphs if left - 1 <= g[0] and g[2] <= right + 1 and top - 1 <= g[1] and g[3] <= bottom + 1]
print("column %d %s link %d %s" % (len(column), "upright" if upright else "not upright", len(held),
                                   "".join(g[4] for g in held)))
PY
fi
# HTML (written into a folder of its name): the text is a picture of the
# host's drawing; its map's one area covers the linked characters (drawn
# blue) in that picture, a column wide and four characters long.
check html 0 '^$' -- run convert "$work/linked.json" "$work/out.htm"
check html-area-covers-the-link 0 '^ok 1 area$' -- "$python" - "$work/out/out.htm" <<'PY'
import os, re, sys
import numpy
from PIL import Image
page = open(sys.argv[1]).read()
img = re.search(r'<img src="([^"]+)"[^>]*usemap="#([^"]+)"', page)
areas = re.findall(r'<area [^>]*coords="([\d,]+)"', page)
if img is None or len(areas) != 1:
    print("picture", img, "areas", areas); sys.exit()
picture = numpy.asarray(Image.open(os.path.join(os.path.dirname(sys.argv[1]), img.group(1))).convert("RGB")).astype(int)
blue = (picture[..., 2] > 150) & (picture[..., 0] < 110) & (picture[..., 1] < 110)
ys, xs = numpy.nonzero(blue)
l, t, r, b = (int(v) for v in areas[0].split(","))
inside = xs.size > 0 and l - 1 <= xs.min() and xs.max() <= r + 1 and t - 1 <= ys.min() and ys.max() <= b + 1
# Tight: about a column wide, within a character's cell of the ink's length,
# taller than wide.
tight = r - l <= 3 * (xs.max() - xs.min() + 1) and b - t <= ys.max() - ys.min() + 20 and b - t > r - l \
    if xs.size else False
print("ok 1 area" if inside and tight else "area %s, blue %s" % (areas[0], (xs.min(), ys.min(), xs.max(), ys.max())))
PY
finish
