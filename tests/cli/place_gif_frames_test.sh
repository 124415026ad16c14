#!/usr/bin/env bash
# File > Place... of a GIF through lumaro play, every module
# loaded: each frame comes as a picture from the raster module's GIF suite
# and lands where the GIF shows it, the GIF's screen in the middle of the
# page, all frames selected. The GIF is made by ImageMagick (a full first
# frame, a smaller one at an offset, a third with a clear square); Pillow's
# ImageSequence reads it: every opaque pixel of a placed frame is the
# frame's colour as Pillow composes it, and the clear ones are those where
# Pillow shows the frame before through it. A GIF of one frame is one
# picture.
# usage: place_gif_frames_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
gif=$work/anim.gif
/usr/bin/convert -dispose none -size 24x16 xc:white \( -size 24x16 gradient:red-blue \) \
  -page +5+3 \( -size 10x6 gradient:yellow-green \) \
  -page +9+7 \( -size 8x6 xc:orange -fill magenta -draw 'rectangle 2,1 4,3' -transparent magenta \) \
  -delete 0 -set page 24x16 "$gif"

printf '[{"menu": ["File", "Place..."]}, {"file": {"paths": ["%s"]}}]' "$gif" >"$work/place.json"
check place-frames 0 '' -- run play "$sample" "$work/place.json" "$work/placed.json" --selection "$work/selected.json"
check frames-match-pillow 0 '^frames 3 clear 0 0 9 selected 3$' -- "$python" - "$work/placed.json" "$gif" \
  "$work/selected.json" <<'PY'
import base64, json, sys, zlib
import numpy as np
from PIL import Image, ImageSequence

doc = json.load(open(sys.argv[1]))
layers = doc["pages"][0]["layers"]
layer = next(i for i, l in enumerate(layers) if any("image" in o.get("content", {}) for o in l["objects"]))
objects = layers[layer]["objects"]
frames = [f.convert("RGB") for f in ImageSequence.Iterator(Image.open(sys.argv[2]))]
extents = []
with Image.open(sys.argv[2]) as gif:
    for i in range(gif.n_frames):
        gif.seek(i)
        extents.append(gif.dispose_extent)
placed = objects[-len(frames):]


def planes(image):
    return [np.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), np.uint8).reshape(image["height"],
                                                                                          image["width"])
            for c in image["channels"]]


# The screen (24 by 16, a pixel a point) in the middle of the 612 by 792 page.
top, left = (792 - 16) / 2, (612 - 24) / 2
clear = []
for i, (obj, frame, (x0, y0, x1, y1)) in enumerate(zip(placed, frames, extents)):
    assert obj["content"]["image"]["mode"] == 3, obj["content"]["image"]["mode"]
    want = [top + y0, left + x0, top + y1, left + x1]
    assert all(abs(a - b) < 0.01 for a, b in zip(obj["bounds"], want)), (i, obj["bounds"], want)
    rgb = np.dstack(planes(obj["content"]["image"])[:3]).astype(int)
    alpha = planes(obj["content"]["mask"])[0] if "mask" in obj["content"] else np.full(rgb.shape[:2], 255)
    assert set(np.unique(alpha)) <= {0, 255}, np.unique(alpha)
    seen = np.asarray(frame).astype(int)[y0:y1, x0:x1]
    opaque = alpha == 255
    assert (rgb[opaque] == seen[opaque]).all(), (i, np.argwhere(~(rgb == seen).all(axis=2) & opaque)[:5])
    if i > 0:
        before = np.asarray(frames[i - 1]).astype(int)[y0:y1, x0:x1]
        assert (seen[~opaque] == before[~opaque]).all(), i
    clear.append(int((~opaque).sum()))
paths = ["/pages/0/layers/%d/objects/%d" % (layer, len(objects) - len(frames) + i) for i in range(len(frames))]
selected = json.load(open(sys.argv[3]))
assert sorted(selected) == sorted(paths), (selected, paths)
print("frames", len(frames), "clear", *clear, "selected", len(selected))
PY

# A GIF of one frame is one picture (the raster module's place request
# takes no GIF files, so it was not placed at all before).
/usr/bin/convert -size 12x8 xc:orange "$work/still.gif"
printf '[{"menu": ["File", "Place..."]}, {"file": {"paths": ["%s"]}}]' "$work/still.gif" >"$work/still.json"
check place-still 0 '' -- run play "$sample" "$work/still.json" "$work/still-out.json"
check still-one-object 0 '^1 392 300 400 312 orange$' -- "$python" -c "
import base64, json, sys, zlib
doc = json.load(open(sys.argv[1]))
objects = [o for l in doc['pages'][0]['layers'] for o in l['objects'] if 'image' in o.get('content', {})]
image = objects[-1]['content']['image']
rgb = {tuple(zlib.decompress(base64.b64decode(c['pixels']))) for c in image['channels'][:3]}
print(len(objects), *(round(v) for v in objects[-1]['bounds']),
      'orange' if rgb == {(255,) * 96, (165,) * 96, (0,) * 96} else rgb)" "$work/still-out.json"

finish
