#!/usr/bin/env bash
# Save Selection on the command line with every module loaded: a Marquee
# rectangle saved, expanded and saved again gives the channels "#4" and
# "#5", which lumaro convert carries into a PSD file as extra channels;
# psd-tools reads their names and finds their pixels equal to the
# rectangle and to ImageMagick's dilation of it. Undo takes the second
# channel out, and redo puts it back with its id.
# usage: channel_mask_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL, psd_tools' 2>/dev/null; then
  skip channel_mask "the paint module, ImageMagick, NumPy, Pillow or psd-tools is missing"
  exit 0
fi
use_all_modules
convert -seed 5 -size 200x150 plasma: PNG24:"$work/photo.png"
convert -size 200x150 xc:black -fill white -draw 'rectangle 20,10 79,49' PNG24:"$work/rectangle.png"
convert "$work/rectangle.png" -morphology Dilate '7x7:-,1,1,1,1,1,-,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,-,1,1,1,1,1,-' \
  PNG24:"$work/expanded.png"
save='{"menu": ["Selection", "Save Selection"]}'
steps="{\"edit\": \"/pages/0/layers/0/objects/0\"}, {\"tool\": \"marq\"}, {\"press\": [20, 10]}, {\"release\": [80, 50]},
 $save, {\"menu\": [\"Selection\", \"Expand...\"]}, {\"dialog\": [10, 3]}, {\"dialog\": [1]}, $save"
printf '[%s]\n' "$steps" >"$work/twice.json"
check saved-twice-plays 0 '^$' -- run play "$work/photo.png" "$work/twice.json" "$work/twice-out.json"
check converts-to-psd 0 '^$' -- run convert "$work/twice-out.json" "$work/twice.psd"

cat >"$work/psd.py" <<'PY'
import sys
import numpy as np
from PIL import Image
from psd_tools import PSDImage
psd = PSDImage.open(sys.argv[1])
header = psd._record.header
planes = np.frombuffer(psd._record.image_data.get_data(header, False), np.uint8)
planes = planes.reshape(header.channels, header.height, header.width)
names = psd.image_resources.get_data(1006) or []
print("channels", header.channels, "names", " ".join(names))
for path, plane in zip(sys.argv[2:], planes[3:]):
    want = np.array(Image.open(path).convert("L"))
    print("differs", int((plane != want).sum()))
PY
check psd-carries-the-channels 0 '^channels 5 names #4 #5$
^differs 0$
^differs 0$' -- "$python" "$work/psd.py" "$work/twice.psd" "$work/rectangle.png" "$work/expanded.png"

# ids.py FILE: the names and ids of the image's channels in a document file.
cat >"$work/ids.py" <<'PY'
import json
import sys
def walk(o):
    if isinstance(o, dict):
        if isinstance(o.get("channels"), list):
            print(" ".join((c.get("name") or "-") + "=" + str(c["id"]) for c in o["channels"]))
        for v in o.values():
            walk(v)
    elif isinstance(o, list):
        for v in o:
            walk(v)
walk(json.load(open(sys.argv[1])))
PY
ids() { "$python" "$work/ids.py" "$1"; }
check saved-names-and-ids 0 '^-=1 -=2 -=3 #4=4 #5=5$' -- ids "$work/twice-out.json"
printf '[%s, {"undo": 1}]\n' "$steps" >"$work/undone.json"
check undo-plays 0 '^$' -- run play "$work/photo.png" "$work/undone.json" "$work/undone-out.json"
check undo-takes-the-second-out 0 '^-=1 -=2 -=3 #4=4$' -- ids "$work/undone-out.json"
printf '[%s, {"undo": 3}, {"redo": 3}]\n' "$steps" >"$work/redone.json"
check redo-plays 0 '^$' -- run play "$work/photo.png" "$work/redone.json" "$work/redone-out.json"
check redo-puts-both-back-with-their-ids 0 '^-=1 -=2 -=3 #4=4 #5=5$' -- ids "$work/redone-out.json"
finish
