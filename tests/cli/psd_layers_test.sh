#!/usr/bin/env bash
# Layered documents of an independent writer through convert and render,
# with every module loaded: one paint object per layer in a group, where
# the independent reader puts the layers, and a damaged section refused.
# usage: psd_layers_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/photolayers.LMT" ]; then
  skip psd_layers "the photolayers module is not built"
  exit 0
fi
im=/usr/bin/convert
if [ ! -x "$im" ] || ! /usr/bin/python3 -c 'import psd_tools, numpy, PIL' 2>/dev/null; then
  skip psd_layers "ImageMagick or psd-tools is not installed"
  exit 0
fi
cd "$work" || exit 1

# The writer takes its first picture as the merged image and the others as
# layers at their page offsets; the second runs past the right edge.
$im -size 40x30 xc:'#f0f8ff' PNG24:base.png
$im -size 20x10 xc:black -colorspace sRGB -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx '0.3' +channel \
  -alpha set -channel A -fx '0.25+0.75*i/w' +channel PNG32:a.png
$im -size 16x12 xc:black -colorspace sRGB -channel R -fx '0.9' -channel G -fx 'i/w' -channel B -fx 'j/h' +channel \
  PNG24:b.png
$im base.png \( a.png -repage +5+3 \) \( b.png -repage +30+15 \) -depth 8 -compress RLE layered.psd

check convert-layered 0 '^$' -- run convert layered.psd layered.json
check render-layered 0 '^$' -- run render layered.json layered.png

# The group's members where the independent reader puts the layers, cut to the image.
same_bounds() {
  /usr/bin/python3 - <<'PY'
import json
from psd_tools import PSDImage
psd = PSDImage.open("layered.psd")
want = []
for layer in psd:
    l, t, r, b = layer.bbox
    want.append([t, l, min(b, psd.height), min(r, psd.width)])
doc = json.load(open("layered.json"))
group = doc["pages"][0]["layers"][0]["objects"][0]
got = [[int(v) for v in m["frame"]] for m in group["members"]]
print("same" if got == want else "differ: %s %s" % (got, want))
PY
}
check layered-bounds 0 '^same$' -- same_bounds

# The picture is the layers laid over white, as the independent reader reads
# their pixels and as the writer's own flattening draws them: within 3
# levels on all but 2 % of the pixels.
same_picture() {
  $im -size 40x30 xc:white \( layered.psd -delete 0 \) -flatten -depth 8 rgb:flat.raw &&
    /usr/bin/python3 - <<'PY'
import numpy as np
from PIL import Image
from psd_tools import PSDImage
psd = PSDImage.open("layered.psd")
laid = Image.new("RGBA", psd.size, (255, 255, 255, 255))
for layer in psd:
    if layer.visible:
        laid.alpha_composite(layer.topil().convert("RGBA"), dest=(max(layer.left, 0), max(layer.top, 0)),
                             source=(max(-layer.left, 0), max(-layer.top, 0)))
theirs = np.asarray(laid.convert("RGB"), dtype=int)
flat = np.frombuffer(open("flat.raw", "rb").read(), dtype=np.uint8).reshape(psd.height, psd.width, 3).astype(int)
ours = np.asarray(Image.open("layered.png").convert("RGB"), dtype=int)[: psd.height, : psd.width]
said = []
for name, other in (("reader", theirs), ("writer", flat)):
    apart = (np.abs(ours - other).max(axis=2) > 3).mean()
    said.append("%s %s" % (name, "close" if apart <= 0.02 else "apart %.3f" % apart))
print(", ".join(said))
PY
}
check layered-picture 0 '^reader close, writer close$' -- same_picture

# The acquire command on three files: a group per file, 15 points apart down
# and to the right, the cascade centred in the view (the whole page), all in
# one undo step; recorded with each file's options and replayed to the same
# document.
cp layered.psd a.psd && cp layered.psd b.psd && cp layered.psd c.psd
run convert base.png start.json
acquire="{\"menu\": [\"Acquire\", \"Photoshop...\"]}, {\"file\": [\"$work/a.psd\", \"$work/b.psd\", \"$work/c.psd\"]}"
printf '[{"record": "start"}, %s, {"record": "stop"}]' "$acquire" >acquire.json
check acquire 0 '^$' -- run play start.json acquire.json acquired.json --record steps.json
cascade() {
  /usr/bin/python3 - "$1" <<'PY'
import json, sys
from psd_tools import PSDImage
psd = PSDImage.open("layered.psd")
boxes = [layer.bbox for layer in psd]
top = min(b[1] for b in boxes); left = min(b[0] for b in boxes)
bottom = min(max(b[3] for b in boxes), psd.height); right = min(max(b[2] for b in boxes), psd.width)
h, w = bottom - top, right - left
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"][1:]
page_h, page_w = doc["document"]["pageSize"][1], doc["document"]["pageSize"][0]
y0 = (page_h - (h + 30)) / 2; x0 = (page_w - (w + 30)) / 2
want = [[y0 + 15 * i, x0 + 15 * i, y0 + 15 * i + h, x0 + 15 * i + w] for i in range(3)]
got = [o["frame"] for o in objects]
groups = all(len(o.get("members", [])) == len(boxes) for o in objects)
print("cascade" if got == want and groups else "differ: %s %s" % (got, want))
PY
}
check acquire-cascade 0 '^cascade$' -- cascade acquired.json
check acquire-recorded 0 '"action": 26099' -- cat steps.json
printf '[{"replay": "%s"}]' "$work/steps.json" >replay.json
check acquire-replayed 0 '^$' -- run play start.json replay.json replayed.json
same_pages() { /usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["pages"] == json.load(open(sys.argv[2]))["pages"])' "$1" "$2"; }
check acquire-replay-alike 0 '^True$' -- same_pages acquired.json replayed.json
printf '[%s, {"menu": ["Edit", "Undo"]}]' "$acquire" >undo.json
check acquire-undone 0 '^$' -- run play start.json undo.json undone.json
check acquire-undone-alike 0 '^True$' -- same_pages start.json undone.json

# A damaged layer section: one line, nothing written.
/usr/bin/python3 - <<'PY'
data = bytearray(open("layered.psd", "rb").read())
at = 26
at += 4 + int.from_bytes(data[at:at + 4], "big")
at += 4 + int.from_bytes(data[at:at + 4], "big")
# The first layer's bottom made 30000 rows: its channel data cannot hold them.
data[at + 4 + 4 + 2 + 8:at + 4 + 4 + 2 + 12] = (30000).to_bytes(4, "big")
open("damaged.psd", "wb").write(bytes(data))
PY
check damaged-layers 1 '^lumaro: .*The Photoshop file is damaged: ' -- run convert damaged.psd damaged.json
check damaged-nothing-written 1 '' -- test -e damaged.json
# Acquired beside a sound file, it stops the command with the host's alert
# naming it, and the document stays as it was.
printf '[{"menu": ["Acquire", "Photoshop..."]}, {"file": ["%s", "%s"]}]' "$work/a.psd" "$work/damaged.psd" >bad.json
check acquire-damaged 0 'Could not Acquire Photoshop because "damaged.psd": The Photoshop file is damaged: ' -- \
  run play start.json bad.json bad_out.json
check acquire-damaged-nothing-made 0 '^True$' -- same_pages start.json bad_out.json
finish
