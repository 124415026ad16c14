#!/usr/bin/env bash
# File > Acquire > "TIFF..." with every module loaded: the files of one
# open dialog placed as proxy objects centred on the page, their pixels as
# tiff2rgba reads the files, a file that is gone named in one alert; the
# recorded step played into another document; the proxies' source files
# kept through a save and a load.
# usage: acquire_tiff_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if ! command -v tiff2rgba >/dev/null || ! "$python" -c 'import PIL, numpy'; then
  skip acquire-tiff "tiff2rgba, Pillow or numpy is missing"
  exit 0
fi
if [ ! -e "$all_modules/Import.LMT" ]; then
  skip acquire-tiff "the Import module is not built"
  exit 0
fi
use_all_modules
data=$root/platform/filterkit/tests/data
cp "$data/rgb_strips.tif" "$data/palette.tif" "$work/"

cat >"$work/acquire.json" <<EOF
[{"record": "start"},
 {"menu": ["File", "TIFF..."]},
 {"file": {"paths": ["$work/rgb_strips.tif", "$work/gone.tif", "$work/palette.tif"], "option": true}},
 {"record": "stop"}]
EOF
check acquire 0 'acquire\.json: These files could not be acquired: "gone\.tif"$' -- \
  run play "$sample" "$work/acquire.json" "$work/acquired.json" --record "$work/steps.json"

# "width height left top source" of each paint object on the first page, its
# pixels against tiff2rgba's reading of its source file.
proxies() {
  "$python" - "$@" <<'PY'
import base64, json, struct, subprocess, sys, tempfile, zlib
import numpy
from PIL import Image
doc = json.load(open(sys.argv[1]))
extent = doc.get("extent") or doc["pages"][0].get("extent")
for layer in doc["pages"][0]["layers"]:
    for o in layer["objects"]:
        if o["kind"] != 55:
            continue
        image = o["content"]["image"]
        w, h = image["width"], image["height"]
        planes = [numpy.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), numpy.uint8)[: w * h].reshape(h, w)
                  for c in image["channels"]]
        if image["mode"] == 2:
            table = numpy.frombuffer(base64.b64decode(image["colorTable"]), numpy.uint8).reshape(3, 256)
            pixels = numpy.stack([table[i][planes[0]] for i in range(3)], axis=2)
        else:
            pixels = numpy.stack(planes[:3], axis=2)
        tags = [base64.b64decode(t["data"]) for t in o.get("tagged", []) if t["tag"] == "PRXY"]
        source = tags[0][36:].decode() if tags else "-"
        with tempfile.NamedTemporaryFile(suffix=".tif") as ref:
            subprocess.run(["tiff2rgba", "-c", "none", source, ref.name], check=True)
            want = numpy.asarray(Image.open(ref.name).convert("RGB"))
        differ = int(numpy.count_nonzero(numpy.any(want != pixels, axis=2)))
        top, left, bottom, right = o["frame"]
        print(w, h, left, top, source.rsplit("/", 1)[-1], f"{differ} pixels differ")
PY
}
check proxies 0 $'^23 17 294.5 387.5 rgb_strips.tif 0 pixels differ$\n^23 17 294.5 387.5 palette.tif 0 pixels differ$' \
  -- proxies "$work/acquired.json"

# Saved and loaded: the proxies keep their source files.
check reload 0 '^$' -- run convert "$work/acquired.json" "$work/reloaded.json"
check reloaded-proxies 0 $'rgb_strips.tif 0 pixels differ$\npalette.tif 0 pixels differ$' -- proxies "$work/reloaded.json"

# The recorded step lists the three files; played again it asks nothing, and
# a file gone since is left out.
check step-files 0 '^100 3 True 64 rgb_strips.tif gone.tif palette.tif$' -- "$python" -c '
import json, sys
step = json.load(open(sys.argv[1]))[0]
assert step["action"] == 26099, step
print(*(str(i["value"]).rsplit("/", 1)[-1] for i in step["descriptor"]))' "$work/steps.json"
rm "$work/palette.tif"
printf '[{"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check replay 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replayed.json"
check replayed-proxies 0 '^23 17 294.5 387.5 rgb_strips.tif 0 pixels differ$' -- proxies "$work/replayed.json"
check replayed-only-one 0 '^1$' -- bash -c "$(declare -f proxies); python=$python proxies '$work/replayed.json' | wc -l"

finish
