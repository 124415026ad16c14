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
finish
