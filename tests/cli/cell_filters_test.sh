#!/usr/bin/env bash
# lumaro filter and play: Crystallize beside a numpy model of its crystals
# (the same generator, layout and span rule), sample for sample, on RGB and
# grey images, with and without anti-alias and a white background; its
# dialog driven by a played script with the preview on. Oil Painting beside
# a numpy model of its window rule on images of few luminances, and the
# share of pixels ImageMagick's -paint (the same window idea) agrees on.
# usage: cell_filters_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ]; then
  skip cell-filters "the filter or raster module is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
reference=$here/cell_reference.py
"$python" -c "
import numpy, PIL.Image as I
y, x = numpy.mgrid[0:75, 0:110]
I.fromarray(numpy.stack([(x * 3 + y) % 256, (y * 5 + x * x) % 256, ((x + y) * 7) % 256], -1).astype(numpy.uint8)).save('$work/rgb.png')
I.fromarray(((x * 17 + y * 29 + x * y * 11) % 256).astype(numpy.uint8)).save('$work/grey.png')
# Few luminances, so that windows hold ties and clear winners.
rng = numpy.random.default_rng(129)
palette = numpy.array([[200, 30, 40], [30, 200, 40], [40, 30, 200], [90, 90, 90], [250, 250, 10]])
I.fromarray(palette[rng.integers(0, 5, (75, 110))].astype(numpy.uint8)).save('$work/few.png')
I.fromarray((rng.integers(0, 6, (75, 110)) * 40 + (x // 20) * 3).astype(numpy.uint8)).save('$work/few-grey.png')"

# Each case: NAME IMAGE SIZE SATURATION WHITE ANTI-ALIAS.
while read -r name image size saturation white antialias; do
  check "crystallize-$name" 0 '^$' -- run filter "$work/$image.png" "$work/crys-$name.png" --module pixelfx \
    --id 18253 --set 11="$size" --set 13="$saturation" --set 14="$white" --set 15="$antialias"
  check "crystallize-$name-changed" 1 '' -- cmp -s "$work/$image.png" "$work/crys-$name.png"
  check "crystallize-$name-model" 0 '^0 samples differ' -- "$python" "$reference" crystallize "$work/$image.png" \
    "$work/crys-$name.png" "$size" "$saturation" "$white" "$antialias"
done <<'CASES'
defaults rgb 5 4.0 0 0
sparse-white rgb 15 1.0 1 0
smallest grey 1 1.0 0 0
antialiased rgb 9 2.5 0 1
antialiased-white grey 4 1.3 1 1
CASES

# A scripting size out of range is refused and nothing is written; one in
# range replaces the size alone, the rest kept from the last run (grey 4 1.3 1 1).
check crystallize-size-refused 1 'lumaro: ' -- run filter "$work/rgb.png" "$work/crys-refused.png" --module pixelfx \
  --id 18253 --set 35555=16
[ -e "$work/crys-refused.png" ] && fail crystallize-refused-writes-nothing "the output was written"
check crystallize-scripted 0 '^$' -- run filter "$work/grey.png" "$work/crys-scripted.png" --module pixelfx \
  --id 18253 --set 35555=3
check crystallize-scripted-model 0 '^0 samples differ' -- "$python" "$reference" crystallize "$work/grey.png" \
  "$work/crys-scripted.png" 3 1.3 1 1

# The dialog played: the size slider moved with the preview on, the
# saturation typed; the result is the model's for the values shown.
cat >"$work/crystallize.json" <<'JSON'
[{"filter": ["pixelfx", 18253]}, {"dialog": [16, 1]}, {"dialog": [10, 0.5]}, {"dialog": [13, "2"]},
 {"dialog": [15, 0]}, {"dialog": [14, 0]}, {"dialog": [1]}]
JSON
rm -rf "$work/snap-crystallize"
check crystallize-play 0 '^$' -- run --snapshot "$work/snap-crystallize" play "$work/rgb.png" \
  "$work/crystallize.json" "$work/crys-played.png"
check crystallize-play-snapshot 0 '8020\.png' -- ls "$work/snap-crystallize"
check crystallize-play-model 0 '^0 samples differ' -- "$python" "$reference" crystallize "$work/rgb.png" \
  "$work/crys-played.png" 8 2.0 0 0

for case in few:3 few:8 few:24 few-grey:5 few-grey:12; do
  IFS=: read -r image brush <<<"$case"
  check "oil-$image-$brush" 0 '^$' -- run filter "$work/$image.png" "$work/oil-$image-$brush.png" --module pixelfx \
    --id 18252 --set 11="$brush"
  check "oil-$image-$brush-changed" 1 '' -- cmp -s "$work/$image.png" "$work/oil-$image-$brush.png"
  check "oil-$image-$brush-model" 0 '^0 samples differ' -- "$python" "$reference" oil "$work/$image.png" \
    "$work/oil-$image-$brush.png" "$brush"
done
check oil-size-refused 1 'lumaro: ' -- run filter "$work/few.png" "$work/oil-refused.png" --module pixelfx \
  --id 18252 --set 35554=25
[ -e "$work/oil-refused.png" ] && fail oil-refused-writes-nothing "the output was written"
if command -v convert >/dev/null; then
  convert "$work/few.png" -paint 4 "PNG24:$work/oil-magick.png"
  echo "for the record: Oil Painting (brush 8) and ImageMagick -paint 4: $("$python" "$reference" same \
    "$work/oil-few-8.png" "$work/oil-magick.png")"
fi

finish
