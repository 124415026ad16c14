#!/usr/bin/env bash
# lumaro filter: the filter module's road from a raster file to a filtered
# one, checked against scipy and ImageMagick, and its one-line errors.
# usage: filter_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null; then
  skip filter "the filter or raster module, or ImageMagick, is missing"
  exit 0
fi
use_modules pixelfx rasterport
python=/usr/bin/python3
reference=$here/filter_reference.py
# same_pixels A B: equal size and samples (all channels) by ImageMagick.
same_pixels() {
  [ "$(identify -format '%w %h %[channels]' "$1")" = "$(identify -format '%w %h %[channels]' "$2")" ] &&
    [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]
}
convert -size 150x140 plasma:fractal -seed 4 -colorspace gray -depth 8 -type Grayscale "$work/gray.png"
convert -size 150x140 -seed 7 plasma:fractal -depth 8 -type TrueColor "$work/rgb.png"
convert -size 150x140 -seed 9 plasma:fractal -colorspace gray "$work/alpha.png"
convert "$work/rgb.png" "$work/alpha.png" -alpha off -compose CopyOpacity -composite -type TrueColorAlpha "$work/rgba.png"
# same_colours A B: the colour samples only. The raster import keeps a PNG's
# colours as they are stored and leaves its alpha out, so an RGBA picture is
# filtered as its RGB planes.
same_colours() {
  convert "$1" -alpha off "$1.rgb.png" && convert "$2" -alpha off "$2.rgb.png" && same_pixels "$1.rgb.png" "$2.rgb.png"
}

kernels="16000:blur 16010:blurmore 16300:sharpen 16310:sharpenmore"
# scipy's pictures, all in one run of the reference.
references=()
for image in gray rgb rgba; do
  for pair in $kernels; do
    references+=("${pair##*:}" "$work/$image.png" "$work/$image-${pair##*:}-ref.png")
  done
