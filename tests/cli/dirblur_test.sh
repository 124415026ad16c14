#!/usr/bin/env bash
# lumaro filter: Add Noise and Motion Blur from a raster file to a filtered
# one, their statistics and windows checked by numpy.
# usage: dirblur_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ]; then
  skip dirblur "the filter or raster module is missing"
  exit 0
fi
use_modules pixelfx rasterport
python=/usr/bin/python3
reference=$here/dirblur_reference.py
"$python" -c "import numpy, PIL.Image as I; I.fromarray(numpy.full((200, 200), 128, numpy.uint8)).save('$work/flat.png')"
"$python" -c "
import numpy, PIL.Image as I
y, x = numpy.mgrid[0:90, 0:160]
I.fromarray(((x * 17 + y * 29 + x * y * 11) % 256).astype(numpy.uint8)).save('$work/speckle.png')"

# Add Noise through its scripting values (amount, Gaussian, monochromatic, seed).
check noise-uniform 0 '^$' -- run filter "$work/flat.png" "$work/uniform.png" --module pixelfx --id 16100 \
  --set amnt=20 --set gaus=0 --set mono=0 --set strt=4242
check noise-uniform-even 0 'chi2' -- "$python" "$reference" uniform "$work/flat.png" "$work/uniform.png" 20
check noise-gaussian 0 '^$' -- run filter "$work/flat.png" "$work/gauss.png" --module pixelfx --id "Add Noise" \
  --set amnt=20 --set gaus=1 --set mono=0 --set strt=4242
check noise-gaussian-sigma 0 'sigma' -- "$python" "$reference" gaussian "$work/flat.png" "$work/gauss.png" 20
check noise-gaussian-again 0 '^$' -- run filter "$work/flat.png" "$work/gauss2.png" --module pixelfx --id 16100 \
  --set amnt=20 --set gaus=1 --set mono=0 --set strt=4242
check noise-same-seed-same-noise 0 '^$' -- cmp "$work/gauss.png" "$work/gauss2.png"
check noise-out-of-range-refused 1 '' -- run filter "$work/flat.png" "$work/bad.png" --module pixelfx --id 16100 \
  --set amnt=1000 --set gaus=0 --set mono=0 --set strt=1

# Motion Blur through its scripting values: rows and columns are windowed means.
motion() {  # motion OUT DIRECTION DISTANCE PHASE
  run filter "$work/speckle.png" "$work/$1.png" --module pixelfx --id 18248 --set 35214="$2" --set dist="$3" \
    --set aftr=0 --set befr=0 --set phse="$4" --set dltx=0 --set dlty=0
}
check motion-rows 0 '^$' -- motion rows 0 15 0
check motion-rows-window 0 '^0 samples' -- "$python" "$reference" window "$work/speckle.png" "$work/rows.png" row 7 8
check motion-columns 0 '^$' -- motion columns 90 9 -100
check motion-columns-window 0 '^0 samples' -- "$python" "$reference" window "$work/speckle.png" "$work/columns.png" column 0 9

# Emboss through its dialog (angle, height, amount): the host kernel's formula by numpy.
check emboss-left 0 '^$' -- run filter "$work/speckle.png" "$work/emboss.png" --module pixelfx --id 16420 \
  --set 103=0 --set 105=2 --set 101=100
check emboss-left-model 0 '^0 samples' -- "$python" "$reference" emboss "$work/speckle.png" "$work/emboss.png" 0 1 100
check emboss-up 0 '^$' -- run filter "$work/speckle.png" "$work/emboss-up.png" --module pixelfx --id Emboss \
  --set 103=90 --set 105=2 --set 101=40
check emboss-up-model 0 '^0 samples' -- "$python" "$reference" emboss "$work/speckle.png" "$work/emboss-up.png" 1 0 40

# Trace Contour through its dialog: ImageMagick's inner (Lower) and outer
# (Upper) morphological edge of the thresholded image, negated.
if command -v convert >/dev/null; then
  convert -size 120x90 -seed 5 plasma:fractal -colorspace gray -depth 8 -type Grayscale "$work/plasma.png"
  for case in 100:lower:EdgeIn 170:upper:EdgeOut 1:lower:EdgeIn; do
    level=${case%%:*} rest=${case#*:} edge=${case#*:} edge=${edge#*:} side=${rest%%:*}
    radio=104
    [ "$side" = upper ] && radio=105
    check "contour-$side-$level" 0 '^$' -- run filter "$work/plasma.png" "$work/contour-$side-$level.png" \
      --module pixelfx --id 16410 --set 101="$level" --set "$radio"=1
    convert "$work/plasma.png" -threshold $(((level - 1) * 257 + 128)) -virtual-pixel Edge \
      -morphology "$edge" Diamond:1 -negate "$work/contour-ref-$side-$level.png"
    check "contour-$side-$level-matches-imagemagick" 0 '^0$' -- \
      compare -metric AE "$work/contour-$side-$level.png" "$work/contour-ref-$side-$level.png" null:
  done
  # Radial Blur, spin 10 (Good) about the middle, beside ImageMagick's rotational blur.
  check radial-spin 0 '^$' -- run filter "$work/plasma.png" "$work/radial.png" --module pixelfx --id 18249 \
    --set 7769=10 --set 7772=1
  convert "$work/plasma.png" -radial-blur 10 "$work/radial-ref.png"
  check radial-beside-imagemagick 0 'difference' -- "$python" "$reference" difference "$work/radial.png" \
    "$work/radial-ref.png" 3
else
  skip contour "ImageMagick is missing"
fi
finish
