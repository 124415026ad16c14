#!/usr/bin/env bash
# lumaro filter and lumaro play with every module loaded: Custom's kernels
# beside SciPy's correlation and ImageMagick's, its kernel files read and
# written by their layout.
# usage: custom_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || ! command -v convert >/dev/null; then
  skip custom "the filter module or ImageMagick is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
reference=$here/custom_reference.py
convert -size 48x36 -seed 11 plasma:fractal -depth 8 "$work/rgb.png"
convert "$work/rgb.png" -colorspace gray -depth 8 -type Grayscale "$work/gray.png"
"$python" -c "
import numpy, PIL.Image as I
for v in (0, 3, 7, 200):
    I.fromarray(numpy.full((12, 14), v, numpy.uint8)).save('$work/flat-%d.png' % v)"
defaults="1 128 0 0 0 0 0 0 0 -5 0 0 0 -5 1 -5 0 0 0 -5 0 0 0 0 0 0 0"
# The kernel OK keeps is the next run's: runs that start from the defaults
# take settings of their own.
# kernel_sets SCALE OFFSET W0 .. W24: the dialog answers that type them all.
kernel_sets() {
  local i=105
  echo "--set 130=$1 --set 131=$2"
  shift 2
  for w in "$@"; do
    echo "--set $i=$w"
    i=$((i + 1))
  done
}

# The default kernel: a flat v becomes 128 - 19 v, clamped.
for v in 0 3 7 200; do
  check "default-flat-$v" 0 '^$' -- run --settings "$work/settings-flat-$v" filter "$work/flat-$v.png" "$work/default-$v.png" --module pixelfx --id 16500
  # shellcheck disable=SC2086
  check "default-flat-$v-model" 0 '^0 samples differ' -- "$python" "$reference" model "$work/flat-$v.png" \
    "$work/default-$v.png" $defaults
done
check default-flat-3-is-71 0 '^\[71\]$' -- "$python" -c "
import numpy, PIL.Image as I; print(numpy.unique(numpy.asarray(I.open('$work/default-3.png'))))"

# Five random kernels typed into the grid, on grey and RGB: SciPy's
# correlation with replicated edges, divided toward zero, exactly.
"$python" "$reference" kernels 5 5 >"$work/kernels.txt"
n=0
while read -r scale offset weights; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  read -ra sets <<<"$(kernel_sets "$scale" "$offset" $weights | tr '\n' ' ')"
  for image in gray rgb; do
    check "kernel-$n-$image" 0 '^$' -- run filter "$work/$image.png" "$work/k$n-$image.png" --module pixelfx \
      --id 16500 "${sets[@]}"
    # shellcheck disable=SC2086
    check "kernel-$n-$image-scipy" 0 '^0 samples differ' -- "$python" "$reference" model "$work/$image.png" \
      "$work/k$n-$image.png" "$scale" "$offset" $weights
  done
done <"$work/kernels.txt"

# A negative sum divides toward zero: -7 / 2 is -3, not -4.
zero24="0 0 0 0 0 0 0 0 0 0 0 0"
# shellcheck disable=SC2086
read -ra sets <<<"$(kernel_sets 2 10 $zero24 -7 $zero24 | tr '\n' ' ')"
"$python" -c "
import numpy, PIL.Image as I
I.fromarray(numpy.full((12, 14), 1, numpy.uint8)).save('$work/flat-1.png')"
check toward-zero 0 '^$' -- run filter "$work/flat-1.png" "$work/toward-zero.png" --module pixelfx --id 16500 \
  "${sets[@]}"
# shellcheck disable=SC2086
check toward-zero-model 0 '^0 samples differ' -- "$python" "$reference" model "$work/flat-1.png" \
  "$work/toward-zero.png" 2 10 $zero24 -7 $zero24
check toward-zero-is-7 0 '^\[7\]$' -- "$python" -c "
import numpy, PIL.Image as I; print(numpy.unique(numpy.asarray(I.open('$work/toward-zero.png'))))"

# Scale 1 and offset 0 beside ImageMagick's correlation, within a level.
weights="1 0 -2 0 1 0 3 0 -1 0 2 -4 5 1 0 0 1 0 -3 0 -1 0 2 0 1"
# shellcheck disable=SC2086
read -ra sets <<<"$(kernel_sets 1 0 $weights | tr '\n' ' ')"
check imagemagick 0 '^$' -- run filter "$work/rgb.png" "$work/im-ours.png" --module pixelfx --id 16500 "${sets[@]}"
convert "$work/rgb.png" -virtual-pixel edge -define morphology:showKernel=0 \
  -morphology Correlate "5x5: $(tr ' ' ',' <<<"$weights")" "$work/im-theirs.png"
