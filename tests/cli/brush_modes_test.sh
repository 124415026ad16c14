#!/usr/bin/env bash
# The Pencil and the Paintbrush in CMYK and Lab images, with every module
# loaded: the same stroke played over a CMYK TIFF (ImageMagick) and a Lab
# PSD (psd-tools) as over a white RGB picture: the Pencil changes the same
# pixels, to black as ImageMagick (CMYK) and littleCMS (Lab)
# convert it, and every plane of the Paintbrush's pixels lies between the
# background and black by the coverage the RGB stroke shows.
# usage: brush_modes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL, psd_tools' 2>/dev/null; then
  skip brush_modes "the paint module, ImageMagick, NumPy, Pillow or psd-tools is missing"
  exit 0
fi
use_all_modules

convert -size 300x300 xc:white PNG24:"$work/white.png"
convert -size 300x300 'xc:cmyk(10%,40%,70%,5%)' -colorspace CMYK -depth 8 "$work/cmyk.tif"
convert xc:black -colorspace CMYK -depth 8 "$work/black.tif"
"$python" -c '
import sys
from PIL import Image
from psd_tools import PSDImage
PSDImage.frompil(Image.new("LAB", (300, 300), (120, 140, 90))).save(sys.argv[1])' "$work/lab.psd"

# script TOOL: pick the tool (OK to its options) and drag along a row.
script() {
  local x=40 i
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "%s"}' "$1"
  [ "$1" != penc ] && printf ', {"dialog": [1]}, {"key": "5"}'
  printf ', {"clock": 5000}, {"press": [%s, 120]}' $x
  for i in $(seq 1 40); do x=$((x + 4)); printf ', {"clock": 20}, {"move": [%s, %s]}' $x $((120 + i / 8)); done
  printf ', {"release": [%s, 125]}]\n' $x
}

for tool in penc pbrs; do
  script $tool >"$work/$tool.json"
  for picture in white.png cmyk.tif lab.psd; do
    out=$work/$tool-${picture%.*}.${picture#*.}
    check "$tool-${picture%.*}-plays" 0 '^$' -- run play "$work/$picture" "$work/$tool.json" "$out"
  done
  check "$tool-follows-rgb" 0 '^ok$' -- "$python" - "$work" $tool <<'EOF'
import sys
import numpy as np
from PIL import Image, ImageCms
from psd_tools import PSDImage

work, tool = sys.argv[1:3]
def pixels(path):
    if path.endswith(".psd"):
        psd = PSDImage.open(path)
        assert psd.color_mode == 9, psd.color_mode
        return np.rint(psd.numpy() * 255).astype(int)
    return np.asarray(Image.open(path)).astype(int)

rgb = pixels(f"{work}/{tool}-white.png")
coverage = (255 - rgb[..., 0]) / 255.0
assert (rgb == rgb[..., :1]).all(), "the RGB stroke is not grey"
painted = coverage > 0
assert painted.sum() >= 40, painted.sum()
black_ink = pixels(f"{work}/black.tif")[0, 0]
to_lab = ImageCms.buildTransform(ImageCms.createProfile("sRGB"), ImageCms.createProfile("LAB"), "RGB", "LAB")
# Pillow keeps a and b as signed bytes; a PSD's Lab planes hold them + 128.
black_lab = np.asarray(ImageCms.applyTransform(Image.new("RGB", (1, 1)), to_lab))[0, 0]
black_lab = np.array([black_lab[0], black_lab[1:].view(np.int8)[0] + 128, black_lab[1:].view(np.int8)[1] + 128])
for name, black in (("cmyk.tif", black_ink), ("lab.psd", black_lab)):
    before = pixels(f"{work}/{name}")
    after = pixels(f"{work}/{tool}-{name}")
    if tool == "penc":
        changed = (after != before).any(axis=2)
        assert (changed == painted).all(), (name, (changed != painted).sum())
        assert (np.abs(after[painted] - black) <= 1).all(), (name, after[painted][:3], black)
    else:
        model = before + coverage[..., None] * (black - before)
        worst = np.abs(after - model).max()
        assert worst <= 2, (name, worst)
print("ok")
EOF
done
finish
