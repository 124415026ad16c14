#!/usr/bin/env bash
# lumaro filter and play with Bevel: the whole area (its outline the image's
# edges, the host rendering four tiles), a Marquee selection, the light
# picture clicked and dragged; each picture beside a numpy model of the
# shading, whose distances to the outline are scipy's exact transform.
# usage: bevel_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ]; then
  skip bevel "the filter module is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
reference=$here/bevel_reference.py
# 150 x 140: the host renders it in four tiles.
"$python" -c "
import numpy, PIL.Image as I
y, x = numpy.mgrid[0:140, 0:150]
I.fromarray(numpy.stack([(x * 3 + y) % 200 + 20, (y * 5 + x) % 180 + 40, ((x + y) * 7) % 220], -1).astype(numpy.uint8)).save('$work/rgb.png')
I.new('RGB', (150, 140), (120, 90, 60)).save('$work/flat.png')"
model_says='^0 samples differ, largest difference 0; distances off scipy at 0 pixels$'

# bevel NAME IN DIRECTION ELEVATION BRIGHTNESS WIDTH EDGE CORNER: the
# filter run with these scripting values into $work/NAME.png.
bevel() {
  local name=$1 in=$2
  shift 2
  check "bevel-$name" 0 '^$' -- run filter "$in" "$work/$name.png" --module pixelfx --id 16440 --set 35549="$1" \
    --set 35551="$2" --set 35552="$3" --set 35550="$4" --set 35606="$5" --set 35607="$6"
}

# NAME IMAGE DIRECTION ELEVATION BRIGHTNESS WIDTH EDGE CORNER
while read -r name image values; do
  # shellcheck disable=SC2086
  bevel "$name" "$work/$image.png" $values
  # shellcheck disable=SC2086
  check "bevel-$name-model" 0 "$model_says" -- "$python" "$reference" "$work/$image.png" "$work/$name.png" $values
done <<'CASES'
defaults rgb 120 10 192 5 1 2
widest rgb 200 60 100 50 50 10
hard-edge rgb 300 30 0 1 0 10
low-light rgb 90 0 255 12 3 0
flat-dark-only flat 0 45 0 8 0 2
CASES

# Brightness 0 lights nothing: the right-hand band (facing the light at 0)
# keeps its colours, the left-hand one is darker.
check bevel-unlit-side-kept 0 '^kept darker$' -- "$python" -c "
import numpy, PIL.Image as I, sys
a = numpy.asarray(I.open(sys.argv[1])).astype(int); b = numpy.asarray(I.open(sys.argv[2])).astype(int)
print('kept' if (b[20:120, 145:] == a[20:120, 145:]).all() else 'changed',
      'darker' if (b[20:120, :5] < a[20:120, :5]).all() else 'not darker')" "$work/flat.png" "$work/flat-dark-only.png"

# Direction 360 is the light of 0; elevation 90 leaves every pixel alone.
bevel turn-0 "$work/rgb.png" 0 45 255 20 10 0
bevel turn-360 "$work/rgb.png" 360 45 255 20 10 0
check bevel-360-is-0 0 '^0$' -- compare -metric AE "$work/turn-0.png" "$work/turn-360.png" null: 2>&1
bevel overhead "$work/rgb.png" 45 90 200 8 2 2
check bevel-overhead-unchanged 0 '^0$' -- compare -metric AE "$work/rgb.png" "$work/overhead.png" null: 2>&1

# A stored width outside 1..50 becomes 5 (the others are the defaults' here).
bevel width-70 "$work/rgb.png" 120 10 192 70 1 2
check bevel-width-70-is-5 0 '^0$' -- compare -metric AE "$work/defaults.png" "$work/width-70.png" null: 2>&1

# A Marquee selection (rows 7..108, columns 11..92) through the dialog's
# fields: the bevel follows its outline, nothing outside it changes.
cat >"$work/selection.json" <<'JSON'
[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "marq"}, {"press": [11, 7]}, {"move": [30, 20]},
 {"release": [93, 109]}, {"filter": ["pixelfx", 16440]}, {"dialog": [13, 200]}, {"dialog": [11, 30]},
 {"dialog": [18, 220]}, {"dialog": [15, 9]}, {"dialog": [23, 4]}, {"dialog": [25, 3]}, {"dialog": [1]}]
JSON
check bevel-selection 0 '^$' -- run play "$work/rgb.png" "$work/selection.json" "$work/selection.png"
check bevel-selection-model 0 "$model_says" -- "$python" "$reference" "$work/rgb.png" "$work/selection.png" \
  200 30 220 9 4 3 7 11 109 93

# The light picture (58 x 58; its circle of radius 26 about 29, 29): a
# click straight above the centre turns the light to 89 (the turn is taken
# as 6.28) and leaves the width; a press 3 right of the centre lies on the
# width 5's radius and drags the width to 25 at 13 right, the light to 0.
# Each starts from the defaults, not from the settings the runs above kept.
cat >"$work/click.json" <<'JSON'
[{"filter": ["pixelfx", 16440]}, {"dialog": [16, {"press": [29, 3]}]}, {"dialog": [16, {"release": [29, 3]}]},
 {"dialog": [1]}]
JSON
rm -rf "$work/snap"
export XDG_CONFIG_HOME=$work/click-config
check bevel-click 0 '^$' -- run --snapshot "$work/snap" play "$work/rgb.png" "$work/click.json" "$work/click.png"
check bevel-click-snapshot 0 '8060\.png' -- ls "$work/snap"
check bevel-click-model 0 "$model_says" -- "$python" "$reference" "$work/rgb.png" "$work/click.png" 89 10 192 5 1 2
cat >"$work/drag.json" <<'JSON'
[{"filter": ["pixelfx", 16440]}, {"dialog": [16, {"press": [32, 29]}]}, {"dialog": [16, {"move": [42, 29]}]},
 {"dialog": [16, {"release": [42, 29]}]}, {"dialog": [1]}]
JSON
export XDG_CONFIG_HOME=$work/drag-config
check bevel-drag 0 '^$' -- run play "$work/rgb.png" "$work/drag.json" "$work/drag.png"
check bevel-drag-model 0 "$model_says" -- "$python" "$reference" "$work/rgb.png" "$work/drag.png" 0 10 192 25 1 2

# The thinnest images run.
for size in 1x1 4000x1 1x4000; do
  "$python" -c "import PIL.Image as I, sys; I.new('RGB', tuple(map(int, sys.argv[1].split('x'))), (90, 40, 20)).save(sys.argv[2])" \
    "$size" "$work/thin.png"
  check "bevel-thin-$size" 0 '^$' -- run filter "$work/thin.png" "$work/thin-out.png" --module pixelfx --id 16440
done

finish
