#!/usr/bin/env bash
# SVG pictures: a placed picture, an animated GIF object and web buttons (the
# tests' owner draws them red, green on rollover, blue pressed) become
# "image" elements whose GIF or JPEG files lie beside the SVG; a button's
# pictures swap under the pointer. The SVG passes xmllint, librsvg draws it
# like the host's own picture, and Pillow reads every file it names. A run
# whose pictures cannot be written fails with one error naming the path and
# leaves no file behind.
# usage: svg_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  skip svg-pictures "Pillow is not installed"
  exit 0
fi
python=/usr/bin/python3

"$python" - "$sample" "$work/pictures.json" "$here" <<'PY'
import base64, io, json, struct, sys, zlib
from PIL import Image
doc = json.load(open(sys.argv[1]))
page = doc["pages"][0]
# A 100 x 50 picture at (10, 20): left half orange, right half a blue ramp.
w, h = 100, 50
planes = [bytearray(w * h) for _ in range(3)]
for y in range(h):
    for x in range(w):
        rgb = (240, 140, 20) if x < 50 else (20, 60, 100 + 3 * y)
        for c in range(3):
            planes[c][y * w + x] = rgb[c]
channels = [{"depth": 8, "id": i + 1, "name": "", "overlay": [0, 0, 0, 0],
             "pixels": base64.b64encode(zlib.compress(bytes(planes[i]))).decode(), "showsMaskedAreas": 0}
            for i in range(3)]
picture = {"kind": 55, "bounds": [20, 10, 70, 110], "frame": [20, 10, 70, 110],
           "content": {"image": {"channels": channels, "flags": 0, "height": h, "lastIsTransparency": False,
                                 "mode": 3, "nextChannelId": 4, "resolution": [4718592] * 3, "width": w}}}
def button(frame, *words):
    return {"kind": 52, "owner": "CWEB", "frame": frame, "bounds": frame,
            "plugin": base64.b64encode(struct.pack("<4i", *words)).decode(), "pluginSize": 16}
# An animated GIF object: the stored file of two 40 x 30 frames.
frames = [Image.new("RGB", (40, 30), c) for c in ((0, 160, 0), (160, 0, 160))]
gif = io.BytesIO()
frames[0].save(gif, "GIF", save_all=True, append_images=frames[1:], duration=100, loop=0)
gif = gif.getvalue()
header = [0] * 26
header[1], header[22], header[23], header[24], header[25] = len(gif), 40, 30, 1, 2
entries = b"".join(struct.pack("<i4h4I", 28, 0, 0, 40, 30, 10, 0, 0, 0) for _ in range(2))
record = struct.pack("<26i", *header) + gif + entries
animated = {"kind": 52, "owner": "AnGf", "frame": [140, 200, 170, 240], "bounds": [140, 200, 170, 240],
            "plugin": base64.b64encode(record).decode(), "pluginSize": len(record)}
page["layers"] = [page["layers"][0]]
page["layers"][0]["objects"] = [picture, button([20, 150, 60, 230], 1, 1, 1, 0),
                                button([80, 150, 120, 230], 1, 0, 1, 0), animated]
page["rect"] = [0, 0, 200, 300]
doc["pages"] = [page]
doc["document"]["pageSize"] = [300, 200]
json.dump(doc, open(sys.argv[2], "w"))
# The picture alone, and with a rectangle over its right half.
sys.path.insert(0, sys.argv[3])
import gradient_fixture as gf
gf.SAMPLE = sys.argv[1]
box = gf.rect(10, 60, 0, 80, 80, pen=False)
box["bounds"] = list(box["frame"])
page["layers"][0]["objects"] = [picture, box]
json.dump(doc, open(sys.argv[2].replace(".json", "-map.json"), "w"))
PY
use_all_modules
mkdir -p "$work/out"
svg=$work/out/pictures.svg
check pictures-export 0 '^$' -- run convert "$work/pictures.json" "$svg" --set separatePages=0
check pictures-xmllint 0 '' -- xmllint --noout "$svg"
check pictures-images 0 '^4$' -- xmllint --xpath 'count(//*[local-name()="image"])' "$svg"
check pictures-place 0 '^1$' -- xmllint --xpath \
  'count(//*[local-name()="image"][@x="10px"][@y="20px"][@width="100px"][@height="50px"])' "$svg"
# Over and out on the button with a rollover look, down and up on both.
check pictures-over 0 '^1 2$' -- bash -c 'echo $(xmllint --xpath "count(//@onmouseover)" "$1") \
  $(xmllint --xpath "count(//@onmouseup)" "$1")' _ "$svg"
