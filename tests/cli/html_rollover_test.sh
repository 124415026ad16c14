#!/usr/bin/env bash
# HTML pages that answer the pointer: web buttons (through the tests' owner,
# which draws them red, green on rollover and blue pressed) become pictures
# swapped by the page's script, played without a browser by
# html_rollover_check.py (html.parser and Pillow); a run of text linked
# through the URL palette is a link around exactly its characters. Every
# page passes tidy and xmllint.
# usage: html_rollover_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! /usr/bin/python3 -c 'import PIL' 2>/dev/null || ! command -v tidy >/dev/null; then
  skip html-rollover "Pillow or tidy is not installed"
  exit 0
fi
python=/usr/bin/python3
check=$here/html_rollover_check.py

# One page: a rectangle, and over it web buttons with every look, with the
# pressed look only, and with none but the normal one.
"$python" - "$sample" "$work/buttons.json" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
page = doc["pages"][0]
shape = page["layers"][0]["objects"][0]
shape["frame"], shape["bounds"] = [10, 10, 190, 290], [9.5, 9.5, 190.5, 290.5]
def button(frame, *words):
    return {"kind": 52, "owner": "CWEB", "frame": frame, "bounds": frame,
            "plugin": base64.b64encode(struct.pack("<4i", *words)).decode(), "pluginSize": 16}
page["layers"] = [page["layers"][0]]
page["layers"][0]["objects"] = [button([20, 20, 60, 100], 1, 1, 1, 0), shape,
                                button([100, 20, 140, 100], 1, 0, 1, 2), button([100, 150, 140, 230], 1, 0, 0, 0)]
page["rect"] = [0, 0, 200, 300]
doc["pages"] = [page]
doc["document"]["pageSize"] = [300, 200]
json.dump(doc, open(sys.argv[2], "w"))
# The same buttons alone, and two buttons that meet (the upper one with a
# rollover look), for table layout.
objects = page["layers"][0]["objects"]
page["layers"][0]["objects"] = objects[:1] + objects[2:]
json.dump(doc, open(sys.argv[2].replace(".json", "-alone.json"), "w"))
page["layers"][0]["objects"] = [button([20, 20, 60, 100], 1, 1, 1, 0), button([40, 60, 80, 140], 1, 1, 0, 0)]
json.dump(doc, open(sys.argv[2].replace(".json", "-meeting.json"), "w"))
PY
use_all_modules
mkdir -p "$work/site" "$work/links"
check rollover-export 0 '^$' -- run convert "$work/buttons.json" "$work/site/buttons.htm" --set iExportMode=2 \
  --set bSeparatePages=0
page=$work/site/buttons/buttons.htm
check rollover-tidy 0 '' -- tidy -q -e "$page"
check rollover-xmllint 0 '' -- xmllint --html --noout "$page"
# Over shows the rollover look, down the pressed one, up what the pointer
# rests on, out the normal look again; a button without other looks does
# not change.
check rollover-swaps 0 '^rollover: red over green down blue up green out red$
^rollover: red down blue up red$' -- "$python" "$check" "$page"
check rollover-plain 0 '^1$' -- xmllint --html --xpath 'count(//img[not(@name)][not(ancestor::a)][@width="80"])' "$page"
# The buttons come last, above the rectangle; the stored looks are kept.
check rollover-order 0 '^3$' -- xmllint --html --xpath \
  'count(//div[img[@width="282"]]/following-sibling::div[.//img[@width="80"]])' "$page"
check rollover-table 0 '^$' -- run convert "$work/buttons-alone.json" "$work/site/table.htm" --set bSeparatePages=0
check rollover-table-tidy 0 '' -- tidy -q -e "$work/site/table/table.htm"
check rollover-table-cells 0 '^3$' -- xmllint --html --xpath 'count(//table//td/a/img[@name] | //table//td/img)' \
  "$work/site/table/table.htm"