done
"$python" "$reference" "${references[@]}"
for image in gray rgb rgba; do
  for pair in $kernels; do
    id=${pair%%:*} kernel=${pair##*:}
    check "filter-$kernel-$image" 0 '^$' -- run filter "$work/$image.png" "$work/$image-$kernel.png" --module pixelfx --id "$id"
    check "filter-$kernel-$image-matches-scipy" 0 '' -- same_colours "$work/$image-$kernel.png" "$work/$image-$kernel-ref.png"
  done
done
check filter-blur-edges-by-code 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-edges.png" --module filt --id 16005
check filter-blur-edges-equals-blur 0 '' -- same_pixels "$work/rgb-edges.png" "$work/rgb-blur.png"

# Brightness/Contrast through its dialog's fields and through scripting values.
"$python" -c "import numpy, PIL.Image as I; I.fromarray(numpy.arange(256, dtype=numpy.uint8).reshape(1, 256)).save('$work/ramp.png')"
levels() {  # levels FILE COLUMN...: the grey levels of row 0 at those columns
  "$python" -c "import sys, PIL.Image as I; p = I.open(sys.argv[1]).convert('L'); print(*[p.getpixel((int(c), 0)) for c in sys.argv[2:]])" "$@"
}
check filter-contrast-step 0 '^$' -- run filter "$work/ramp.png" "$work/step.png" --module pixelfx --id 17020 --set 105=100
check filter-contrast-step-at-128 0 '^0 0 255 255$' -- levels "$work/step.png" 0 127 128 255
check filter-contrast-bright-step 0 '^$' -- run filter "$work/ramp.png" "$work/step28.png" --module pixelfx --id 17020 --set brit=100 --set cont=100
check filter-contrast-bright-step-at-28 0 '^0 255$' -- levels "$work/step28.png" 27 28
check filter-contrast-flat 0 '^$' -- run filter "$work/ramp.png" "$work/flat.png" --module pixelfx --id 17020 --set 102=50 --set 105=-100
check filter-contrast-flat-is-178 0 '^178 178 178$' -- levels "$work/flat.png" 0 100 255
check filter-contrast-none 0 '^$' -- run filter "$work/ramp.png" "$work/none.png" --module pixelfx --id 17020
check filter-contrast-none-is-the-identity 0 '^0 1 100 255$' -- levels "$work/none.png" 0 1 100 255

# Offset: a whole turn is the identity; one column left is ImageMagick's roll.
check filter-offset-turn 0 '^$' -- run filter "$work/rgb.png" "$work/turn.png" --module pixelfx --id 16540 --set 101=150 --set 105=1
check filter-offset-turn-identity 0 '' -- same_pixels "$work/turn.png" "$work/rgb.png"
check filter-offset-roll 0 '^$' -- run filter "$work/rgb.png" "$work/roll.png" --module pixelfx --id 16540 --set unda=2 --set offh=-1 --set offv=0
convert "$work/rgb.png" -roll -1+0 "$work/roll-ref.png"
check filter-offset-roll-matches-imagemagick 0 '' -- same_pixels "$work/roll.png" "$work/roll-ref.png"
# The same filter as a step of a played script.
echo '[{"filter": ["pixelfx", 16540], "descriptor": [["unda", 2], ["offh", -1], ["offv", 0]]}]' > "$work/roll.json"
check play-filter-step 0 '^$' -- run play "$work/rgb.png" "$work/roll.json" "$work/played.png"
check play-filter-step-matches 0 '' -- same_pixels "$work/played.png" "$work/roll-ref.png"
echo '[{"filter": ["pixelfx"]}]' > "$work/bad.json"
check play-filter-step-needs-id 1 'action 0 \(filter\): "filter" is \[MODULE, PiPL id\]' -- run play "$work/rgb.png" "$work/bad.json" "$work/bad.png"
check filter-offset-to-document 0 '"kind": 55' -- sh -c "'$lumaro' --quiet --modules '$modules' filter '$work/rgb.png' '$work/rolled.json' --module pixelfx --id 16540 --set 101=3 && cat '$work/rolled.json'"

# Errors: one line, exit 1, nothing written.
head -c 300 "$work/rgb.png" > "$work/truncated.png"
for case in "unknown-id:--module pixelfx --id 4242:offers no filter 4242" \
  "unknown-module:--module nosuch --id 16000:no module 'nosuch'" \
  "truncated:--module pixelfx --id 16000:truncated.png"; do
  name=${case%%:*} rest=${case#*:} options=${rest%%:*} pattern=${rest#*:}
  input=$work/rgb.png
  [ "$name" = truncated ] && input=$work/truncated.png
  # shellcheck disable=SC2086
  check "filter-error-$name" 1 "^lumaro: .*$pattern" -- run filter "$input" "$work/none-$name.png" $options
  [ -e "$work/none-$name.png" ] && fail "filter-error-$name-writes-nothing" "the output was written"
done
check filter-usage 2 'filter needs --module NAME and --id N' -- run filter "$work/rgb.png" "$work/x.png"
check filter-in-help 0 'lumaro filter photo.png' -- run --help

# lumaro modules lists every filter of a module: id, menu, name and whether it runs.
listing=$(run modules 2>&1)
check lists-filter-that-runs 0 "^ +filter 16000  Filter > Blur  'Blur'  runs$" -- echo "$listing"
check lists-view-that-only-shows 0 "^ +filter 16800  Filter > View  'Histogram\\.\\.\\.'  shows the image only \\(ends as cancelled\\)$" -- echo "$listing"
check lists-filter-last-built 0 "^ +filter 16440  Filter > Stylize  'Bevel\.\.\.'  runs$" -- echo "$listing"
check lists-every-filter 0 '^48 filters, 46 run$' -- echo "$(grep -c '^ *filter ' <<<"$listing") filters, $(grep -c '^ *filter .*  runs$' <<<"$listing") run"
# --id takes the filter's name as the menu shows it, in any letter case, with or without its "...".
check filter-by-name 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-by-name.png" --module pixelfx --id "blur more"
check filter-by-name-same 0 '' -- same_pixels "$work/rgb-by-name.png" "$work/rgb-blurmore.png"
check filter-by-menu-name 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-bevel-by-name.png" --module pixelfx --id "Bevel..."
check filter-by-id-for-menu-name 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-bevel.png" --module pixelfx --id 16440
check filter-by-menu-name-same 0 '' -- same_pixels "$work/rgb-bevel-by-name.png" "$work/rgb-bevel.png"
check filter-unknown-name 2 "has no filter named 'Nothing'; its filters: 'Blur'" -- \
  run filter "$work/rgb.png" "$work/none-nothing.png" --module pixelfx --id Nothing

# With every module loaded, as users run it.
use_all_modules
check all-modules-filter 0 '^$' -- run filter "$work/rgb.png" "$work/all-blur.png" --module pixelfx --id Blur
check all-modules-filter-same 0 '' -- same_pixels "$work/all-blur.png" "$work/rgb-blur.png"
finish
