#!/usr/bin/env bash
# lumaro filter and lumaro play with every module loaded: Invert, Solarize,
# Desaturate, Posterize, Hue/Saturation and Color Balance checked against
# ImageMagick and numpy on fixtures ImageMagick makes, and the Analyzer
# view's picture and graph in its dialog snapshot.
# usage: adjustments_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null; then
  skip adjustments "the filter or raster module, or ImageMagick, is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
convert -size 150x140 -seed 4 plasma:fractal -colorspace gray -depth 8 -type Grayscale "$work/gray.png"
convert -size 150x140 -seed 7 plasma:fractal -depth 8 -type TrueColor "$work/rgb.png"
convert "$work/rgb.png" -colorspace CMYK -depth 8 -compress None "$work/cmyk.tif"
# Every level once, in each plane.
convert -size 1x256 gradient:black-white -rotate -90 -depth 8 "PNG24:$work/ramp.png"

# near A B LEVELS [SHARE]: the samples of A within LEVELS of B's, on at least
# SHARE of them (1 when not given); B may be grey for an RGB A. The largest
# difference is printed.
near() {
  "$python" - "$@" <<'PY'
import sys, numpy, PIL.Image as I
def samples(path):
    image = I.open(path)
    # ImageMagick writes few-colour results as one-bit or palette PNGs.
    if image.mode in ("1", "P"):
        image = image.convert("RGB" if image.mode == "P" else "L")
    return numpy.asarray(image, dtype=numpy.int32)
a, b = samples(sys.argv[1]), samples(sys.argv[2])
if a.ndim == 3 and b.ndim == 2:
    b = numpy.repeat(b[..., None], a.shape[2], axis=2)
if a.shape != b.shape:
    sys.exit(f"shapes {a.shape} and {b.shape}")
d = abs(a - b)
share = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
within = float((d <= int(sys.argv[3])).mean())
print(f"largest difference {int(d.max())}, {within * 100:.2f} % within {sys.argv[3]}")
if within < share:
    sys.exit(f"only {within * 100:.2f} % within {sys.argv[3]}")
PY
}
# same_inks A B: two CMYK files hold the same ink samples.
same_inks() {
  convert "$1[0]" -depth 8 cmyk:"$1.raw" && convert "$2[0]" -depth 8 cmyk:"$2.raw" && cmp -s "$1.raw" "$2.raw"
}

# Invert against -negate and Solarize against -solarize 50%, exactly.
for image in gray rgb; do
  check "invert-$image" 0 '^$' -- run filter "$work/$image.png" "$work/$image-inv.png" --module pixelfx --id 16900
  convert "$work/$image.png" -negate "$work/$image-inv-ref.png"
  check "invert-$image-matches-imagemagick" 0 'largest difference 0' -- near "$work/$image-inv.png" "$work/$image-inv-ref.png" 0
  check "solarize-$image" 0 '^$' -- run filter "$work/$image.png" "$work/$image-sol.png" --module pixelfx --id 16400
  convert "$work/$image.png" -solarize 50% "$work/$image-sol-ref.png"
  check "solarize-$image-matches-imagemagick" 0 'largest difference 0' -- near "$work/$image-sol.png" "$work/$image-sol-ref.png" 0
done
check invert-cmyk 0 '^$' -- run filter "$work/cmyk.tif" "$work/cmyk-inv.tif" --module pixelfx --id 16900
convert "$work/cmyk.tif" -negate "$work/cmyk-inv-ref.tif"
check invert-cmyk-matches-imagemagick 0 '' -- same_inks "$work/cmyk-inv.tif" "$work/cmyk-inv-ref.tif"
check solarize-turning-point 0 '^127 127 0$' -- sh -c "
  '$lumaro' --quiet --modules '$modules' filter '$work/ramp.png' '$work/ramp-sol.png' --module pixelfx --id 16400 &&
  '$python' -c \"import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]))[0, :, 0]
print(p[127], p[128], p[255])\" '$work/ramp-sol.png'"

# Desaturate: -grayscale Lightness within 1 (ours truncates the half).
check desaturate-rgb 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-desat.png" --module pixelfx --id 17200
convert "$work/rgb.png" -grayscale Lightness "$work/rgb-desat-ref.png"
check desaturate-matches-imagemagick 0 '' -- near "$work/rgb-desat.png" "$work/rgb-desat-ref.png" 1

