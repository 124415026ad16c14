#!/usr/bin/env bash
# lumaro filter and play with Lens Flare: the light typed in pixels (the
# edges included), the zoom and intensity at their ends, a click in the
# thumbnail and one in its margin; each picture beside a numpy model of the
# glows, the ring and the elements, and never darker than the image.
# usage: lens_flare_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ]; then
  skip lens-flare "the filter module is missing"
  exit 0
fi
use_all_modules
keep_settings
python=/usr/bin/python3
reference=$here/flare_reference.py
# 150 x 140: the host renders it in four tiles.
"$python" -c "
import numpy, PIL.Image as I
y, x = numpy.mgrid[0:140, 0:150]
I.fromarray(numpy.stack([(x * 3 + y) % 200, (y * 5 + x) % 180 + 40, ((x + y) * 7) % 220], -1).astype(numpy.uint8)).save('$work/rgb.png')"

# Each case: NAME X-PIXELS Y-PIXELS ZOOM INTENSITY, then the fractions the model takes.
while read -r name x y zoom intensity fx fy; do
  check "flare-$name" 0 '^$' -- run filter "$work/rgb.png" "$work/flare-$name.png" --module pixelfx --id 18256 \
    --set 10="$x" --set 11="$y" --set 13="$zoom" --set 16="$intensity"
  check "flare-$name-model" 0 '^0 samples differ' -- "$python" "$reference" model "$work/rgb.png" \
    "$work/flare-$name.png" "$fx" "$fy" "$zoom" "$intensity"
  check "flare-$name-brightens" 0 '^0 samples darker$' -- "$python" "$reference" brightens "$work/rgb.png" \
    "$work/flare-$name.png"
done <<'CASES'
defaults 112 35 100 100 0.75 0.25
centre 75 70 150 300 0.5 0.5
left-top 0 0 50 50 0 0
right-bottom 150 140 120 200 1 1
CASES

# A click in the thumbnail (96 x 89 in an item of 98 x 98) places the light:
# at (48, 20) of the item, x = 48 / 96 and y = (20 - 3) / 89. A click in the
# margin above the picture changes nothing. Zoom and intensity are the last
# run's (120 and 200).
cat >"$work/click.json" <<'JSON'
[{"filter": ["pixelfx", 18256]}, {"dialog": [14, {"press": [48, 20]}]}, {"dialog": [14, {"release": [48, 20]}]},
 {"dialog": [14, {"press": [30, 1]}]}, {"dialog": [14, {"release": [30, 1]}]}, {"dialog": [1]}]
JSON
rm -rf "$work/snap"
check flare-click 0 '^$' -- run --snapshot "$work/snap" play "$work/rgb.png" "$work/click.json" "$work/flare-click.png"
check flare-click-snapshot 0 '8050\.png' -- ls "$work/snap"
check flare-click-model 0 '^0 samples differ' -- "$python" "$reference" model "$work/rgb.png" \
  "$work/flare-click.png" 0.5 "$("$python" -c 'print(repr(17 / 89))')" 120 200

# A recorded step whose zoom or intensity lies outside the dialog's ranges
# is refused and nothing is written.
for bad in "75 70 200 100" "75 70 100 20"; do
  read -r x y zoom intensity <<<"$bad"
  cat >"$work/bad.json" <<JSON
[{"owner": "PiPL", "tool": "filt", "action": 18256, "dialog": "hidden", "descriptor": [
  {"key": 35569, "type": "doub", "value": $x}, {"key": 35570, "type": "doub", "value": $y},
  {"key": 35571, "type": "doub", "value": $zoom}, {"key": 35572, "type": "doub", "value": $intensity}]}]
JSON
  printf '[{"replay": "%s"}]\n' "$work/bad.json" >"$work/bad-play.json"
  check "flare-refused-$zoom-$intensity" 1 'answered -1' -- run play "$work/rgb.png" "$work/bad-play.json" \
    "$work/flare-refused.png"
  [ -e "$work/flare-refused.png" ] && fail "flare-refused-$zoom-$intensity-writes-nothing" "the output was written"
done

# The thinnest images run (the thumbnail one pixel on a side).
for size in 1x1 4000x1 1x4000; do
  "$python" -c "import PIL.Image as I, sys; I.new('RGB', tuple(map(int, sys.argv[1].split('x'))), (90, 40, 20)).save(sys.argv[2])" \
    "$size" "$work/thin.png"
  check "flare-thin-$size" 0 '^$' -- run filter "$work/thin.png" "$work/thin-out.png" --module pixelfx --id 18256
done

finish
