#!/usr/bin/env bash
# Onion skinning in an animation, every module loaded: the palette's button
# pops up its menu; "Next Frame" keeps the range (1, 0, 1) in the document,
# "Custom..." opens on the range there is (its items taken by --snapshot)
# and 2 and 3 keep (1, 2, 3); a number past 5 is refused, Cancel keeps the
# range, "No Onion Skinning" leaves none. Python reads the documents. The
# current frame renders with the next frame's own layers laid over it at
# 30 %, read by numpy from the PNG; another frame renders as it did.
# usage: layout_onion_skin_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
open='{"menu": ["Palettes", "Document Layout..."]}'
onion='
import json, sys
print(json.load(open(sys.argv[1]))["document"].get("onionSkin"))'

echo "[$open, {\"dialog\": [1150, {\"choose\": \"Next Frame\"}]}]" >"$work/next.json"
check play-next 0 '^$' -- run play "$sample" "$work/next.json" "$work/next-out.json"
check next-frame-kept 0 '^\[1, 0, 1\]$' -- "$python" -c "$onion" "$work/next-out.json"

echo "[$open, {\"dialog\": [1150, {\"choose\": \"Custom...\"}]},
 {\"dialog\": [1200, 2]}, {\"dialog\": [1220, 3]}, {\"dialog\": [1]}]" >"$work/custom.json"
check play-custom 0 '^$' -- run --snapshot "$work/shots" play "$work/next-out.json" "$work/custom.json" "$work/custom-out.json"
fields='
import json, sys
d = json.load(open(sys.argv[1]))
print(d["title"], [(i["id"], i.get("text")) for i in d["items"] if i["kind"] == "edit"])'
check custom-opens-on-range 0 "^Onion Skin Custom \[\(1200, '0'\), \(1220, '1'\)\]$" \
  -- "$python" -c "$fields" "$work/shots/02-sheetdeck-1230.json"
check custom-kept 0 '^\[1, 2, 3\]$' -- "$python" -c "$onion" "$work/custom-out.json"

echo "[$open, {\"dialog\": [1150, {\"choose\": \"Custom...\"}]},
 {\"dialog\": [1200, 6]}, {\"dialog\": [1220, 4]}, {\"dialog\": [1]}]" >"$work/six.json"
check play-six 0 '^$' -- run play "$work/custom-out.json" "$work/six.json" "$work/six-out.json"
check six-refused 0 '^\[1, 2, 4\]$' -- "$python" -c "$onion" "$work/six-out.json"

echo "[$open, {\"dialog\": [1150, {\"choose\": \"Custom...\"}]}, {\"dialog\": [1200, 1]}, {\"dialog\": [2]}]" \
  >"$work/cancel.json"
check play-cancel 0 '^$' -- run play "$work/custom-out.json" "$work/cancel.json" "$work/cancel-out.json"
check cancel-keeps-range 0 '^\[1, 2, 3\]$' -- "$python" -c "$onion" "$work/cancel-out.json"

echo "[$open, {\"dialog\": [1150, {\"choose\": \"No Onion Skinning\"}]}]" >"$work/none.json"
check play-none 0 '^$' -- run play "$work/custom-out.json" "$work/none.json" "$work/none-out.json"
check none-left 0 '^None$' -- "$python" -c "$onion" "$work/none-out.json"

# Frame "Intro" (page 2) is current, "Body" (page 3) follows it.
for p in 2 3; do
  check render-sample-$p 0 '^$' -- run render "$sample" "$work/sample-$p.png" --page $p
  check render-onion-$p 0 '^$' -- run render "$work/next-out.json" "$work/onion-$p.png" --page $p
done
faint='
import sys
import numpy as np
from PIL import Image
current, following, shown = (np.asarray(Image.open(f).convert("RGB"), float) for f in sys.argv[1:4])
differs = np.any(current != following, axis=2)
blend = 0.7 * current + 0.3 * following
near = np.all(np.abs(shown - blend) <= 2, axis=2)
same = np.all(shown == current, axis=2)
print("differing", int(differs.sum()) > 0, "blended", int((near & differs).sum()) > 0,
      "elsewhere as drawn", bool(same[~differs].all()))'
check current-frame-shows-next-faintly 0 '^differing True blended True elsewhere as drawn True$' \
  -- "$python" -c "$faint" "$work/sample-2.png" "$work/sample-3.png" "$work/onion-2.png"
check other-frame-as-drawn 0 '^0$' -- /usr/bin/compare -metric AE "$work/sample-3.png" "$work/onion-3.png" null:

# The PostScript of the current frame shows the onion skin too: Ghostscript's
# picture of it matches the PNG within 2 % of pixels beyond 10 %, while the
# frame without onion skin differs from it where the frames differ.
check render-onion-ps 0 '^$' -- run render "$work/next-out.json" "$work/onion-2.ps" --page 2
check render-sample-ps 0 '^$' -- run render "$sample" "$work/sample-2.ps" --page 2
for name in onion-2 sample-2; do
  check gs-$name 0 '' -- /usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dTextAlphaBits=4 \
    -dGraphicsAlphaBits=4 -sOutputFile="$work/$name-ps.png" "$work/$name.ps"
done
postscript='
import sys
import numpy as np
from PIL import Image
png, onion, plain, following = (np.asarray(Image.open(f).convert("RGB"), float) for f in sys.argv[1:5])
far = lambda a, b: np.any(np.abs(a - b) > 25.5, axis=2)
differs = np.any(np.asarray(Image.open(sys.argv[5]).convert("RGB"), float) != following, axis=2)
print("like the png", far(png, onion).mean() < 0.02,
      "onion shows", bool(np.any(np.abs(onion - plain) > 20, axis=2)[differs].any()))'
check postscript-shows-onion-skin 0 '^like the png True onion shows True$' \
  -- "$python" -c "$postscript" "$work/onion-2.png" "$work/onion-2-ps.png" "$work/sample-2-ps.png" \
  "$work/sample-3.png" "$work/sample-2.png"
finish
