#!/usr/bin/env bash
# lumaro filter and lumaro play with every module loaded: Gaussian Blur,
# the neighbourhood filters, Unsharp Mask, High Pass and Despeckle beside a
# numpy model, ImageMagick and GEGL.
# usage: blur_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || ! command -v convert >/dev/null; then
  skip blur "the filter module or ImageMagick is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
reference=$here/blur_reference.py
convert -size 96x80 -seed 7 plasma:fractal -depth 8 "$work/plasma.png"
convert "$work/plasma.png" -colorspace gray -depth 8 -type Grayscale "$work/gray.png"
"$python" -c "
import numpy, PIL.Image as I
I.fromarray(numpy.full((40, 50), 93, numpy.uint8)).save('$work/flat.png')
I.fromarray(numpy.full((40, 50), 128, numpy.uint8)).save('$work/flat128.png')"

if part; then
# Gaussian Blur: exactly the model; beside ImageMagick and GEGL within 2 levels on 99.9 %.
for sigma in 0.5 2 10; do
  check "gaussian-$sigma" 0 '^$' -- run filter "$work/plasma.png" "$work/gauss-$sigma.png" --module pixelfx --id 16020 \
    --set 101="$sigma"
  check "gaussian-$sigma-model" 0 '^0 samples differ' -- "$python" "$reference" gaussian "$work/plasma.png" \
    "$work/gauss-$sigma.png" "$sigma"
  convert "$work/plasma.png" -gaussian-blur "0x$sigma" "$work/gauss-im-$sigma.png"
  check "gaussian-$sigma-imagemagick" 0 'largest difference' -- "$python" "$reference" near "$work/gauss-$sigma.png" \
    "$work/gauss-im-$sigma.png" 2 99.9
  if command -v gegl >/dev/null; then
    # GEGL blurs in linear light unless the file says its samples are
    # linear (gAMA 1.0); its FIR filter with clamped edges is our kernel's kind.
    [ -e "$work/plasma-linear.png" ] ||
      convert "$work/plasma.png" -set gamma 1.0 -define png:include-chunk=gAMA "$work/plasma-linear.png"
    gegl "$work/plasma-linear.png" -o "$work/gauss-gegl-$sigma.png" -- gegl:gaussian-blur std-dev-x="$sigma" \
      std-dev-y="$sigma" abyss-policy=clamp filter=fir >/dev/null 2>&1
    convert "$work/gauss-gegl-$sigma.png" -alpha off -depth 8 "$work/gauss-gegl-$sigma.png"
    check "gaussian-$sigma-gegl" 0 'largest difference' -- "$python" "$reference" near "$work/gauss-$sigma.png" \
      "$work/gauss-gegl-$sigma.png" 2 99.9
  else
    skip "gaussian-$sigma-gegl" "gegl is missing"
  fi
done
check gaussian-tenths 0 '^$' -- run filter "$work/plasma.png" "$work/gauss-radi.png" --module pixelfx --id 16020 \
  --set radi=25
check gaussian-tenths-model 0 '^0 samples differ' -- "$python" "$reference" gaussian "$work/plasma.png" \
  "$work/gauss-radi.png" 2.5
fi

