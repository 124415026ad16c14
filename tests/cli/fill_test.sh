#!/usr/bin/env bash
# lumaro filter with every module loaded: Fill's per-plane modes beside
# ImageMagick's composite of a flat colour at the same opacity, Soft Light
# and the hue, saturation, colour and luminosity modes beside their integer
# formulas, the descriptor's repeatable Dissolve, a bitmap's Dissolve.
# usage: fill_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || ! command -v convert >/dev/null; then
  skip fill "the filter module or ImageMagick is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
reference=$here/fill_reference.py
convert -size 40x30 -seed 5 plasma:fractal -depth 8 "$work/rgb.png"
size=40x30

# Use 4 Black, 5 50% Gray, 6 White; mode by its menu entry, beside ImageMagick's name for it.
for use in 4:0 5:128 6:255; do
  entry=${use%%:*} level=${use#*:}
  for mode in 1:Over 4:Multiply 5:Screen 6:Overlay 8:HardLight 10:Darken 11:Lighten 12:Difference; do
    number=${mode%%:*} name=${mode#*:}
    for percent in 40 100; do
      out="$work/fill-$entry-$number-$percent.png"
      check "fill-$level-$name-$percent" 0 '^$' -- run filter "$work/rgb.png" "$out" --module pixelfx --id 16040 \
        --set 100="$entry" --set 101="$number" --set 102="$percent"
      convert "$work/rgb.png" \( -size "$size" "xc:rgb($level,$level,$level)" -alpha set -channel A -evaluate set \
        "$percent%" +channel \) -compose "$name" -composite -alpha off "$work/im-$entry-$number-$percent.png"
      check "fill-$level-$name-$percent-imagemagick" 0 'largest difference [01]$' -- "$python" "$reference" near \
        "$out" "$work/im-$entry-$number-$percent.png"
    done
  done
done

# Soft Light: the host's formula exactly; ImageMagick's differs (printed for the record).
for percent in 40 100; do
  out="$work/soft-$percent.png"
  check "soft-light-$percent" 0 '^$' -- run filter "$work/rgb.png" "$out" --module pixelfx --id 16040 \
    --set 100=5 --set 101=7 --set 102="$percent"
  opacity=$(((percent * 255 * 10 / 100 + 5) / 10))
  check "soft-light-$percent-formula" 0 '^0 samples differ' -- "$python" "$reference" softlight "$work/rgb.png" "$out" \
    128 "$opacity"
  convert "$work/rgb.png" \( -size "$size" "xc:rgb(128,128,128)" -alpha set -channel A -evaluate set "$percent%" \
    +channel \) -compose SoftLight -composite -alpha off "$work/im-soft-$percent.png"
  echo "soft light $percent% beside ImageMagick: $("$python" "$reference" near "$out" "$work/im-soft-$percent.png")"
done

# Hue, Saturation, Color and Luminosity with grey, white and black beside the formulas.
for case in 14:hue 15:saturation 16:color 17:luminosity; do
  number=${case%%:*} mode=${case#*:}
  for use in 5:128 6:255 4:0; do
    entry=${use%%:*} level=${use#*:}
    out="$work/hsl-$mode-$entry.png"
    check "$mode-$level" 0 '^$' -- run filter "$work/rgb.png" "$out" --module pixelfx --id 16040 --set 100="$entry" \
      --set 101="$number" --set 102=60
    check "$mode-$level-formula" 0 '^0 samples differ' -- "$python" "$reference" hsl "$mode" "$work/rgb.png" "$out" \
      "$level" "$level" "$level" 153
  done
done

# The same with a coloured foreground, set by the script as the host's paint colour.
for case in 14:hue 15:saturation 16:color 17:luminosity; do
  number=${case%%:*} mode=${case#*:}
  printf '[{"paint-color": ["foreground", [40, 160, 220, 0]]}, {"filter": ["pixelfx", 16040]}, {"dialog": [100, 1]},
 {"dialog": [101, %s]}, {"dialog": [102, 60]}, {"dialog": [1]}]\n' "$number" >"$work/colour-$mode.json"
  check "$mode-colour" 0 '^$' -- run play "$work/rgb.png" "$work/colour-$mode.json" "$work/colour-$mode.png"
  check "$mode-colour-formula" 0 '^0 samples differ' -- "$python" "$reference" hsl "$mode" "$work/rgb.png" \
    "$work/colour-$mode.png" 40 160 220 153
done

# A descriptor's seed repeats the Dissolve pattern; another seed gives another.
for seed in 7 7 8; do
  run filter "$work/rgb.png" "$work/dissolve-$seed-$RANDOM.png" --module pixelfx --id 16040 --set opct=128 \
    --set mode=2 --set fsed="$seed" --set 35608=6 >/dev/null 2>&1
done
set -- "$work"/dissolve-7-*.png
check dissolve-seed-repeats 0 '^0$' -- compare -metric AE "$1" "$2" null:
check dissolve-seed-differs 1 '^[1-9][0-9]*$' -- compare -metric AE "$1" "$work"/dissolve-8-*.png null:
# A recorded Dissolve replays to the same pattern (the seed travels in the
# recorded descriptor); two runs from the dialog draw different ones.
interactive='{"filter": ["pixelfx", 16040]}, {"dialog": [101, 2]}, {"dialog": [102, 50]}, {"dialog": [1]}'
echo "[{\"record\": \"start\"}, $interactive, {\"record\": \"stop\"}]" >"$work/record.json"
check dissolve-recorded 0 '^$' -- run play "$work/rgb.png" "$work/record.json" "$work/recorded.png" \
  --record "$work/steps.json"
echo "[{\"replay\": \"$work/steps.json\"}]" >"$work/replay.json"
check dissolve-replayed 0 '^$' -- run play "$work/rgb.png" "$work/replay.json" "$work/replayed.png"
check dissolve-replay-same 0 '^0$' -- compare -metric AE "$work/recorded.png" "$work/replayed.png" null:
echo "[$interactive]" >"$work/again.json"
check dissolve-again 0 '^$' -- run play "$work/rgb.png" "$work/again.json" "$work/again.png"
check dissolve-again-differs 1 '^[1-9][0-9]*$' -- compare -metric AE "$work/recorded.png" "$work/again.png" null:

# A mode that names none is refused and writes nothing.
check mode-9-refused 1 'lumaro: ' -- run filter "$work/rgb.png" "$work/none.png" --module pixelfx --id 16040 \
  --set opct=255 --set mode=9 --set fsed=1 --set 35608=1
[ -e "$work/none.png" ] && fail refused-writes-nothing "the output was written"

# A bitmap image's Dissolve: the dialog's Mode 2 (its stored mode became
# Threshold), the drawn seed read back from the recorded descriptor, the
# written document read by psd-tools beside a numpy model of the noise.
convert -size 60x40 -seed 3 plasma:fractal -monochrome -depth 1 "$work/bits.psd"
for case in 6:50:128 4:30:77; do
  use=${case%%:*} percent=${case#*:} percent=${percent%:*} opacity=${case##*:}
  printf '[{"record": "start"}, {"filter": ["pixelfx", 16040]}, {"dialog": [100, %s]}, {"dialog": [101, 2]},
 {"dialog": [102, %s]}, {"dialog": [1]}, {"record": "stop"}]\n' "$use" "$percent" >"$work/bits-$use.json"
  check "bitmap-dissolve-$use" 0 '^$' -- run play "$work/bits.psd" "$work/bits-$use.json" "$work/bits-$use.psd" \
    --record "$work/bits-$use-steps.json"
  seed=$("$python" -c 'import json, sys
print(next(d["value"] for d in json.load(open(sys.argv[1]))[0]["descriptor"] if d["key"] == 0x89B0))' \
    "$work/bits-$use-steps.json")
  check "bitmap-dissolve-$use-model" 0 '^0 pixels differ' -- "$python" "$reference" dissolve-bits "$work/bits.psd" \
    "$work/bits-$use.psd" 0 "$seed" "$opacity" $((use == 6))
done

# The same inside a selection dragged with the Marquee (rows 7..28, columns
# 11..42: neither edge on a byte of bits): the pattern inside it only, at
# the opacity (30 %) and at full weight (100 %, the mask alone).
marquee='{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "marq"}, {"press": [11, 7]}, {"move": [30, 20]},
 {"release": [43, 29]}'
for case in 30:77 100:255; do
  percent=${case%%:*} opacity=${case#*:}
  printf '[%s, {"record": "start"}, {"filter": ["pixelfx", 16040]}, {"dialog": [100, 6]}, {"dialog": [101, 2]},
 {"dialog": [102, %s]}, {"dialog": [1]}, {"record": "stop"}]\n' "$marquee" "$percent" >"$work/bits-sel-$percent.json"
  check "bitmap-dissolve-selection-$percent" 0 '^$' -- run play "$work/bits.psd" "$work/bits-sel-$percent.json" \
    "$work/bits-sel-$percent.psd" --record "$work/bits-sel-$percent-steps.json"
  seed=$("$python" -c 'import json, sys
print(next(d["value"] for d in json.load(open(sys.argv[1]))[0]["descriptor"] if d["key"] == 0x89B0))' \
    "$work/bits-sel-$percent-steps.json")
  check "bitmap-dissolve-selection-$percent-model" 0 '^0 pixels differ' -- "$python" "$reference" dissolve-bits \
    "$work/bits.psd" "$work/bits-sel-$percent.psd" 0 "$seed" "$opacity" 1 7 11 29 43
done

finish
