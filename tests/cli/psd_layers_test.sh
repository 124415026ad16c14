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
if [ ! -x "$im" ] || ! py -c 'import psd_tools, numpy, PIL' 2>/dev/null; then
  skip psd_layers "ImageMagick or psd-tools is not installed"
  exit 0
fi
cd "$work" || exit 1
python_calls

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
  py - <<'PY'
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
    py - <<'PY'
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
  py - "$1" <<'PY'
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
recorded() {
  py -c '
import json
step = json.load(open("steps.json"))[0]
items = step["descriptor"]
print(step["action"], [i["key"] for i in items[:3]], [i["value"] for i in items[:2]],
      [(i["key"], i["value"]) for i in items[3:6]] == [(25253, items[3]["value"]), (25256, 0), (25256, 2)],
      [i["value"].rsplit("/", 1)[-1] for i in items[3::3]])'
}
check acquire-recorded 0 "^26099 \[25021, 25021, 25254\] \[100, 3\] True \['a.psd', 'b.psd', 'c.psd'\]$" -- recorded
printf '[{"replay": "%s"}]' "$work/steps.json" >replay.json
check acquire-replayed 0 '^$' -- run play start.json replay.json replayed.json
same_pages() { py -c 'import json, sys; print(json.load(open(sys.argv[1]))["pages"] == json.load(open(sys.argv[2]))["pages"])' "$1" "$2"; }
check acquire-replay-alike 0 '^True$' -- same_pages acquired.json replayed.json
# Options for two files with three files listed: the step is refused.
py -c '
import json
steps = json.load(open("steps.json"))
steps[0]["descriptor"] = steps[0]["descriptor"][:-2]
json.dump(steps, open("short_steps.json", "w"))'
printf '[{"replay": "%s"}]' "$work/short_steps.json" >short_replay.json
check acquire-replay-short 1 'action 26099\) was refused' -- run play start.json short_replay.json short.json
# The three are left selected, and only they: aligning the selection's tops
# moves them to the first one's top and leaves the picture that was there.
printf '[%s, {"menu": ["Object", "Align/Top"]}]' "$acquire" >align.json
check acquire-align 0 '^$' -- run play start.json align.json aligned.json
tops() {
  py -c '
import json
objects = lambda name: json.load(open(name))["pages"][0]["layers"][0]["objects"]
acquired, aligned = objects("acquired.json"), objects("aligned.json")
first = acquired[1]["frame"][0]
want = [acquired[0]["frame"][0]] + [first] * 3
got = [o["frame"][0] for o in aligned]
print("aligned" if got == want and acquired[2]["frame"][0] != first else "differ: %s %s" % (got, want))'
}
check acquire-selected 0 '^aligned$' -- tops
printf '[%s, {"menu": ["Edit", "Undo"]}]' "$acquire" >undo.json
check acquire-undone 0 '^$' -- run play start.json undo.json undone.json
check acquire-undone-alike 0 '^True$' -- same_pages start.json undone.json

# Masks, blend modes, opacity and layers past the edges, from a writer of
# the published layout: the objects carry what the independent reader reads,
# and the picture is the layers composed as it reads them (and as
# ImageMagick flattens them outside the one mask, which it does not apply).
py "$here/psd_layers_fixture.py" .
check convert-blend 0 '^$' -- run convert blend.psd blend.json
same_layers() {
  py - <<'PY'
import json
from psd_tools import PSDImage
codes = {"NORMAL": 1, "MULTIPLY": 2, "SCREEN": 3, "LIGHTEN": 9, "DIFFERENCE": 12}
psd = PSDImage.open("blend.psd")
want = []
for layer in psd:
    l, t, r, b = layer.bbox
    frame = [max(t, 0), max(l, 0), min(b, psd.height), min(r, psd.width)]
    want.append((frame, layer.opacity, codes[layer.blend_mode.name], layer.has_mask()))
group = json.load(open("blend.json"))["pages"][0]["layers"][0]["objects"][0]
got = [([int(v) for v in m["frame"]], m["content"].get("opacity", 255), m["content"].get("blendMode", 1),
        "mask" in m["content"]) for m in group["members"]]
print("same" if got == want else "differ: %s %s" % (got, want))
PY
}
check blend-layers 0 '^same$' -- same_layers
check render-blend 0 '^$' -- run render blend.json blend.png
check blend-reader 0 '^0\.0[0-2]' -- py "$here/psd_layers_reference.py" blend.psd blend.png
blend_writer() {
  $im -size 40x30 xc:white \( blend.psd -delete 0 \) -flatten -depth 8 rgb:blend.raw && py - <<'PY'
import numpy as np
from PIL import Image
theirs = np.frombuffer(open("blend.raw", "rb").read(), dtype=np.uint8).reshape(30, 40, 3).astype(int)
ours = np.asarray(Image.open("blend.png").convert("RGB"), dtype=int)[:30, :40]
apart = np.abs(ours - theirs).max(axis=2) > 3
apart[8:16, 2:34] = False  # the multiply layer's mask
print("%.3f" % apart.mean())
PY
}
check blend-writer 0 '^0\.0[0-2]' -- blend_writer