# Posterize: 2 levels is +dither -posterize 2 exactly; 4 levels through the field.
check posterize-2 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-post2.png" --module pixelfx --id 16920 --set 101=2
convert "$work/rgb.png" +dither -posterize 2 "$work/rgb-post2-ref.png"
check posterize-2-matches-imagemagick 0 'largest difference 0' -- near "$work/rgb-post2.png" "$work/rgb-post2-ref.png" 0
check posterize-4 0 '^$' -- run filter "$work/ramp.png" "$work/ramp-post4.png" --module pixelfx --id 16920 --set 101=4
check posterize-4-levels 0 '^\[0, 85, 170, 255\] 0 85 170 255$' -- "$python" -c "
import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]))[0, :, :]
print(sorted(set(p.flatten().tolist())), p[63, 0], p[64, 1], p[128, 2], p[192, 0])" "$work/ramp-post4.png"

# Hue/Saturation: master hue shifts against ImageMagick's HSL modulate,
# within 2 levels on 99 % of the pixels (the integer HSL rounds).
for hue in 60 120 180; do
  check "hue-$hue" 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-hue$hue.png" --module pixelfx --id 17100 --set 201=$hue
  convert "$work/rgb.png" -define modulate:colorspace=HSL -modulate 100,100,$("$python" -c "print(100 + $hue * 100 / 180)") \
    "$work/rgb-hue$hue-ref.png"
  check "hue-$hue-matches-imagemagick" 0 'largest difference' -- near "$work/rgb-hue$hue.png" "$work/rgb-hue$hue-ref.png" 2 0.99
  near "$work/rgb-hue$hue.png" "$work/rgb-hue$hue-ref.png" 2 0 | sed "s/^/  hue $hue: /"
done
# Lightness +100 % whitens; Colorize leaves black and white as they are.
check lightness-white 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-white.png" --module pixelfx --id 17100 --set 221=100
check lightness-white-is-white 0 '^255 255$' -- "$python" -c "
import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]))
print(p.min(), p.max())" "$work/rgb-white.png"
convert -size 4x2 xc:black xc:white -append "PNG24:$work/bw.png"
check colorize 0 '^$' -- run filter "$work/bw.png" "$work/bw-colorize.png" --module pixelfx --id 17100 --set 300=1 --set 201=120
check colorize-keeps-black-and-white 0 'largest difference 0' -- near "$work/bw-colorize.png" "$work/bw.png" 0

# Color Balance: the Shadows radio, then red -100 in its field: the red
# table's points below 102 go to 0, green and blue stay.
check balance 0 '^$' -- run filter "$work/ramp.png" "$work/ramp-balance.png" --module pixelfx --id 17030 \
  --set 107=1 --set 104=-100
check balance-red-table 0 '^\[0, 0, 0, 0, 23, 55, 92, 141, 255\] True$' -- "$python" -c "
import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]), dtype=int)[0]
ramp = numpy.arange(256)
print([int(p[v, 0]) for v in (0, 32, 64, 96, 128, 160, 192, 224, 255)], bool((p[:, 1] == ramp).all() and (p[:, 2] == ramp).all()))" \
  "$work/ramp-balance.png"

# At their neutral settings the adjustments give back every pixel, on a
# photograph, on plasma, on grey and on CMYK: Levels, Curves, Brightness/
# Contrast, Color Balance and Hue/Saturation open at them, Posterize's
# neutral is 256 levels of which it takes at most 255, so it has none.
convert rose: -resize 300% -depth 8 "$work/photo.png"
for row in "17000 levels" "17010 curves" "17020 brightness-contrast" "17030 color-balance" "17100 hue-saturation"; do
  set -- $row
  images="photo.png rgb.png cmyk.tif"
  # Colour Balance and Hue/Saturation are for colour pictures only.
  [ "$1" = 17030 ] || [ "$1" = 17100 ] || images+=" gray.png"
  for image in $images; do
    out="$work/neutral-$2-$image"
    check "neutral-$2-${image%.*}" 0 '^$' -- run filter "$work/$image" "$out" --module pixelfx --id "$1"
    check "neutral-$2-${image%.*}-unchanged" 0 '^0$' -- compare -metric AE "$work/$image" "$out" null:
  done