# Every file the SVG names is there and holds a picture of the element's size.
check pictures-files 0 '^files ok$' -- "$python" - "$svg" <<'PY'
import os, re, sys
import xml.etree.ElementTree as ET
from PIL import Image
svg = sys.argv[1]
xlink = "{http://www.w3.org/1999/xlink}href"
names = []
for e in ET.parse(svg).getroot().iter("{http://www.w3.org/2000/svg}image"):
    refs = [e.get(xlink)] + re.findall(r"'([^']+\.(?:gif|jpg))'", " ".join(e.get(a, "") for a in ("onmouseover", "onmousedown")))
    for ref in refs:
        image = Image.open(os.path.join(os.path.dirname(svg), ref))
        assert image.size == (int(e.get("width")[:-2]), int(e.get("height")[:-2])), (ref, image.size)
        names.append(ref)
assert len(set(names)) == 5, names
# The animated GIF keeps its frames.
assert any(getattr(Image.open(os.path.join(os.path.dirname(svg), n)), "n_frames", 1) == 2 for n in names)
print("files ok")
PY
# Looks: the buttons' swap pictures are green (over) and blue (down).
check pictures-looks 0 '^green blue blue$' -- "$python" - "$svg" <<'PY'
import os, re, sys
from PIL import Image
svg = sys.argv[1]
text = open(svg).read()
def colour(event):
    out = []
    for ref in re.findall(event + r"=\"evt\.target\.setAttribute\(&#39;xlink:href&#39;, &#39;([^&]+)&#39;\);\"", text):
        r, g, b = Image.open(os.path.join(os.path.dirname(svg), ref)).convert("RGB").getpixel((20, 20))
        out.append("green" if g > 200 and r < 60 else "blue" if b > 200 and r < 60 else "other")
    return out
print(" ".join(colour("onmouseover") + colour("onmousedown")))
PY
check pictures-renders 0 '' -- rsvg-convert -d 72 -p 72 -o "$work/svg.png" "$svg"
check pictures-host 0 '' -- run render "$work/pictures.json" "$work/host.png"
# Antialiased edges may differ a little between the two rasterisers: below
# 0.2% of the page may differ by more than 10%.
differing=$(compare -metric AE -fuzz 10% "$work/svg.png" "$work/host.png" null: 2>&1 || true)
limit=$(($(identify -format '%w*%h' "$work/host.png") / 500))
echo "pictures-like-host: $differing of $limit allowed"
check pictures-like-host 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"

# Links: the rectangle's link lies over part of the picture as an invisible
# area; the picture's own link is the link around it, with no map.
check map-convert 0 '^$' -- run convert "$work/pictures-map.json" "$work/map-in.json"
url_tag_palette "$work/map-in.json"
printf '[{"menu": ["Palettes", "URL Tag..."]}, %s, %s]' "$(url_tag 0 1 'http://b.example/over part')" \
  "$(url_tag 0 0 'http://a.example/')" >"$work/map-tag.json"
check map-tag 0 '^$' -- run play "$work/map-in.json" "$work/map-tag.json" "$work/map.json"
check map-export 0 '^$' -- run convert "$work/map.json" "$work/out/map.svg" --set separatePages=0
check map-xmllint 0 '' -- xmllint --noout "$work/out/map.svg"
check map-linked-picture 0 '^1$' -- xmllint --xpath \
  'count(//*[local-name()="a"][@*[local-name()="href"]="http://a.example/"]/*[local-name()="image"])' "$work/out/map.svg"