check rollover-table-swaps 0 '^rollover: red over green down blue up green out red$
^rollover: red down blue up red$' -- "$python" "$check" "$work/site/table/table.htm"
# Over the rectangle, in table layout too: each button is drawn above it,
# as a picture of its own area that swaps as in positioned boxes.
check rollover-over-table 0 '^$' -- run convert "$work/buttons.json" "$work/site/over.htm" --set bSeparatePages=0
check rollover-over-table-tidy 0 '' -- tidy -q -e "$work/site/over/over.htm"
check rollover-over-table-xmllint 0 '' -- xmllint --html --noout "$work/site/over/over.htm"
check rollover-over-table-swaps 0 '^rollover: red over green down blue up green out red$
^rollover: red down blue up red$' -- "$python" "$check" "$work/site/over/over.htm"
# Of two buttons that meet, the upper one swaps; the lower one, cut around
# it, shows its normal look only.
check rollover-meeting 0 '^$' -- run convert "$work/buttons-meeting.json" "$work/site/meet.htm" --set bSeparatePages=0
check rollover-meeting-tidy 0 '' -- tidy -q -e "$work/site/meet/meet.htm"
check rollover-meeting-swaps 0 '^rollover: red over green out red$' -- "$python" "$check" "$work/site/meet/meet.htm"
check rollover-meeting-upper 0 '^80x40$' -- xmllint --html --xpath 'concat(//img[@name]/@width, "x", //img[@name]/@height)' \
  "$work/site/meet/meet.htm"
check rollover-kept 0 '^$' -- run convert "$work/buttons.json" "$work/again.json"
check rollover-kept-looks 0 '^\[0, 2, 0\]$' -- "$python" -c 'import base64, json, struct, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print([struct.unpack("<4i", base64.b64decode(o["plugin"]))[3] for o in objects if o.get("owner") == "CWEB"])' \
  "$work/again.json"

# A linked rectangle over the left half of a button with a rollover look:
# in positioned boxes the button's picture takes the link's part as its
# map, and pointing at that area swaps the picture as pointing at it does;
# each state picture is preloaded once.
"$python" - "$work/buttons.json" "$work/linked-button.json" <<'PY'
import base64, json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
url = b"http://example.org/over\0"
linked = {"kind": 4, "frame": [10, 10, 70, 60], "bounds": [10, 10, 70, 60], "fill": 0, "flags": ["closed"],
          "linkedObject": {"kind": 52, "owner": "pceg", "frame": [0, 0, 10, 10], "bounds": [0, 0, 2, 2],
                           "plugin": base64.b64encode(url).decode(), "pluginSize": len(url)}}
doc["pages"][0]["layers"][0]["objects"] = [objects[0], linked]
json.dump(doc, open(sys.argv[2], "w"))
PY
check linked-button-export 0 '^$' -- run convert "$work/linked-button.json" "$work/site/lb.htm" --set iExportMode=2 \
  --set bSeparatePages=0
check linked-button-tidy 0 '' -- tidy -q -e "$work/site/lb/lb.htm"
check linked-button-area 0 '^http://example.org/over rect ChangeImage$' -- xmllint --html --xpath \
  'concat(//map[@name=substring-after(//img[@name]/@usemap, "#")]/area/@href, " ",
          //map/area/@shape, " ", substring-before(//map/area/@onmouseover, "("))' "$work/site/lb/lb.htm"
check linked-button-area-box 0 '^0,0,40,40$' -- xmllint --html --xpath 'string(//map/area/@coords)' "$work/site/lb/lb.htm"
check linked-button-swaps 0 '^rollover: red over green down blue up green out red$' -- \
  "$python" "$check" "$work/site/lb/lb.htm"
check linked-button-preloads 0 '^2$' -- grep -c '_over = new Image\|_down = new Image' "$work/site/lb/lb.htm"

# An animated GIF object is written as its stored GIF, byte for byte; one
# whose stored data is no GIF is a picture of what its owner draws, and no
# file the export writes is a broken GIF.
use_all_modules
"$python" -c 'from PIL import Image
frames = [Image.new("RGB", (30, 20), c) for c in ("red", "blue")]
frames[0].save("'"$work"'/anim.gif", save_all=True, append_images=frames[1:], duration=100)'
printf '[{"tool": "AnGf"}, {"press": [72, 72]}, {"move": [72, 72]}, {"release": [72, 72]}, {"file": "%s"}]' \
  "$work/anim.gif" >"$work/place.json"
