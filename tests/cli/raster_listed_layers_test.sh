#!/usr/bin/env bash
# lumaro convert --layers to the raster module's formats, every module
# loaded: only the objects of the listed layers are written, within their
# bounds, and ImageMagick finds the file equal to the host's own render of a
# document holding those objects alone, cut to the same bounds.
# usage: raster_listed_layers_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
cd "$work" || exit 1
# The sample's first page split into layers A (its first three objects) and
# B (the rest), a document of A alone, and the bounds of A's objects.
/usr/bin/python3 - "$sample" <<'PY' >bounds.txt
import copy, json, math, sys
d = json.load(open(sys.argv[1]))
d["pages"] = d["pages"][:1]
layer = d["pages"][0]["layers"][0]
a, b = copy.deepcopy(layer), copy.deepcopy(layer)
a["name"], a["objects"] = "A", layer["objects"][:3]
b["name"], b["objects"] = "B", layer["objects"][3:]
d["pages"][0]["layers"] = [a, b]
json.dump(d, open("two_layers.json", "w"))
d["pages"][0]["layers"] = [a]
json.dump(d, open("layer_a.json", "w"))
def geometry(objects):
    boxes = [o["bounds"] for o in objects]
    top, left = math.floor(min(x[0] for x in boxes)), math.floor(min(x[1] for x in boxes))
    bottom, right = math.ceil(max(x[2] for x in boxes)), math.ceil(max(x[3] for x in boxes))
    return f"{right - left}x{bottom - top}+{left}+{top}"
print(geometry(a["objects"]), geometry(layer["objects"]))
PY
read -r geometry both_geometry <bounds.txt
check render-layer-a 0 '^$' -- run render layer_a.json layer_a.png
/usr/bin/convert layer_a.png -crop "$geometry" +repage PNG24:layer_a_cut.png

for format in png tif bmp; do
  check "write-listed-$format" 0 '^$' -- run convert two_layers.json "listed.$format" --layers A
  check "listed-$format-size" 0 "^${geometry%%+*}\$" -- /usr/bin/identify -format '%wx%h\n' "listed.$format"
  check "listed-$format-pixels" 0 '^0$' -- sh -c \
    "/usr/bin/convert listed.$format PNG24:listed_$format.png && \
     /usr/bin/compare -metric AE -fuzz 2% listed_$format.png layer_a_cut.png null: 2>&1"
done
# Both layers listed: the picture spans every object of the page.
check write-both 0 '^$' -- run convert two_layers.json both.tif --layers A,B
check both-size 0 "^${both_geometry%%+*}\$" -- /usr/bin/identify -format '%wx%h\n' both.tif
check render-both 0 '^$' -- run render two_layers.json both_page.png
check both-pixels 0 '^0$' -- sh -c \
  "/usr/bin/convert both_page.png -crop '$both_geometry' +repage PNG24:both_cut.png && \
   /usr/bin/convert both.tif PNG24:both.png && /usr/bin/compare -metric AE -fuzz 2% both.png both_cut.png null: 2>&1"

finish