if part; then
# The neighbourhood filters beside ImageMagick's statistics, Average beside the truncated mean.
for r in 1 3 16; do
  side=$((2 * r + 1))
  for case in 16510:Maximum 16520:Minimum 16110:Median; do
    id=${case%%:*} statistic=${case#*:}
    check "$statistic-$r" 0 '^$' -- run filter "$work/plasma.png" "$work/$statistic-$r.png" --module pixelfx --id "$id" \
      --set 101="$r"
    convert "$work/plasma.png" -virtual-pixel edge -statistic "$statistic" "${side}x${side}" "$work/$statistic-im-$r.png"
    check "$statistic-$r-imagemagick" 0 '^0$' -- compare -metric AE "$work/$statistic-$r.png" \
      "$work/$statistic-im-$r.png" null:
  done
  check "average-$r" 0 '^$' -- run filter "$work/plasma.png" "$work/average-$r.png" --module pixelfx --id 16030 \
    --set 101="$r"
  check "average-$r-mean" 0 '^0 samples differ' -- "$python" "$reference" mean "$work/plasma.png" \
    "$work/average-$r.png" "$r"
  convert "$work/plasma.png" -virtual-pixel edge -statistic Mean "${side}x${side}" "$work/mean-im-$r.png"
  check "average-$r-imagemagick" 0 'largest difference' -- "$python" "$reference" near "$work/average-$r.png" \
    "$work/mean-im-$r.png" 1 100
done
check dust-threshold-0 0 '^$' -- run filter "$work/plasma.png" "$work/dust-0.png" --module pixelfx --id 16120 \
  --set 101=3 --set 105=0
check dust-threshold-0-is-median 0 '^0$' -- compare -metric AE "$work/dust-0.png" "$work/Median-3.png" null:
check dust-threshold-255 0 '^$' -- run filter "$work/plasma.png" "$work/dust-255.png" --module pixelfx \
  --id "Dust & Scratches" --set 101=3 --set 105=255
check dust-threshold-255-keeps-the-plane 0 '^0$' -- compare -metric AE "$work/dust-255.png" "$work/plasma.png" null:
fi

if part; then
# Unsharp Mask at amount 100 and threshold 0: the pixels it sharpens beside ImageMagick's.
for sigma in 1.5 4; do
  check "unsharp-$sigma" 0 '^$' -- run filter "$work/gray.png" "$work/unsharp-$sigma.png" --module pixelfx --id 16330 \
    --set 101=100 --set 103="$sigma" --set 105=0
  convert "$work/gray.png" -unsharp "0x$sigma+1.0+0" "$work/unsharp-im-$sigma.png"
  check "unsharp-$sigma-imagemagick" 0 'largest difference' -- "$python" "$reference" sharpened "$work/gray.png" \
    "$work/unsharp-$sigma.png" "$work/unsharp-im-$sigma.png" 3 99
done
check unsharp-options 0 '^$' -- run filter "$work/plasma.png" "$work/unsharp-options.png" --module pixelfx --id 16330 \
  --set 101=150 --set 103=1.5 --set 105=4

# High Pass beside ImageMagick's difference from its blur about mid-grey.
check high-pass 0 '^$' -- run filter "$work/plasma.png" "$work/high-pass.png" --module pixelfx --id 16530 --set 101=3
convert "$work/plasma.png" \( +clone -gaussian-blur 0x3 \) -compose Mathematics -define compose:args=0,-1,1,0.5 \
  -composite "$work/high-pass-im.png"
check high-pass-imagemagick 0 'largest difference' -- "$python" "$reference" near "$work/high-pass.png" \
  "$work/high-pass-im.png" 2 100
check high-pass-flat 0 '^$' -- run filter "$work/flat.png" "$work/high-pass-flat.png" --module pixelfx --id 16530 \
  --set 101=5
check high-pass-flat-is-128 0 'largest difference 0' -- "$python" "$reference" near "$work/high-pass-flat.png" \
  "$work/flat128.png" 0 100

# Despeckle: a flat area is unchanged.
check despeckle-flat 0 '^$' -- run filter "$work/flat.png" "$work/despeckle-flat.png" --module pixelfx --id 16130
check despeckle-flat-unchanged 0 '^0$' -- compare -metric AE "$work/despeckle-flat.png" "$work/flat.png" null:
fi

if part; then
# Every dialog's slider and field driven by a played script, each snapshot taken.
play() {  # play NAME ID DIALOG STEPS...
  local name=$1 id=$2 dialog=$3
  shift 3
  local steps="[{\"filter\": [\"pixelfx\", $id]}"
  for step in "$@"; do steps="$steps, {\"dialog\": $step}"; done
  echo "$steps, {\"dialog\": [1]}]" >"$work/$name.json"
  rm -rf "$work/snap-$name"
  check "play-$name" 0 '^$' -- run --snapshot "$work/snap-$name" play "$work/plasma.png" "$work/$name.json" \
    "$work/play-$name.png"
  check "play-$name-snapshot" 0 "$dialog\\.png" -- ls "$work/snap-$name"
}
play gaussian 16020 5216 '[100, 0.3]' '[101, "2.5"]'
play unsharp 16330 5255 '[100, 0.3]' '[103, "1.5"]' '[104, 0.1]' '[105, "4"]'
play high-pass 16530 5251 '[100, 0.2]' '[101, "3"]'
play maximum 16510 5236 '[100, 0.5]' '[101, "2"]'
play minimum 16520 5240 '[100, 0.5]' '[101, "2"]'
play median 16110 5258 '[100, 0.5]' '[101, "2"]'
play average 16030 5262 '[100, 0.5]' '[101, "2"]'
play dust 16120 5283 '[100, 0.5]' '[101, "2"]' '[104, 0.2]' '[105, "9"]'
play despeckle 16130 8000 '[8002, 0.5]' '[8001, "40"]'
# Without the image processing library the module does not load, and
# `lumaro modules` names the library: a copy of the module whose library
# search path leads nowhere stands in for a machine without it.
mkdir -p "$work/no-ipl"
"$python" - "$all_modules/pixelfx.LMT" "$work/no-ipl/pixelfx.LMT" <<'PY'
import os, sys
data = open(sys.argv[1], "rb").read()
lib = os.path.join(os.path.dirname(os.path.dirname(os.path.realpath(sys.argv[1]))), "lib").encode()
assert lib + b"\0" in data, "no library search path in the module"
open(sys.argv[2], "wb").write(data.replace(lib + b"\0", lib[:-3] + b"nil\0"))
PY
check modules-names-missing-library 1 'pixelfx\.LMT: not a module \(liblmipl\.so: cannot open' -- \
  "$lumaro" --quiet --modules "$work/no-ipl" modules
check play-gaussian-radius 0 '^0 samples differ' -- "$python" "$reference" gaussian "$work/plasma.png" \
  "$work/play-gaussian.png" 2.5
fi

finish