check gif-place 0 '^$' -- run play "$root/samples/styled-text.json" "$work/place.json" "$work/gif.json"
"$python" - "$work/gif.json" "$work/anim.gif" "$work/not-gif.json" <<'PY'
import base64, json, sys
doc = json.load(open(sys.argv[1]))
gif = open(sys.argv[2], "rb").read()
for page in doc["pages"]:
    for layer in page["layers"]:
        for o in layer["objects"]:
            if o.get("owner") == "AnGf":
                data = base64.b64decode(o["plugin"])
                at = data.find(gif[:16])
                o["plugin"] = base64.b64encode(data[:at] + b"NOTGIF" + data[at + 6:]).decode()
json.dump(doc, open(sys.argv[3], "w"))
PY
for name in gif not-gif; do
  check "$name-export" 0 '^$' -- run convert "$work/$name.json" "$work/site/$name.htm" --set bSeparatePages=0 \
    --set iExportMode=2
  check "$name-tidy" 0 '' -- tidy -q -e "$work/site/$name/$name.htm"
done
check gif-stored 0 '^1$' -- bash -c 'for f in "$1"/*.gif; do cmp -s "$f" "$2" && echo 1; done' _ \
  "$work/site/gif/_res" "$work/anim.gif"
check not-gif-pictures 0 '^ok [1-9]' -- bash -c 'n=0; for f in "$1"/*.gif "$1"/*.jpg; do [ -e "$f" ] || continue
  identify "$f" >/dev/null 2>&1 || { echo "broken $f"; exit 0; }; n=$((n + 1)); done; echo ok $n' _ \
  "$work/site/not-gif/_res"

# Characters 6 to 10 ("sans") given a URL in the URL palette: in either
# layout the page holds one link, around exactly them.
use_all_modules
printf '[{"edit": "/pages/0/layers/0/objects/0", "range": [6, 10]}, {"menu": ["Palettes", "URL Tag..."]},
  {"dialog": [1000, "www.example.org"]}, {"dialog": [167]}]' >"$work/range.json"
check run-link 0 '^$' -- run play "$root/samples/styled-text.json" "$work/range.json" "$work/linked.json"
for mode in 1 2; do
  check "run-link-export-$mode" 0 '^$' -- run convert "$work/linked.json" "$work/links/linked$mode.htm" \
    --set iExportMode=$mode --set bSeparatePages=0
  file=$work/links/linked$mode/linked$mode.htm
  check "run-link-tidy-$mode" 0 '' -- tidy -q -e "$file"
  check "run-link-$mode" 0 "^http://www.example.org 'sans'\$" -- "$python" "$check" links "$file"
done
# Drawn into a picture (iTextRendering=3), the run is an area of the
# picture's map over its characters: the blue of the linked characters, as
# Pillow finds it in the picture, lies within the area, its left and right
# edges within a pixel.
check run-link-drawn 0 '^$' -- run convert "$work/linked.json" "$work/links/drawn.htm" --set iTextRendering=3 \
  --set bSeparatePages=0 --set iImageFormat=3
check run-link-drawn-tidy 0 '' -- tidy -q -e "$work/links/drawn/drawn.htm"
check run-link-drawn-area 0 '^area http://www.example.org ok$' -- "$python" - "$work/links/drawn/drawn.htm" <<'PY'
import os, re, sys
from html.parser import HTMLParser
from PIL import Image
class Page(HTMLParser):
    images, areas = [], []
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "img" and "usemap" in attrs: self.images.append(attrs)
        if tag == "area": self.areas.append(attrs)
page = Page()
page.feed(open(sys.argv[1], encoding="utf-8").read())
assert len(page.images) == 1 and len(page.areas) == 1, (page.images, page.areas)
left, top, right, bottom = (int(v) for v in page.areas[0]["coords"].split(","))
picture = Image.open(os.path.join(os.path.dirname(sys.argv[1]), page.images[0]["src"])).convert("RGB")
blue = [(x, y) for y in range(picture.height) for x in range(picture.width)
        if (lambda r, g, b: b > 150 and r < 120 and g < 120)(*picture.getpixel((x, y)))]
xs, ys = [x for x, _ in blue], [y for _, y in blue]
ok = (abs(min(xs) - left) <= 1 and abs(max(xs) + 1 - right) <= 1 and top <= min(ys) and max(ys) < bottom)
print("area", page.areas[0]["href"], "ok" if ok else ((left, top, right, bottom), (min(xs), min(ys), max(xs), max(ys))))
PY
finish
