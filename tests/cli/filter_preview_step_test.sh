#!/usr/bin/env bash
# A filter dialog's live preview given steps at moments the script chooses,
# every module loaded: Posterize's dialog takes one step, one more, then the
# rest; each preview picture among the snapshots holds, pixel for pixel,
# either the picture as it was or ImageMagick's posterized one, the share
# already posterized grows with each step until it is the whole picture, and
# OK writes the posterized picture.
# usage: filter_preview_step_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
# Four tiles of the host's image, every pixel changed by two levels.
convert -size 256x256 -seed 3 plasma:fractal -colorspace gray -depth 8 -type Grayscale "$work/gray.png"
convert "$work/gray.png" +dither -posterize 2 "$work/gray-post2.png"
cat >"$work/steps.json" <<'EOF'
[{"filter": ["pixelfx", 16920]},
 {"dialog": [101, 2]},
 {"dialog": [5242, {"preview-step": 1}]},
 {"dialog": [5242, {"preview-step": 1}]},
 {"dialog": [5242, {"preview-step": 100}]},
 {"dialog": [1]}]
EOF
check play-preview-steps 0 '^$' -- run --snapshot "$work/shots" play "$work/gray.png" "$work/steps.json" "$work/out.png"
check previews-progress 0 '^shares 0\.[0-9]+ 0\.[0-9]+ 1\.00$' -- "$python" - "$work/shots" "$work/gray.png" \
  "$work/gray-post2.png" <<'EOF'
import glob, sys
import numpy
from PIL import Image
load = lambda path: numpy.asarray(Image.open(path).convert("L"), dtype=numpy.int32)
before, after = load(sys.argv[2]), load(sys.argv[3])
changed = before != after
pictures = sorted(glob.glob(sys.argv[1] + "/*-host-preview.png"))
if len(pictures) != 3:
    sys.exit(f"{len(pictures)} preview pictures")
shares = []
for path in pictures:
    shown = load(path)
    if not numpy.all((shown == before) | (shown == after)):
        sys.exit(f"{path}: pixels neither the picture's nor posterized")
    shares.append(float(((shown == after) & changed).sum() / changed.sum()))
if not 0 < shares[0] < shares[1] < shares[2]:
    sys.exit(f"the preview does not grow step by step: {shares}")
print("shares " + " ".join(f"{s:.2f}" for s in shares))
EOF
check result-posterized 0 '^0$' -- bash -c 'compare -metric AE "$1" "$2" null: 2>&1' _ "$work/out.png" "$work/gray-post2.png"
finish
