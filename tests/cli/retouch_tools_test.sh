#!/usr/bin/env bash
# The retouching tools on the command line with every module loaded: a
# straight stroke of the Blur, Sharpen, Burn, Dodge, Sponge and Smudge, with a rest
# and a pass over a second, played over a plasma picture made by ImageMagick
# equals the NumPy model of the tool's rules (ImageMagick's compare counts no
# differing pixel); one full-strength Blur dab equals ImageMagick's
# convolution of the binomial kernel inside the dab within one level.
# usage: retouch_tools_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
model=$root/modules/brushwork/tests/data/retouch_model.py
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip retouch_tools "the paint module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules

convert -seed 11 -size 300x300 plasma: PNG24:"$work/photo.png"

# script TOOL DIGIT ITEM: pick the tool, type the digit, choose the popup's
# mode item, and drag along a row with a rest in the middle. The Smudge
# starts at the image's left edge, at half pixels (its small brush is placed
# at the pointer's fraction of a pixel).
script() {
  local tool=$1 digit=$2 item=$3 x=40 half="" i
  [ "$tool" = smuj ] && x=3 half=.5
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "%s"}' "$tool"
  [ -n "$digit" ] && printf ', {"key": "%s"}' "$digit"
  [ -n "$item" ] && printf ', {"context": [150, 150, "%s"]}' "$item"
  printf ', {"clock": 5000}, {"press": [%s, 120%s]}' $x$half $half
  for i in $(seq 1 30); do x=$((x + 3)); printf ', {"clock": 10}, {"move": [%s, 120%s]}' $x$half $half; done
  for i in 1 2 3 4; do printf ', {"clock": 300}, {"move": [%s, 120%s]}' $x$half $half; done
  # The pointer passes every pixel between the moves: the Smudge steps down
  # to the second row on its own, so that the positions it passes stay at
  # half pixels.
  [ "$tool" = smuj ] && printf ', {"clock": 40}, {"move": [%s, 122%s]}' $x$half $half
  for i in $(seq 1 30); do x=$((x + 3)); printf ', {"clock": 40}, {"move": [%s, 122%s]}' $x$half $half; done
  printf ', {"release": [%s, 122%s]}]\n' $x$half $half
}

for run in blur:: blur:0:Darken shrp:7: shrp:0:Lighten burn::Midtones burn:0:Shadows dodj:5:Highlights \
  dodj::Midtones spng:: spng:0:Saturate smuj:: smuj:0:; do
  IFS=: read -r tool digit item <<<"$run"
  name=$tool-$digit-$item
  # Each run starts from the tool's defaults: the options a run takes are stored.
  export XDG_CONFIG_HOME=$work/config-$name
  script "$tool" "$digit" "$item" >"$work/$name.json"
  check "$name-plays" 0 '^$' -- run play "$work/photo.png" "$work/$name.json" "$work/$name.png"
  check "$name-modelled" 0 '' -- "$python" "$model" "$work/$name.json" "$work/photo.png" "$work/$name-model.png"
  check "$name-equals-model" 0 '^0$' -- compare -metric AE "$work/$name.png" "$work/$name-model.png" null:
  check "$name-retouched" 1 '' -- test "$(compare -metric AE "$work/$name.png" "$work/photo.png" null: 2>&1)" = 0
done

# Finger Painting (the Smudge's options): the finger starts with the
# foreground colour, black in a picture without one, and the model says the
# same; the stroke's start is darker than the picture there.
export XDG_CONFIG_HOME=$work/config-finger
script smuj 0 "" | sed 's/{"tool": "smuj"}/&, {"dialog": [100, 1]}, {"dialog": [1]}/' >"$work/finger.json"
check finger-plays 0 '^$' -- run play "$work/photo.png" "$work/finger.json" "$work/finger.png"
check finger-modelled 0 '' -- "$python" "$model" "$work/finger.json" "$work/photo.png" "$work/finger-model.png"
check finger-equals-model 0 '^0$' -- compare -metric AE "$work/finger.png" "$work/finger-model.png" null:
cat >"$work/darker.py" <<'PY'
import sys
import numpy as np
from PIL import Image
ours, before = (np.array(Image.open(p).convert("RGB"), np.int32) for p in sys.argv[1:3])
# The first dabs, at the picture's left edge on row 120.
print(int(ours[118:123, 3:8].sum() < before[118:123, 3:8].sum() * 0.6))
PY
check finger-paints-black-first 0 '^1$' -- "$python" "$work/darker.py" "$work/finger.png" "$work/photo.png"

# One dab at full strength with the Blur's starting brush (hard, 25
# pixels): where the brush is full the Blur gives the kernel's value rounded
# (a fall stops one level above it); nothing changes beyond the brush.
printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "blur"}, {"key": "0"}, %s]\n' \
  '{"press": [100, 100]}, {"release": [100, 100]}' >"$work/dab.json"
export XDG_CONFIG_HOME=$work/config-dab
check dab-plays 0 '^$' -- run play "$work/photo.png" "$work/dab.json" "$work/dab.png"
# At 16 bits, rounded to 8 by the check: the 8-bit writer truncates.
convert "$work/photo.png" -define convolve:scale='!' -morphology Convolve '3x3: 1,2,1 2,4,2 1,2,1' \
  -depth 16 -endian MSB rgb:"$work/convolved.rgb"
cat >"$work/dab.py" <<'PY'
import sys
import numpy as np
from PIL import Image
sys.path.insert(0, sys.argv[4])
from tool_brushes import tool_brush
ours, before = (np.array(Image.open(p).convert("RGB"), np.int32) for p in sys.argv[1:3])
raw = np.fromfile(sys.argv[3], ">u2").astype(np.float64).reshape(ours.shape)
theirs = np.rint(raw / 257).astype(np.int32)
mask, (hv, hh), _ = tool_brush("blur")
rows, cols = np.nonzero(mask == 255)
d = np.abs(ours[100 - hv + rows, 100 - hh + cols] - theirs[100 - hv + rows, 100 - hh + cols])
changed = (ours != before).any(axis=2)
outside = changed.copy()
touched_rows, touched_cols = np.nonzero(mask > 0)
outside[100 - hv + touched_rows, 100 - hh + touched_cols] = False
print(int(d.max()), int(outside.sum()), int(changed.sum()))
PY
said=$("$python" "$work/dab.py" "$work/dab.png" "$work/photo.png" "$work/convolved.rgb" "$(dirname "$model")" 2>&1)
read -r worst outside changed <<<"$said"
check dab-equals-imagemagick-convolution 0 '' -- test "$worst" -le 1
check dab-stays-in-the-brush 0 '' -- test "$outside" = 0
check dab-changes-pixels 0 '' -- test "$changed" -gt 20
finish