# An adjustment layer is passed over and the layer after it read whole; a
# blend mode the host has none for is drawn Normal, and the user is told.
check kinds-unknown-blend 0 'drawn Normal: "odd one"$' -- run convert kinds.psd kinds.json
kinds() {
  py -c '
import json
group = json.load(open("kinds.json"))["pages"][0]["layers"][0]["objects"][0]
print([(m["frame"], m["content"].get("blendMode", 1)) for m in group["members"]])'
}
check kinds-objects 0 '^\[\(\[0\.0, 0\.0, 5\.0, 5\.0\], 1\), \(\[5\.0, 5\.0, 10\.0, 10\.0\], 1\)\]$' -- kinds

# Separate layers: the import keeps the first layer's object on the current
# layer and gives each other layer a layer of its own, named after it; the
# acquire command gives every layer one.
layer_names() {
  py -c '
import json, sys
layers = json.load(open(sys.argv[1]))["pages"][0]["layers"]
print(" ".join("%s:%d" % (l["name"], len(l["objects"])) for l in layers))' "$1"
}
check convert-separate 0 '^$' -- run convert blend.psd separate.json --set 5380:103=1
check separate-layers 0 '^Layer 1:1 multiply:1 screen:1 lighter:1 differ:1$' -- layer_names separate.json
printf '[{"menu": ["Acquire", "Photoshop..."]}, {"file": ["%s"]}, {"dialog": [103]}]' "$work/blend.psd" >separate.json
check acquire-separate 0 '^$' -- run play start.json separate.json acquired_separate.json
check acquire-separate-layers 0 '^Layer 1:1 base:1 multiply:1 screen:1 lighter:1 differ:1$' -- \
  layer_names acquired_separate.json

# Cancel in the options dialog loads nothing and says nothing.
printf '[{"menu": ["Acquire", "Photoshop..."]}, {"file": ["%s"]}, {"dialog": [2]}]' "$work/blend.psd" >cancel.json
check acquire-cancelled 0 '^$' -- run play start.json cancel.json cancelled.json
check acquire-cancelled-nothing-made 0 '^True$' -- same_pages start.json cancelled.json

# Paths: the clipping path named in the file clips the file's group; "Load
# all" strokes both paths into it, at their fractions of the image.
check convert-clipped 0 '^$' -- run convert paths.psd clipped.json
check convert-all-paths 0 '^$' -- run convert paths.psd all_paths.json --set 5380:105=1
paths_placed() {
  py - <<'PY'
import json
def top(name):
    return json.load(open(name))["pages"][0]["layers"][0]["objects"][0]
def anchors(o):
    return [tuple(p) for p in o["points"][::4]]
clipped, every = top("clipped.json"), top("all_paths.json")
# Points are (h, v): a quarter to three quarters of the 40 x 30 image, and
# its top-left quarter.
square = [(10.0, 7.5), (30.0, 7.5), (30.0, 22.5), (10.0, 22.5)]
corner = [(0.0, 0.0), (20.0, 0.0), (20.0, 15.0), (0.0, 15.0)]
first = clipped["members"][0]
ok = 16 in clipped.get("flags", []) and len(clipped["members"]) == 3  # a clip group of the path and two layers
ok = ok and anchors(first) == square and "stroke" not in first
paths = [m for m in every["members"] if "points" in m]
ok = ok and [anchors(p) for p in paths] == [square, corner] and all("stroke" in p for p in paths)
ok = ok and len(every["members"]) == 4
print("placed" if ok else "differ: %s | %s" % (json.dumps(clipped)[:400], json.dumps(paths)[:400]))
PY
}
check paths-placed 0 '^placed$' -- paths_placed

# A damaged layer section: one line, nothing written.
py - <<'PY'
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
# The acquire that could not read its file ends the play at it: nothing is written.
check acquire-damaged 1 'action 0 \(menu\): Could not Acquire Photoshop because "damaged.psd": The Photoshop file is damaged: ' -- \
  run play start.json bad.json bad_out.json
check acquire-damaged-writes-nothing 1 '' -- test -e bad_out.json
finish