check imagemagick-near 0 'largest difference [01]$' -- "$python" "$reference" near "$work/im-ours.png" \
  "$work/im-theirs.png"

# Scale 0 from a descriptor copies the input.
check scale-0 0 '^$' -- run filter "$work/rgb.png" "$work/scale-0.png" --module pixelfx --id 16500 \
  --set scal=0 --set coff=0
check scale-0-copies 0 '^0$' -- compare -metric AE "$work/scale-0.png" "$work/rgb.png" null:

# Save writes the 54-byte file from the fields, read here by its layout;
# an emptied cell weighs 0.
printf '[{"filter": ["pixelfx", 16500]}, {"dialog": [105, 4]}, {"dialog": [117, ""]}, {"dialog": [129, -9]},
 {"dialog": [130, 3]}, {"dialog": [131, -20]}, {"dialog": [1002]}, {"file": "%s"}, {"dialog": [1]}]\n' \
  "$work/saved.acf" >"$work/save.json"
check save 0 '^$' -- run --settings "$work/settings-save" play "$work/gray.png" "$work/save.json" "$work/saved.png"
check save-layout 0 '^4 0 0 0 0 0 0 -5 0 0 0 -5 0 -5 0 0 0 -5 0 0 0 0 0 0 -9 3 -20$' -- \
  "$python" "$reference" read-acf "$work/saved.acf"
check save-model 0 '^0 samples differ' -- "$python" "$reference" model "$work/gray.png" "$work/saved.png" 3 -20 \
  4 0 0 0 0 0 0 -5 0 0 0 -5 0 -5 0 0 0 -5 0 0 0 0 0 0 -9
# A save that cannot be made shows the alert and leaves no file: the play
# fails at it and writes nothing.
sed "s|$work/saved.acf|$work/missing/saved.acf|" "$work/save.json" >"$work/save-missing.json"
check save-failed-alert 1 'action 0 \(filter\): Could not save the kernel settings' -- run --settings "$work/settings-missing" play "$work/gray.png" \
  "$work/save-missing.json" "$work/save-missing.png"
[ -e "$work/missing/saved.acf" ] && fail save-failed-writes-nothing "the file was written"
check save-failed-no-output 1 '' -- test -e "$work/save-missing.png"

# Load takes a file written from the layout; bad files are refused whole:
# the play fails at the refused load.
load() {  # load NAME FILE, from the default kernel
  printf '[{"filter": ["pixelfx", 16500]}, {"dialog": [1001]}, {"file": "%s"}, {"dialog": [1]}]\n' "$2" \
    >"$work/load-$1.json"
  run --settings "$work/settings-load-$1" play "$work/rgb.png" "$work/load-$1.json" "$work/load-$1.png"
}
loaded="0 1 0 1 0 1 2 4 2 1 0 4 8 4 0 1 2 4 2 1 0 1 0 1 0"
# shellcheck disable=SC2086
"$python" "$reference" write-acf "$work/good.acf" 60 5 $loaded
check load 0 '^$' -- load good "$work/good.acf"
# shellcheck disable=SC2086
check load-model 0 '^0 samples differ' -- "$python" "$reference" model "$work/rgb.png" "$work/load-good.png" 60 5 \
  $loaded
check save-then-load 0 '^$' -- load saved "$work/saved.acf"
check save-then-load-model 0 '^0 samples differ' -- "$python" "$reference" model "$work/rgb.png" \
  "$work/load-saved.png" 3 -20 4 0 0 0 0 0 0 -5 0 0 0 -5 0 -5 0 0 0 -5 0 0 0 0 0 0 -9
head -c 53 "$work/good.acf" >"$work/short.acf"
# shellcheck disable=SC2086
"$python" "$reference" write-acf "$work/scale0.acf" 0 5 $loaded
# shellcheck disable=SC2086
"$python" "$reference" write-acf "$work/weight.acf" 1 5 1000 ${loaded#0 }
run --settings "$work/settings-default" filter "$work/rgb.png" "$work/default-rgb.png" --module pixelfx --id 16500
for bad in short scale0 weight; do
  # The refused load ends the play: nothing is written.
  check "load-$bad-alert" 1 'action 0 \(filter\): Could not load the kernel settings' -- load "$bad" "$work/$bad.acf"
  check "load-$bad-writes-nothing" 1 '' -- test -e "$work/load-$bad.png"
done

finish