done

# The Analyzer changes nothing: the filter command writes no output and
# says why; in a play its OK ends it well.
convert -size 100x80 gradient:black-white -depth 8 "PNG8:$work/small.png" && convert "$work/small.png" -type Grayscale "$work/small.png"
check analyzer-writes-nothing 1 'Analyzer\.\.\. only shows the image and changes nothing' -- \
  run filter "$work/small.png" "$work/none-analyzer.png" --module pixelfx --id 18000
[ -e "$work/none-analyzer.png" ] && fail analyzer-writes-nothing "the output was written"
# On an RGB picture, which it does not take, the play says so in words.
echo '[{"filter": ["pixelfx", 18000]}, {"dialog": [1]}]' > "$work/analyzer-rgb.json"
check analyzer-rgb-refused 1 'Analyzer\.\.\. failed: Analyzer\.\.\. does not work on RGB images; it takes Gray and Duotone images \(error -30101\)$' -- \
  run play "$work/rgb.png" "$work/analyzer-rgb.json" "$work/analyzer-rgb-out.png"
# In a played script: a click in the picture's row 40 draws that row.
cat > "$work/analyzer.json" <<JSON
[{"filter": ["pixelfx", 18000]}, {"dialog": [100, {"press": [50, 45]}]}, {"dialog": [100, {"release": [50, 45]}]},
 {"dialog": [150]}, {"dialog": [1]}]
JSON
rm -rf "$work/snap-analyzer"
check analyzer-play 0 '^$' -- \
  run --snapshot "$work/snap-analyzer" play "$work/small.png" "$work/analyzer.json" "$work/analyzer-out.png"
check analyzer-snapshot 0 '5286\.png' -- ls "$work/snap-analyzer"
# The picture (item 100 at 4, 4) holds the image pixel for pixel below its
# first row (the marker of row 0), white beyond it; the graph (item 110 at
# 264, 4) shows row 0: black under the image at its foot, white after it at
# its head.
check analyzer-picture 0 '^image white graph$' -- "$python" -c "
import sys, glob, numpy, PIL.Image as I
shot = numpy.asarray(I.open(glob.glob(sys.argv[1] + '/*-5286.png')[0]).convert('L'), dtype=int)
image = numpy.asarray(I.open(sys.argv[2]), dtype=int)
picture = shot[4:260, 4:260]
out = []
if (picture[1:80, :100] == image[1:80]).all(): out.append('image')
if (picture[1:255, 100:255] == 255).all() and (picture[80:255, :255] == 255).all(): out.append('white')
# Level 0 is drawn on row 259, level 255 on row 4; the image's 100 columns span 265..364.
if (shot[259, 266:364] == 0).all() and (shot[4, 366:520] == 0).all() and not (shot[259, 380:500] == 0).any():
    out.append('graph')
print(' '.join(out))" "$work/snap-analyzer" "$work/small.png"
# A row that runs evenly from its first value to its last lies on the
# reference line: in every column of the graph the row's dot and the line's
# are at most one pixel apart (the 100 x 80 image's row 0 is far from it).
convert -size 256x256 gradient:black-white -rotate -90 -depth 8 "$work/even.png"
echo '[{"filter": ["pixelfx", 18000]}, {"dialog": [1]}]' > "$work/analyzer-even.json"
rm -rf "$work/snap-even"
check analyzer-even-play 0 '^$' -- \
  run --snapshot "$work/snap-even" play "$work/even.png" "$work/analyzer-even.json" "$work/analyzer-even-out.png"
spread() {  # spread SNAPSHOT_DIR: the largest distance between the dots of one graph column
  "$python" -c "
import sys, glob, numpy, PIL.Image as I
shot = numpy.asarray(I.open(glob.glob(sys.argv[1] + '/*-5286.png')[0]).convert('L'), dtype=int)
inside = shot[4:261, 266:520] < 128
print(max(int(numpy.ptp(numpy.where(column)[0])) for column in inside.T if column.any()))" "$1"
}
check analyzer-even-on-the-line 0 '^[01]$' -- spread "$work/snap-even"
check analyzer-uneven-off-the-line 0 '^[0-9]{3}$' -- spread "$work/snap-analyzer"
finish
