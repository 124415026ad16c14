#!/usr/bin/env bash
# lumaro filter and play: Spherize, Twirl and Ripple beside ImageMagick
# evaluating their source positions per pixel (-fx) and a numpy model of the
# cubic; De-Interlace, Clouds and Wheel beside numpy and colorsys models.
# usage: distort_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ]; then
  skip distort "the filter or raster module is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
reference=$here/distort_reference.py
"$python" -c "
import numpy, PIL.Image as I
y, x = numpy.mgrid[0:90, 0:160]
I.fromarray(((x * 17 + y * 29 + x * y * 11) % 256).astype(numpy.uint8)).save('$work/speckle.png')
I.fromarray(numpy.stack([(x * 3) % 256, (y * 5) % 256, ((x + y) * 7) % 256], -1).astype(numpy.uint8)).save('$work/rgb.png')
y, x = numpy.mgrid[0:91, 0:91]
I.fromarray(((x * 13 + y * 7) % 256).astype(numpy.uint8)).save('$work/square.png')"

# changed NAME OUT: the filter changed the speckle picture (so a match below is no identity).
changed() { check "$1-changed" 1 '' -- cmp -s "$work/speckle.png" "$2"; }

if command -v convert >/dev/null; then
  # Without anti-alias, ImageMagick takes the nearest pixel at each source
  # position: the pictures are equal but where a position lies at a half.
  # Each case: NAME ID MODEL-ARGS -- DIALOG ANSWERS.
  while read -r name id kind rest; do
    args=${rest%% -- *} sets=${rest#* -- }
    # shellcheck disable=SC2086
    check "$name" 0 '^$' -- run filter "$work/speckle.png" "$work/$name.png" --module pixelfx --id "$id" $sets
    # shellcheck disable=SC2086
    convert "$work/speckle.png" -interpolate Nearest -fx "$("$python" "$reference" fx "$kind" 160 90 $args)" \
      -depth 8 "$work/$name-im.png"
    # shellcheck disable=SC2086
    check "$name-beside-imagemagick" 0 '^0 differing' -- "$python" "$reference" halves "$kind" 160 90 $args \
      "$work/$name.png" "$work/$name-im.png"
    changed "$name" "$work/$name.png"
  done <<'CASES'
spherical 16430 spherize 7 0 0 -- --set 109=1 --set 104=1 --set 103=0 --set 102=7
vignette 16430 spherize 7 0 1 -- --set 109=1 --set 104=1 --set 103=1 --set 102=7
horizontal 16430 spherize 3 1 0 -- --set 109=1 --set 105=1 --set 102=3
vertical 16430 spherize 3 2 0 -- --set 109=1 --set 106=1 --set 102=3
hyperboloid 16430 spherize 9 3 0 -- --set 109=1 --set 107=1 --set 102=9
twirl-180 17247 twirl 180 -- --set 6751=1 --set 6745=180
twirl-minus-500 17247 twirl -500 -- --set 6751=1 --set 6745=-500
ripple 18247 ripple 90 3 0 0 0 -- --set 7645=90 --set 7648=3 --set 7650=0 --set 7657=0 --set 7656=0
ripple-corners 18247 ripple -60 7 2 0.5 1 -- --set 7645=-60 --set 7648=7 --set 7650=2 --set 7657=50 --set 7656=1
CASES
else
  skip distort-imagemagick "ImageMagick is missing"
fi

# With anti-alias: a numpy model of the a = -0.6 cubic at the same positions.
check spherical-aa 0 '^$' -- run filter "$work/speckle.png" "$work/spherical-aa.png" --module pixelfx --id 16430 \
  --set 109=0 --set 104=1 --set 103=0 --set 102=7
check spherical-aa-cubic 0 'difference [01] ' -- "$python" "$reference" cubic spherize 160 90 7 0 0 \
  "$work/speckle.png" "$work/spherical-aa.png"
check hyperboloid-aa-rgb 0 '^$' -- run filter "$work/rgb.png" "$work/hyperboloid-aa.png" --module pixelfx \
  --id 16430 --set 109=0 --set 107=1 --set 102=9
check hyperboloid-aa-rgb-cubic 0 'difference [01] ' -- "$python" "$reference" cubic spherize 160 90 9 3 0 \
  "$work/rgb.png" "$work/hyperboloid-aa.png"
check twirl-aa 0 '^$' -- run filter "$work/speckle.png" "$work/twirl-aa.png" --module pixelfx --id 17247 \
  --set 6751=0 --set 6745=180
check twirl-aa-cubic 0 'difference [01] ' -- "$python" "$reference" cubic twirl 160 90 180 "$work/speckle.png" \
  "$work/twirl-aa.png"

# De-Interlace: every other row from the image's top, by the mean of its
# neighbours or a copy of one (GEGL's deinterlace averages a row with the
# one below it instead, so it is no model of this filter).
for case in 101:104:1:1 102:103:0:0 101:103:1:0 102:104:0:1; do
  IFS=: read -r field create odd interpolate <<<"$case"
  check "deinterlace-$odd$interpolate" 0 '^$' -- run filter "$work/speckle.png" "$work/deint-$odd$interpolate.png" \
    --module pixelfx --id 16600 --set "$field"=1 --set "$create"=1
  check "deinterlace-$odd$interpolate-model" 0 '^0 of' -- "$python" "$reference" deinterlace "$work/speckle.png" \
    "$work/deint-$odd$interpolate.png" "$odd" "$interpolate"
done

# Clouds: a seed given draws the model's field (black to white, grey in
# every channel); two runs the user asks for differ; a recorded run replays
# to the same picture byte for byte.
check clouds-seed 0 '^$' -- run filter "$work/speckle.png" "$work/clouds.png" --module pixelfx --id 16200 \
  --set 35251=4242
check clouds-model 0 '^0 of' -- "$python" "$reference" clouds 4242 160 90 "$work/clouds.png"
check clouds-rgb 0 '^$' -- run filter "$work/rgb.png" "$work/clouds-rgb.png" --module pixelfx --id 16200 \
  --set 35251=4242
check clouds-rgb-grey 0 '^0 of' -- "$python" "$reference" clouds 4242 160 90 "$work/clouds-rgb.png"
echo '[{"record": "start"}, {"filter": ["pixelfx", 16200]}, {"record": "stop"}]' >"$work/clouds-record.json"
check clouds-recorded 0 '^$' -- run play "$work/speckle.png" "$work/clouds-record.json" "$work/clouds-1.png" \
  --record "$work/clouds-steps.json"
check clouds-again 0 '^$' -- run play "$work/speckle.png" "$work/clouds-record.json" "$work/clouds-2.png"
check clouds-runs-differ 1 '' -- cmp -s "$work/clouds-1.png" "$work/clouds-2.png"
printf '[{"replay": "%s"}]' "$work/clouds-steps.json" >"$work/clouds-replay.json"
check clouds-replayed 0 '^$' -- run play "$work/speckle.png" "$work/clouds-replay.json" "$work/clouds-3.png"
check clouds-replay-alike 0 '' -- cmp "$work/clouds-1.png" "$work/clouds-3.png"

# Wheel: colorsys' HLS of the wheel's hue, lightness and saturation, on a
# wide and on a square picture.
for picture in rgb square; do
  "$python" -c "import PIL.Image as I; I.open('$work/$picture.png').convert('RGB').save('$work/$picture-rgb.png')"
  check "wheel-$picture" 0 '^$' -- run filter "$work/$picture-rgb.png" "$work/wheel-$picture.png" --module pixelfx \
    --id Wheel
  check "wheel-$picture-colorsys" 0 'difference 0' -- "$python" "$reference" wheel "$work/wheel-$picture.png"
done

# The user's road: lumaro play moves Spherize's slider with the preview on;
# the second opening shows the amount the slider left (5 = trunc(0.5 x 9 + 1))
# and the stored projection, Vignette and No Anti-Alias, and the result
# equals two runs of lumaro filter with those settings.
echo '[{"filter": ["pixelfx", 16430]}, {"dialog": [109, 1]}, {"dialog": [104, 1]}, {"dialog": [103, 1]},
  {"dialog": [101, 0.5]},
  {"dialog": [1]}, {"filter": ["pixelfx", 16430]}, {"dialog": [1]}]' >"$work/spherize-play.json"
mkdir -p "$work/settings-play"
check spherize-play 0 '^$' -- run --settings "$work/settings-play" --snapshot "$work/snap" play \
  "$work/speckle.png" "$work/spherize-play.json" "$work/spherize-played.png"
check spherize-play-shows-settings 0 '^5 1 1 1 1 0$' -- "$python" -c '
import json, sys
shown = json.load(open(sorted(sys.argv[1:])[-1]))
items = {i["id"]: i["value"] for i in shown["items"]}
print(round(items[102]), int(items[1000]), int(items[109]), int(items[104]), int(items[103]), int(items[105]))' \
  "$work"/snap/*.json
check spherize-twice 0 '^$' -- run filter "$work/speckle.png" "$work/spherize-once.png" --module pixelfx \
  --id 16430 --set 109=1 --set 104=1 --set 103=1 --set 102=5
check spherize-twice-2 0 '^$' -- run filter "$work/spherize-once.png" "$work/spherize-twice.png" --module pixelfx \
  --id 16430 --set 109=1 --set 104=1 --set 103=1 --set 102=5
check spherize-play-result 0 '' -- cmp "$work/spherize-played.png" "$work/spherize-twice.png"

finish
