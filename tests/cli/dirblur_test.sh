#!/usr/bin/env bash
# lumaro filter: Add Noise and Motion Blur from a raster file to a filtered
# one, their statistics and windows checked by numpy.
# usage: dirblur_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ]; then
  skip dirblur "the filter or raster module is missing"
  exit 0
fi
use_all_modules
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

# Motion Blur at 30 and 60 degrees beside GEGL's linear motion blur (its
# angle turns clockwise), away from a border as wide as the blur. GEGL
# averages in linear light, ours the stored values, truncated: ours comes
# out darker by a level or two.
if command -v gegl >/dev/null && command -v convert >/dev/null; then
  convert -size 200x150 -seed 5 plasma:fractal -colorspace gray -depth 8 -type Grayscale "$work/plasma200.png"
  for angle in 30 60; do
    check "motion-$angle" 0 '^$' -- run filter "$work/plasma200.png" "$work/motion-$angle.png" --module pixelfx \
      --id 18248 --set 35214=$angle --set dist=20 --set aftr=0 --set befr=0 --set phse=0 --set dltx=0 --set dlty=0
    gegl "$work/plasma200.png" -o "$work/motion-gegl-$angle.png" -- gegl:motion-blur-linear length=20 angle=-$angle \
      gegl:crop x=0 y=0 width=200 height=150 2>/dev/null
    check "motion-$angle-beside-gegl" 0 'difference' -- "$python" "$reference" difference "$work/motion-$angle.png" \
      "$work/motion-gegl-$angle.png" 2 20
  done
else
  skip motion-gegl "gegl or ImageMagick is missing"
fi

# The user's road: lumaro play drags each dial and confirms; a second
# opening shows the dial where the drag left it, found in the snapshot by
# numpy along rays from the dial's centre. The result equals two runs with
# the dragged values through lumaro filter.
dial_play() {  # dial_play NAME SCRIPT: plays SCRIPT on the speckle image, snapshots in $work/snap-NAME
  rm -rf "$work/snap-$1" "$work/settings-$1"
  mkdir -p "$work/settings-$1"
  echo "$2" > "$work/$1-play.json"
  run --settings "$work/settings-$1" --snapshot "$work/snap-$1" play "$work/speckle.png" "$work/$1-play.json" \
    "$work/$1-played.png"
}
ray() {  # ray NAME OPENING CX CY ANGLE R0 R1 dark|light
  local name=$1 opening=$2
  shift 2
  "$python" "$reference" ray "$(ls "$work/snap-$name"/0"$opening"-pixelfx-*.png)" "$@"
}
twice() {  # twice OUT ARGS...: lumaro filter twice on the speckle image
  local out=$1
  shift
  run filter "$work/speckle.png" "$out.1.png" --module pixelfx "$@" && run filter "$out.1.png" "$out" --module pixelfx "$@"
}
# Motion Blur's dial (96 x 96, its centre at (123, 132) in the dialog):
# the distance put 20 units out (444), the handle taken there and dragged
# to 45 degrees, 40 units out (879).
check motion-dial-play 0 '^$' -- dial_play motion '[{"filter": ["pixelfx", 18248]}, {"dialog": [7762, 444]},
  {"dialog": [7766, {"press": [68, 48]}]}, {"dialog": [7766, {"move": [76, 20]}]},
  {"dialog": [7766, {"release": [76, 20]}]}, {"dialog": [1]}, {"filter": ["pixelfx", 18248]}, {"dialog": [1]}]'
check motion-dial-first-no-handle-line 0 '0 of' -- ray motion 1 123 132 45 6 36 light
check motion-dial-handle-line-at-45 0 '31 of 31' -- ray motion 2 123 132 45 6 36 dark
check motion-dial-nothing-at-0 0 '0 of' -- ray motion 2 123 132 0 12 40 light
check motion-dial-nothing-at-135 0 '0 of' -- ray motion 2 123 132 135 12 40 light
check motion-dial-result 0 '^$' -- twice "$work/motion-twice.png" --id 18248 --set 35214=45 --set dist=879 \
  --set aftr=0 --set befr=0 --set phse=0 --set dltx=0 --set dlty=0