check map-area 0 '^1$' -- xmllint --xpath 'count(//*[local-name()="g"][@fill-opacity="0"]//*[local-name()="a"]
  [@*[local-name()="href"]="http://b.example/over%20part"]/*[local-name()="polygon"])' "$work/out/map.svg"

# A text SVG text cannot show (an outlined run) goes out as a picture of the
# host's drawing, masked by its coverage so that the box under it shows
# between the glyphs; librsvg's page matches the host's own.
/usr/bin/python3 - "$here/../../samples/styled-text.json" "$work/outlined.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["inks"].append({"color": {"components": [65535, 50000, 0, 0], "model": "rgb ", "tint": 65535},
                    "name": "Amber", "type": "solid"})
box = {"kind": 4, "fill": len(doc["inks"]) - 1, "flags": ["closed"], "frame": [60, 60, 160, 400],
       "bounds": [60, 60, 160, 400]}
style = {"font": "DejaVu Sans", "size": 24, "style": 0x08}
text = {"kind": 2, "bounds": [80, 80, 140, 380], "frame": [80, 80, 140, 380], "fill": 0,
        "content": {"chars": "Outlined words", "styles": [style], "runs": [{"first": 0, "style": 0}],
                    "formats": [{"alignment": 0}], "paragraphs": [{"first": 0, "format": 0}]}}
doc["pages"] = doc["pages"][:1]
doc["pages"][0]["layers"][0]["objects"] = [box, text]
json.dump(doc, open(sys.argv[2], "w"))
PY
check outlined-export 0 '^$' -- run convert "$work/outlined.json" "$work/out/outlined.svg" --set separatePages=0
check outlined-xmllint 0 '' -- xmllint --noout "$work/out/outlined.svg"
check outlined-no-text 0 '^0 1 1$' -- bash -c 'echo $(xmllint --xpath "count(//*[local-name()=\"text\"])" "$1") \
  $(xmllint --xpath "count(//*[local-name()=\"mask\"])" "$1") \
  $(xmllint --xpath "count(//*[local-name()=\"g\"][@mask]/*[local-name()=\"image\"])" "$1")' _ "$work/out/outlined.svg"
check outlined-renders 0 '' -- bash -c 'cd "$1" && rsvg-convert -d 72 -p 72 -o outlined.png outlined.svg' _ "$work/out"
check outlined-host 0 '' -- run render "$work/outlined.json" "$work/outlined-host.png"
differing=$(compare -metric AE -fuzz 10% "$work/out/outlined.png" "$work/outlined-host.png" null: 2>&1 || true)
limit=$(($(identify -format '%w*%h' "$work/outlined-host.png") / 200))
echo "outlined-like-host: $differing of $limit allowed"
check outlined-like-host 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"

# A picture placed exactly on a slice of the slicer is written as the slice
# says: under its name, with its title, as a JPEG of the slice's quality
# (ImageMagick reads the same as in the HTML export's picture of the slice,
# and not the 90 the run itself writes).
python3 "$root/modules/webcutter/tests/data/slice_document.py" doc "$work/sliced.json" --jpeg-quality 50
"$python" - "$work/sliced.json" "$work/pictures.json" <<'PY'
import json, sys
doc, pictures = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
picture = pictures["pages"][0]["layers"][0]["objects"][0]
# The 100 x 50 picture stretched by its frame onto the slice named logo.
picture["frame"] = picture["bounds"] = [30, 50, 120, 200]
doc["pages"][0]["layers"][0]["objects"].append(picture)
json.dump(doc, open(sys.argv[1], "w"))
PY
check sliced-export 0 '^$' -- run convert "$work/sliced.json" "$work/out/sliced.svg"
check sliced-xmllint 0 '' -- xmllint --noout "$work/out/sliced-Page_1.svg"
check sliced-named 0 '^\./sliced_res/logo\.jpg title$' -- bash -c 'echo $(xmllint --xpath "string(//*[local-name()=\"image\"][*[local-name()=\"title\"]]/@*[local-name()=\"href\"])" "$1") \
  $(xmllint --xpath "string(//*[local-name()=\"image\"]/*[local-name()=\"title\"])" "$1")' _ "$work/out/sliced-Page_1.svg"
check sliced-html 0 '^$' -- run convert "$work/sliced.json" "$work/out/sliced.htm"
check sliced-quality 0 '^same quality, not the run.s 90$' -- bash -c 'svg=$(identify -format %Q "$1") html=$(identify -format %Q "$2")
  echo "quality $svg (HTML $html)" >&2; [ "$svg" = "$html" ] && [ "$svg" -lt 85 ] && echo "same quality, not the run'"'"'s 90"' \
  _ "$work/out/sliced_res/logo.jpg" "$work/out/sliced/_res/logo.jpg"

# The picture folder's place is taken by a file: one error naming it, and
# neither the SVG nor any picture is left.
mkdir -p "$work/blocked"
touch "$work/blocked/pictures_res"
check pictures-blocked 1 'blocked/pictures_res' -- run convert "$work/pictures.json" "$work/blocked/pictures.svg" \
  --set separatePages=0 --set imageFolder=1
check pictures-blocked-nothing-left 0 '^pictures_res$' -- ls "$work/blocked"

# A link planted at the picture folder's name is refused, not followed: the
# folder it leads to gains nothing.
mkdir -p "$work/linked" "$work/elsewhere"
ln -s "$work/elsewhere" "$work/linked/pictures_res"
check pictures-linked 1 'a link is in the way' -- run convert "$work/pictures.json" "$work/linked/pictures.svg" \
  --set separatePages=0 --set imageFolder=1
check pictures-linked-nothing-through-it 0 '^$' -- ls "$work/elsewhere"
finish
