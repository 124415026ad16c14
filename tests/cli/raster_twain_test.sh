#!/usr/bin/env bash
# TWAIN acquisition through the command line, every module loaded: with
# --twain-source a BMP file that Pillow writes is the device's picture;
# "TWAIN Select Source..." then "TWAIN Acquire..." played place it, pixel for
# pixel as Pillow reads the file; a cut file is refused with why, and the
# play fails at it.
# usage: raster_twain_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || ! "$python" -c 'import PIL, numpy' 2>/dev/null; then
  skip raster-twain "the raster module, Pillow or numpy is missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }

"$python" - "$work" <<'EOF'
import sys
import numpy as np
from PIL import Image
work = sys.argv[1]
rgb = (np.arange(7 * 5 * 3).reshape(5, 7, 3) * 37 % 256).astype(np.uint8)
Image.fromarray(rgb).save(f"{work}/scan.bmp")
Image.fromarray(rgb[..., 0]).quantize(16).save(f"{work}/scan4.bmp", bits=4)
grey = np.tile(np.arange(0, 250, 25, dtype=np.uint8), (3, 1))
Image.fromarray(grey).save(f"{work}/grey.bmp")
data = open(f"{work}/scan.bmp", "rb").read()
open(f"{work}/cut.bmp", "wb").write(data[:80])
EOF
printf '[{"menu": ["Acquire", "TWAIN Select Source..."]}, {"menu": ["Acquire", "TWAIN Acquire..."]}]' >"$work/twain.json"
# The last object the run placed against Pillow's reading of the file.
compare_scan() {
  "$python" - "$1" "$2" <<'EOF'
import base64, json, sys, zlib
import numpy as np
from PIL import Image
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
image = [o for o in objects if "image" in o.get("content", {})][-1]["content"]["image"]
h, w = image["height"], image["width"]
planes = [np.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), np.uint8).reshape(h, w) for c in image["channels"]]
if image["mode"] == 2:
    table = np.frombuffer(base64.b64decode(image["colorTable"]), np.uint8).reshape(3, 256)
    ours = np.dstack([table[k][planes[0]] for k in range(3)])
elif image["mode"] == 1:
    ours = np.dstack([planes[0]] * 3)
else:
    ours = np.dstack(planes[:3])
want = np.asarray(Image.open(sys.argv[2]).convert("RGB"))
print(image["mode"], w, h, int((ours != want).any(axis=2).sum()))
EOF
}
for picture in "scan 3 7 5" "scan4 2 7 5" "grey 1 10 3"; do
  set -- $picture
  check "acquire-$1" 0 '' -- run --twain-source "$work/$1.bmp" play "$sample" "$work/twain.json" "$work/$1.json"
  got=$(compare_scan "$work/$1.json" "$work/$1.bmp")
  [ "$got" = "$2 $3 $4 0" ] && pass "$1-as-pillow-reads" || fail "$1-as-pillow-reads" "$got"
done
# The acquire that could not read its picture ends the play: nothing is written.
check acquire-cut-file 1 'action 1 \(menu\): Could not open the file because .*\(Error -8003\)' -- run --twain-source "$work/cut.bmp" play "$sample" "$work/twain.json" "$work/cut.json"
check cut-file-writes-nothing 1 '' -- test -e "$work/cut.json"
check twain-source-missing 2 'twain-source' -- run --twain-source "$work/none.bmp" play "$sample" "$work/twain.json" "$work/none.json"
finish
