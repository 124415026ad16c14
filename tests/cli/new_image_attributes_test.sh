#!/usr/bin/env bash
# New Image from Selection on the command line with every module loaded: a
# paint object whose document file gives it an attribute level, option and
# blend mode (the attribute extra) hands them to the object made from a
# Marquee rectangle; from a floating selection the level and mode are the
# selection's own (full level, Normal) and the object sits where the
# selection lay; an object without attributes gives none. From an oval the
# new object is masked by the oval's coverage, and is drawn through it. The document files are read with
# Python's json and zlib, the rendered pages with Pillow and numpy.
# usage: new_image_attributes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null; then
  skip new_image_attributes "the paint module or ImageMagick is missing"
  exit 0
fi
use_all_modules
convert -seed 3 -size 200x150 plasma: PNG24:"$work/photo.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}'
printf '[%s]\n' "$edit" >"$work/open.json"
check plain-document-plays 0 '^$' -- run play "$work/photo.png" "$work/open.json" "$work/plain.json"
"$python" -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
o = d["pages"][0]["layers"][0]["objects"][0]
o["attributes"] = {"level": 64, "option": -3}
o["tagged"] = [{"tag": "AtEx", "kind": 0, "data": base64.b64encode(struct.pack("<i", 7)).decode()}]
json.dump(d, open(sys.argv[2], "w"))' "$work/plain.json" "$work/attributed.json"

selected='{"tool": "marq"}, {"press": [20, 10]}, {"release": [80, 50]}'
make='{"context": [50, 30, "New Image from Selection"]}'
printf '[%s, %s, %s]\n' "$edit" "$selected" "$make" >"$work/make.json"
printf '[%s, %s, {"context": [50, 30, "Float"]}, %s]\n' "$edit" "$selected" "$make" >"$work/float.json"
# made.py FILE: the new (last) object's size, place, level, option and mode.
cat >"$work/made.py" <<'PY'
import base64, json, struct, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
made = objects[-1]
attributes = made.get("attributes")
extra = [t for t in made.get("tagged", []) if t["tag"] == "AtEx" and t["kind"] == 0]
mode = struct.unpack("<i", base64.b64decode(extra[0]["data"]))[0] if extra else "-"
print(len(objects), "objects; frame", " ".join(str(int(v)) for v in made["frame"]),
      "; level", attributes["level"] if attributes else "-", "option", attributes["option"] if attributes else "-",
      "mode", mode)
PY
check attributed-plays 0 '^$' -- run play "$work/attributed.json" "$work/make.json" "$work/made.json"
check attributes-arrive 0 '^2 objects; frame 0 0 40 60 ; level 64 option -3 mode 7$' -- \
  "$python" "$work/made.py" "$work/made.json"
check floating-plays 0 '^$' -- run play "$work/attributed.json" "$work/float.json" "$work/floated.json"
check floating-level-and-mode-arrive 0 '^2 objects; frame 10 20 50 80 ; level 255 option -3 mode 1$' -- \
  "$python" "$work/made.py" "$work/floated.json"
check plain-plays 0 '^$' -- run play "$work/plain.json" "$work/make.json" "$work/plain-made.json"
check no-attributes-from-a-plain-object 0 '^2 objects; frame 0 0 40 60 ; level - option - mode -$' -- \
  "$python" "$work/made.py" "$work/plain-made.json"

# An oval: its coverage arrives as the new object's mask. The object lies at
# the edited one's corner (the selection did not float), so the rendered page
# there is the photo's oval area laid through the mask over the photo; the
# oval's bounds are its pixels of any coverage, a pixel inside the drag's
# rectangle (rows 10 to 49, columns 20 to 79).
oval='{"tool": 16200}, {"press": [20, 10]}, {"release": [80, 50]}'
printf '[%s, %s, %s]\n' "$edit" "$oval" "$make" >"$work/oval.json"
check oval-plays 0 '^$' -- run play "$work/plain.json" "$work/oval.json" "$work/oval-made.json"
check oval-copy-converts 0 '^$' -- run convert "$work/oval-made.json" "$work/oval-copy.json"
check plain-renders 0 '^$' -- run render "$work/plain.json" "$work/plain.png"
check oval-renders 0 '^$' -- run render "$work/oval-made.json" "$work/oval.png"
cat >"$work/mask.py" <<'PY'
import base64, json, sys, zlib
import numpy as np
from PIL import Image
def mask(path):
    m = json.load(open(path))["pages"][0]["layers"][0]["objects"][-1]["content"]["mask"]
    pixels = zlib.decompress(base64.b64decode(m["channels"][0]["pixels"]))
    return m["mode"], np.frombuffer(pixels, np.uint8).reshape(m["height"], m["width"])
mode, m = mask(sys.argv[1])
_, kept = mask(sys.argv[2])
h, w = m.shape
y, x = np.mgrid[0:h, 0:w]
inside = ((y + 0.5 - h / 2) / (h / 2)) ** 2 + ((x + 0.5 - w / 2) / (w / 2)) ** 2
print("mode", mode, "size", w, h, "corners", int(m[0, 0]), int(m[0, -1]), int(m[-1, 0]), int(m[-1, -1]),
      "centre", int(m[h // 2, w // 2]), "outside-zero", bool((m[inside > 1.1] == 0).all()),
      "inside-full", bool((m[inside < 0.9] == 255).all()), "soft-edge", bool(((m > 0) & (m < 255)).any()),
      "kept", bool((kept == m).all()))
photo = np.asarray(Image.open(sys.argv[3]).convert("RGB")).astype(float)
page = np.asarray(Image.open(sys.argv[4]).convert("RGB")).astype(float)
made = np.asarray(Image.open(sys.argv[5]).convert("RGB")).astype(float)
a = m[..., None] / 255.0
want = page.copy()
want[:h, :w] = page[:h, :w] * (1 - a) + photo[11:11 + h, 21:21 + w] * a
print("masked-within-2", bool(np.abs(want - made).max() <= 2), "corner-as-page", bool((made[0, 0] == page[0, 0]).all()))
PY
check oval-masks-the-new-object 0 \
  $'^mode 1 size 59 39 corners 0 0 0 0 centre 255 outside-zero True inside-full True soft-edge True kept True$\n^masked-within-2 True corner-as-page True$' -- \
  "$python" "$work/mask.py" "$work/oval-made.json" "$work/oval-copy.json" "$work/photo.png" "$work/plain.png" \
  "$work/oval.png"
finish
