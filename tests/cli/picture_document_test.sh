#!/usr/bin/env bash
# A picture larger than one band of the document file's pixel stream, with
# every module loaded: its document holds each channel as one zlib stream
# that Python's zlib inflates to the pixels Pillow reads from the file, and
# the document converts back to the very picture.
# usage: picture_document_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3

# 900 x 700: each channel is several bands; noise and flat areas side by side.
/usr/bin/convert -size 900x700 -seed 3 plasma:fractal \( -size 300x700 xc:'#20a040' \) -gravity east -composite \
  -depth 8 "$work/in.png"
check picture-to-document 0 '^$' -- run convert "$work/in.png" "$work/in.json"
check channels-inflate-to-the-pixels 0 '^3 channels$' -- "$python" - "$work/in.json" "$work/in.png" <<'PY'
import base64, json, sys, zlib
from PIL import Image
source = Image.open(sys.argv[2]).convert("RGB")
pictures = []
def find(value):
    if isinstance(value, dict):
        if "channels" in value and "width" in value:
            pictures.append(value)
        for member in value.values():
            find(member)
    elif isinstance(value, list):
        for item in value:
            find(item)
find(json.load(open(sys.argv[1])))
assert len(pictures) == 1, "%d pictures" % len(pictures)
picture = pictures[0]
assert (picture["width"], picture["height"]) == source.size, (picture["width"], picture["height"])
for channel, band in zip(picture["channels"], source.split()):
    assert zlib.decompress(base64.b64decode(channel["pixels"])) == band.tobytes(), channel["name"]
print("%d channels" % len(picture["channels"]))
PY
check document-to-picture 0 '^$' -- run convert "$work/in.json" "$work/back.png"
check same-picture 0 '^0$' -- /usr/bin/compare -metric AE "$work/in.png" "$work/back.png" null:
finish
