#!/usr/bin/env bash
# lumaro filter and play: Crystallize beside a numpy model of its crystals
# (the same generator, layout and span rule), sample for sample, on RGB and
# grey images, with and without anti-alias and a white background; its
# dialog driven by a played script with the preview on. Oil Painting beside
# a numpy model of its window rule on images of few luminances, and the
# share of pixels ImageMagick's -paint (the same window idea) agrees on.
# Stained Glass beside a numpy model of its corners and panes, call by
# call over the host's tiles, through recorded steps and its dialog; its
# panes flat and its lead black by scipy's labels.
# usage: cell_filters_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ]; then
  skip cell-filters "the filter or raster module is missing"
  exit 0
fi
use_all_modules
keep_settings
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
I.fromarray((rng.integers(0, 6, (75, 110)) * 40 + (x // 20) * 3).astype(numpy.uint8)).save('$work/few-grey.png')
# Wider and taller than one of the host's 128-pixel tiles: four render calls.
y, x = numpy.mgrid[0:140, 0:150]
wide = numpy.stack([128 + 100 * numpy.sin(x / 9.0), 128 + 90 * numpy.cos(y / 7.0 + x / 23.0), (x * y) % 200 + 30], -1)
I.fromarray(wide.astype(numpy.uint8)).save('$work/wide.png')
I.fromarray(wide[..., 1].astype(numpy.uint8)).save('$work/wide-grey.png')"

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

# Stained Glass as a recorded step without its dialog: SIZE BORDER SHAPE
# ANTI-ALIAS FROM-IMAGE BRIGHTNESS. The panes without colour from the image
# take the foreground colour the script sets.
stained_step() {
  "$python" - "$@" <<'PY'
import json, sys
size, border, shape, antialias, from_image, brightness, out = sys.argv[1:8]
items = [(35559, "doub", float(size)), (35560, "doub", float(border)), (35561, "doub", 0.0),
         (35562, "doub", 135.0), (35563, "doub", float(brightness)), (35564, "long", int(antialias)),
         (35565, "long", int(from_image)), (35566, "long", int(shape)), (35567, "long", 0), (35568, "long", 0)]
json.dump([{"owner": "PiPL", "tool": "filt", "action": 18255, "dialog": "hidden",
            "descriptor": [{"key": k, "type": t, "value": v} for k, t, v in items]}], open(out, "w"))
PY
}
while read -r name image values; do
  # shellcheck disable=SC2086
  stained_step $values "$work/stained-$name.json"
  printf '[{"paint-color": ["foreground", [40, 160, 220, 0]]}, {"replay": "%s"}]\n' "$work/stained-$name.json" \
    >"$work/stained-$name-play.json"
  check "stained-$name" 0 '^$' -- run play "$work/$image.png" "$work/stained-$name-play.json" "$work/stained-$name.png"
  # shellcheck disable=SC2086
  check "stained-$name-model" 0 '^0 samples differ' -- "$python" "$reference" stained "$work/$image.png" \
    "$work/stained-$name.png" $values - 40 160 220
done <<'CASES'
defaults wide 15 2 1 1 1 0
square-hard wide 8.6 3.5 0 0 1 20
hexagon-small wide-grey 6 2 1 1 1 5
square-smallest rgb 3 1 0 1 1 0
foreground wide 20 4 1 1 0 0
all-lead wide 6 10 1 1 1 0
CASES
check stained-all-lead-black 0 '^0$' -- "$python" -c "import numpy, PIL.Image as I, sys
print(int(numpy.asarray(I.open(sys.argv[1])).any(axis=2).sum()))" "$work/stained-all-lead.png"

# The dialog's road: typed size and border, the square button, the preview
# on. The generator was seeded at the start with the settings the dialog
# opened with (the defaults' 15 and 2), not reseeded by the dialog.
check stained-dialog 0 '^$' -- run filter "$work/wide.png" "$work/stained-dialog.png" --module pixelfx --id 18255 \
  --set 11=11 --set 17=3 --set 12=1 --set 15=0
check stained-dialog-model 0 '^0 samples differ' -- "$python" "$reference" stained "$work/wide.png" \
  "$work/stained-dialog.png" 11 3 0 0 1 0 15020
# Hard-edged panes are flat and the lead between them black: every
# 4-connected region of non-black pixels holds one colour.
check stained-panes-flat 0 '^[1-9][0-9]* panes, 0 with more than one colour$' -- "$python" -c "
import numpy, PIL.Image as I, scipy.ndimage, sys
a = numpy.asarray(I.open(sys.argv[1])).astype(numpy.int64)
labels, n = scipy.ndimage.label(a.any(axis=2))
key = a[..., 0] * 65536 + a[..., 1] * 256 + a[..., 2]
mixed = sum(1 for i in range(1, n + 1) if len(numpy.unique(key[labels == i])) > 1)
print(f'{n} panes, {mixed} with more than one colour')" "$work/stained-dialog.png"
cat >"$work/stained.json" <<'JSON'
[{"filter": ["pixelfx", 18255]}, {"dialog": [10, 0.5]}, {"dialog": [13, 1]}, {"dialog": [16, 0.25]},
 {"dialog": [1]}]
JSON
rm -rf "$work/snap-stained"
check stained-play 0 '^$' -- run --snapshot "$work/snap-stained" play "$work/wide.png" "$work/stained.json" \
  "$work/stained-played.png"
check stained-play-snapshot 0 '8040\.png' -- ls "$work/snap-stained"
# The slider's size and border, the hexagon; the anti-alias box and the
# seed (11030) come from the settings the last dialog kept.
check stained-play-model 0 '^0 samples differ' -- "$python" "$reference" stained "$work/wide.png" \
  "$work/stained-played.png" 24 3.25 1 0 1 0 11030
# A shape the grid cannot lay out, a size or border out of range: the step
# is refused and nothing is written.
for bad in "15 2 2" "2 2 1" "15 11 1"; do
  name=${bad// /-}
  # shellcheck disable=SC2086
  stained_step $bad 1 1 0 "$work/stained-bad-$name.json"
  printf '[{"replay": "%s"}]\n' "$work/stained-bad-$name.json" >"$work/stained-bad-$name-play.json"
  check "stained-refused-$name" 1 'answered -1' -- run play "$work/wide.png" "$work/stained-bad-$name-play.json" \
    "$work/stained-refused-$name.png"
  [ -e "$work/stained-refused-$name.png" ] && fail "stained-refused-$name-writes-nothing" "the output was written"
done

finish
