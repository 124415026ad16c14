#!/usr/bin/env bash
# A vector transparency given through the gradient suite by another module
# (the transparency probe's Edit menu command): the black rectangle gets a
# transparency object over its bounds filled with a grey directional
# gradient, kept by the document file and by convert byte for byte, drawn
# over the red rectangle beneath as ImageMagick composites black over red
# through its own left-to-right gradient mask, and taken back by Undo.
# usage: gradient_transparency_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/gradient_lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_transparency_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
box='"/pages/0/layers/0/objects/1"'
printf '[{"select": [%s]}, {"menu": ["Edit", "Directional Transparency"]}]\n' "$box" >"$work/give.json"
check play-give 0 '^$' -- run play "$work/in.json" "$work/give.json" "$work/out.json"

# The transparency object: a rectangle over the box whose fill is an 'ObFl'
# ink of version 223 marked as grey levels (0x200), from grey 0 to 65535.
mask() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
o = d["pages"][0]["layers"][0]["objects"][1]
t = o["transparencyObject"]
ink = d["inks"][t["fill"]]
data = base64.b64decode(ink["data"])
version, _, kind, flags = struct.unpack_from("<4i", data, 0)
n = struct.unpack_from("<i", data, 32)[0]
greys = [struct.unpack_from("<H", data, 848 + 60 * i + 4 + 12)[0] for i in range(n)]
print(d["version"], t["kind"], *t["frame"], ink["type"], version, kind, flags & 0x200, *greys)' "$1"
}
check stored 0 '^16 4 100.0 100.0 200.0 300.0 ObFl 223 2 512 0 65535$' -- mask "$work/out.json"
# convert keeps the transparency object and its ink as they are.
check convert-out 0 '^$' -- run convert "$work/out.json" "$work/again.json"
check kept 0 '^same$' -- /usr/bin/python3 -c 'import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
def part(d):
    t = d["pages"][0]["layers"][0]["objects"][1]["transparencyObject"]
    return t, d["inks"][t["fill"]]
print("same" if part(a) == part(b) else "differ")' "$work/out.json" "$work/again.json"

# The render of the box against ImageMagick's directional composite.
check render 0 '^$' -- run render "$work/out.json" "$work/page.png"
box_matches_directional_reference "$work/page.png"
# Opaque black at the right edge, the red shows through at the left.
check edges 0 '^left 25[0-5] 0 0 right [0-4] 0 0$' -- /usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
print("left", *im.getpixel((0, 50)), "right", *im.getpixel((199, 50)))' "$work/box.png"

# The SVG export holds the box in a group masked by the transparency object
# drawn as grey levels: rsvg's picture of it matches the render on every
# pixel within 2 % (drawn opaque, the 20000 pixels of the box would differ).
check svg 0 '^$' -- run convert "$work/out.json" "$work/out.svg" --set separatePages=0
check svg-xml 0 '' -- xmllint --noout "$work/out.svg"
check svg-mask 0 '^1 1$' -- /usr/bin/python3 -c 'import sys, xml.etree.ElementTree as ET
n = "{http://www.w3.org/2000/svg}"
root = ET.parse(sys.argv[1]).getroot()
masks = root.findall(".//" + n + "mask")
used = [g for g in root.iter(n + "g") if g.get("mask") == "url(#%s)" % masks[0].get("id")]
print(len(masks), len(used))' "$work/out.svg"
check svg-renders 0 '' -- rsvg-convert -d 72 -p 72 -b white -o "$work/svg.png" "$work/out.svg"
check svg-flat 0 '' -- /usr/bin/convert "$work/svg.png" -alpha off "$work/svg-rgb.png"
check page-flat 0 '' -- /usr/bin/convert "$work/page.png" -alpha off "$work/page-rgb.png"
check svg-matches 0 '^0$' -- /usr/bin/compare -metric AE -fuzz 2% "$work/svg-rgb.png" "$work/page-rgb.png" null:

# Undone, the box has no transparency object and draws black again.
printf '[{"select": [%s]}, {"menu": ["Edit", "Directional Transparency"]}, {"menu": ["Edit", "Undo"]}]\n' \
  "$box" >"$work/undo.json"
check play-undo 0 '^$' -- run play "$work/in.json" "$work/undo.json" "$work/undone.json"
check undone 0 '^none$' -- /usr/bin/python3 -c 'import json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][1]
print("none" if "transparencyObject" not in o else "kept")' "$work/undone.json"

# Nothing selected: the command changes nothing.
printf '[{"menu": ["Edit", "Directional Transparency"]}]\n' >"$work/none.json"
check play-none 0 '' -- run play "$work/in.json" "$work/none.json" "$work/unchanged.json"
check unchanged 0 '^none$' -- /usr/bin/python3 -c 'import json, sys
o = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][1]
print("none" if "transparencyObject" not in o else "kept")' "$work/unchanged.json"
finish
