#!/usr/bin/env bash
# The open dialog's picture of raster files through the command line, every
# module loaded: lumaro render FILE out.png --preview W,H writes what the
# raster module draws. A picture smaller than the area is centred unscaled
# with the very pixels ImageMagick reads; a larger one is reduced to fit,
# keeping its proportions; a damaged file gets no preview.
# usage: raster_file_preview_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
im=/usr/bin/convert
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x "$im" ] || ! "$python" -c 'import PIL, numpy' 2>/dev/null; then
  skip raster-file-preview "the raster module, ImageMagick, Pillow or numpy is missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }

# The bounds of what is not white, and how many pixels of the picture at
# those bounds differ from ImageMagick's reading of the source (when the
# sizes agree).
bounds() {
  "$python" - "$1" "$2" <<'EOF'
import sys
import numpy as np
from PIL import Image
shot = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
ys, xs = np.nonzero((shot != 255).any(axis=2))
box = (int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1)
source = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
drawn = shot[box[1]:box[3], box[0]:box[2]]
differ = int((drawn != source).any(axis=2).sum()) if drawn.shape == source.shape else "-"
print(*box, differ)
EOF
}

$im -size 100x50 plasma:fractal -seed 9 -depth 8 "$work/small.png"
$im "$work/small.png" BMP3:"$work/small.bmp"
$im -size 400x100 gradient:navy-orange -depth 8 "$work/wide.png"
for f in small.png small.bmp; do
  check "preview-$f" 0 '' -- run render "$work/$f" "$work/$f.preview.png" --preview 200,200
  got=$(bounds "$work/$f.preview.png" "$work/small.png")
  [ "$got" = "50 75 150 125 0" ] && pass "$f-centred-unscaled" || fail "$f-centred-unscaled" "$got"
done
check preview-wide 0 '' -- run render "$work/wide.png" "$work/wide.preview.png" --preview 200,200
got=$(bounds "$work/wide.preview.png" "$work/wide.png")
[ "$got" = "0 75 200 125 -" ] && pass wide-reduced-to-fit || fail wide-reduced-to-fit "$got"
head -c 60 "$work/small.png" >"$work/cut.png"
check preview-cut-file 1 'no preview' -- run render "$work/cut.png" "$work/cut.preview.png" --preview 200,200
finish