check motion-dial-result-same 0 '^0$' -- compare -metric AE "$work/motion-played.png" "$work/motion-twice.png" null: 2>&1
# Radial Blur's spin display (60 x 60, its centre at (40, 64)): the wedge
# from 0 to 15 degrees, dragged to 45.
check radial-dial-play 0 '^$' -- dial_play radial '[{"filter": ["pixelfx", 18249]},
  {"dialog": [7774, {"press": [50, 10]}]}, {"dialog": [7774, {"move": [51, 9]}]},
  {"dialog": [7774, {"release": [50, 10]}]}, {"dialog": [1]}, {"filter": ["pixelfx", 18249]}, {"dialog": [1]}]'
check radial-dial-first-wedge-to-15 0 '21 of 21' -- ray radial 1 40 64 7 4 24 dark
check radial-dial-first-not-at-40 0 '0 of' -- ray radial 1 40 64 40 8 24 light
check radial-dial-wedge-to-45 0 '21 of 21' -- ray radial 2 40 64 30 4 24 dark
check radial-dial-not-at-70 0 '0 of' -- ray radial 2 40 64 70 8 24 light
check radial-dial-result 0 '^$' -- twice "$work/radial-twice.png" --id 18249 --set 7769=45
check radial-dial-result-same 0 '^0$' -- compare -metric AE "$work/radial-played.png" "$work/radial-twice.png" null: 2>&1
# Emboss's dial (80 x 80, its centre at (105, 124)): turned from 0 to 89
# degrees by a click far from the handle; its rim dot moves up.
check emboss-dial-play 0 '^$' -- dial_play emboss '[{"filter": ["pixelfx", 16420]},
  {"dialog": [107, {"press": [40, 10]}]}, {"dialog": [107, {"release": [40, 10]}]}, {"dialog": [1]},
  {"filter": ["pixelfx", 16420]}, {"dialog": [1]}]'
check emboss-dial-first-dot-at-0 0 '4 of 4' -- ray emboss 1 105 124 0 34 37 dark
check emboss-dial-dot-at-89 0 '3 of 3' -- ray emboss 2 105 124 89 35 37 dark
check emboss-dial-nothing-at-0 0 '0 of' -- ray emboss 2 105 124 0 20 37 light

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
  # Beside GEGL's circular motion blur of 10 degrees too.
  if command -v gegl >/dev/null; then
    gegl "$work/plasma.png" -o "$work/radial-gegl.png" -- gegl:motion-blur-circular angle=10 \
      gegl:crop x=0 y=0 width=120 height=90 2>/dev/null
    check radial-beside-gegl 0 'difference' -- "$python" "$reference" difference "$work/radial.png" \
      "$work/radial-gegl.png" 3
    # Zoom Blur outward and inward (zoom 40 and -40, span 10, smoothness 5:
    # factors 1 to 1.18 or 0.82) beside GEGL's zoom motion blur of factor
    # -0.18 and 0.18.
    for case in 40:-0.18 -40:0.18; do
      zoom=${case%%:*} factor=${case#*:}
      check "zoom-$zoom" 0 '^$' -- run filter "$work/plasma.png" "$work/zoom$zoom.png" --module pixelfx --id 18250 \
        --set 7783=10 --set 7786="$zoom" --set 7787=5
      gegl "$work/plasma.png" -o "$work/zoom-gegl$zoom.png" -- gegl:motion-blur-zoom factor="$factor" \
        gegl:crop x=0 y=0 width=120 height=90 2>/dev/null
      check "zoom-$zoom-beside-gegl" 0 'difference' -- "$python" "$reference" difference "$work/zoom$zoom.png" \
        "$work/zoom-gegl$zoom.png" 2.5
    done
  fi
else
  skip contour "ImageMagick is missing"
fi
finish
