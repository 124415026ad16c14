#!/usr/bin/env bash
# lumaro filter and lumaro play with Levels, Threshold and the Histogram
# view, checked against ImageMagick and numpy on fixtures ImageMagick makes.
# usage: levels_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null; then
  skip levels "the filter or raster module, or ImageMagick, is missing"
  exit 0
fi
use_modules pixelfx rasterport
python=/usr/bin/python3
# The fixtures: ImageMagick's plasma, gray and RGB, 8 bits a sample.
convert -size 150x140 -seed 4 plasma:fractal -colorspace gray -depth 8 -type Grayscale "$work/gray.png"
convert -size 150x140 -seed 7 plasma:fractal -depth 8 -type TrueColor "$work/rgb.png"
# near A B LEVELS: every sample of A within LEVELS of B's (equal sizes and planes).
near() {
  "$python" - "$@" <<'PY'
import sys, numpy, PIL.Image as I
# ImageMagick writes a two-level result as a one-bit PNG: read as 0 and 255.
def samples(path):
    image = I.open(path)
    return numpy.asarray(image.convert("L") if image.mode == "1" else image, dtype=numpy.int32)
a, b = samples(sys.argv[1]), samples(sys.argv[2])
if a.shape != b.shape:
    sys.exit(f"shapes {a.shape} and {b.shape}")
worst = int(abs(a - b).max())
if worst > int(sys.argv[3]):
    sys.exit(f"samples differ by up to {worst}")
PY
}

# Levels: input points 10 and 245 and gamma 2.0, then the output points 20
# and 230, then the red channel alone. ImageMagick's points are percentages
# of the range (plain numbers would be 16-bit quantum values).
for image in gray rgb; do
  check "levels-input-$image" 0 '^$' -- run filter "$work/$image.png" "$work/$image-in.png" --module pixelfx --id 17000 \
    --set 300=10 --set 301=2.0 --set 302=245
  convert "$work/$image.png" -level 3.9216%,96.0784%,2.0 "$work/$image-in-ref.png"
  check "levels-input-$image-matches-imagemagick" 0 '' -- near "$work/$image-in.png" "$work/$image-in-ref.png" 1
  check "levels-output-$image" 0 '^$' -- run filter "$work/$image.png" "$work/$image-out.png" --module pixelfx --id 17000 \
    --set 310=20 --set 311=230
  convert "$work/$image.png" +level 7.8431%,90.1961% "$work/$image-out-ref.png"
  check "levels-output-$image-matches-imagemagick" 0 '' -- near "$work/$image-out.png" "$work/$image-out-ref.png" 1
done
check levels-red 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-red.png" --module pixelfx --id 17000 \
  --set 330=Red --set 300=10 --set 301=2.0 --set 302=245
convert "$work/rgb.png" -channel R -level 3.9216%,96.0784%,2.0 +channel "$work/rgb-red-ref.png"
check levels-red-matches-imagemagick 0 '' -- near "$work/rgb-red.png" "$work/rgb-red-ref.png" 1

# Threshold: ImageMagick whitens above its quantum threshold, ours at or
# above the level, so level L is ImageMagick's (L - 1) x 257 + 128.
for level in 1 100 128 254; do
  check "threshold-$level" 0 '^$' -- run filter "$work/gray.png" "$work/gray-t$level.png" --module pixelfx --id 16910 \
    --set 101=$level
  convert "$work/gray.png" -threshold $(((level - 1) * 257 + 128)) "$work/gray-t$level-ref.png"
  check "threshold-$level-matches-imagemagick" 0 '' -- near "$work/gray-t$level.png" "$work/gray-t$level-ref.png" 0
done
# RGB: one black or white in the three planes, from (77 R + 150 G + 28 B) / 255.
check threshold-rgb 0 '^$' -- run filter "$work/rgb.png" "$work/rgb-t.png" --module pixelfx --id 16910 --set 101=120
threshold_model() {
  "$python" - "$@" <<'PY'
import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]), dtype=numpy.int32)
gray = (77 * p[..., 0] + 150 * p[..., 1] + 28 * p[..., 2]) // 255
want = numpy.where(gray >= int(sys.argv[3]), 255, 0)
got = numpy.asarray(I.open(sys.argv[2]), dtype=numpy.int32)
for c in range(3):
    if not (got[..., c] == want).all():
        sys.exit(f"plane {c} differs from the model at {int((got[..., c] != want).sum())} pixels")
PY
}
check threshold-rgb-matches-numpy 0 '' -- threshold_model "$work/rgb.png" "$work/rgb-t.png" 120

# The Histogram view changes nothing: the filter command writes no output
# and says why.
check histogram-writes-nothing 1 'Histogram\.\.\. only shows the image and changes nothing' -- \
  run filter "$work/rgb.png" "$work/none-histogram.png" --module pixelfx --id 16800
[ -e "$work/none-histogram.png" ] && fail histogram-writes-nothing "the output was written"
check histogram-in-help 0 '16800' -- run filter --help
# Its figures against numpy and ImageMagick (scaled to 8 bits), per channel.
figures() {  # figures SNAPSHOT_JSON: mean, deviation and pixels as the dialog closed
  "$python" -c "
import json, sys
items = {i['id']: i['text'] for i in json.load(open(sys.argv[1]))['items']}
print(items[203].strip(), items[205].strip(), items[209].strip())" "$1"
}
# The channel shown first comes from the scripting value 'hchn' (0 the gray
# composite, 1.. the planes); the dialog's picture at its opening holds them.
for c in 0 1 2; do
  echo "[{\"filter\": [\"pixelfx\", 16800], \"descriptor\": {\"hchn\": $((c + 1))}}, {\"dialog\": [1]}]" > "$work/hist$c.json"
  rm -rf "$work/snap$c"
  # Its OK is the view's normal end: the play goes on and ends well.
  check "histogram-channel-$c" 0 '^$' -- \
    run --snapshot "$work/snap$c" play "$work/rgb.png" "$work/hist$c.json" "$work/hist$c.png"
  ours=$(figures "$(ls "$work/snap$c"/*-5218.json | head -1)")
  numpy=$("$python" -c "
import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]), dtype=numpy.float64)[..., $c]
print(f'{p.mean():.2f} {p.std():.2f} {p.size}')" "$work/rgb.png")
  check "histogram-channel-$c-matches-numpy" 0 "^$numpy\$" -- echo "$ours"
  magick=$(convert "$work/rgb.png" -channel "$(echo RGB | cut -c$((c + 1)))" -separate -format '%[mean] %[standard-deviation]' info:)
  check "histogram-channel-$c-matches-imagemagick" 0 '' -- "$python" -c "
import sys
ours = [float(v) for v in sys.argv[1].split()[:2]]
theirs = [float(v) * 255 / 65535 for v in sys.argv[2].split()]
sys.exit(0 if all(abs(a - b) <= 0.01 for a, b in zip(ours, theirs)) else f'{ours} against {theirs}')" "$ours" "$magick"
done

# The user's road: Levels in a played script, the input white marker dragged
# (its item is 260 units wide: level v lies 2 + v in), Auto, Save, then OK.
cat > "$work/levels-play.json" <<JSON
[{"filter": ["pixelfx", 17000]},
 {"dialog": [303, {"press": [257, 10]}]}, {"dialog": [303, {"move": [200, 10]}]},
 {"dialog": [303, {"release": [182, 10]}]},
 {"dialog": [1003]}, {"dialog": [1002]}, {"file": "$work/played.alv"}, {"dialog": [1]}]
JSON
rm -rf "$work/snap-play"
check levels-play 0 '^$' -- run --snapshot "$work/snap-play" play "$work/gray.png" "$work/levels-play.json" "$work/played.png"
check levels-play-saved-292-bytes 0 '^292$' -- stat -c %s "$work/played.alv"
check levels-play-snapshot 0 '5253\.png' -- ls "$work/snap-play"
# The histogram drawn in the dialog's picture: dark bars in item 200's area.
check levels-play-histogram-drawn 0 '' -- "$python" -c "
import sys, glob, numpy, PIL.Image as I
p = numpy.asarray(I.open(glob.glob(sys.argv[1] + '/*-5253.png')[0]).convert('L'))
area = p[46:157, 8:262]
sys.exit(0 if (area < 64).sum() > 500 else f'{(area < 64).sum()} dark pixels')" "$work/snap-play"
# Auto stretched the image's own range: what it wrote spans 0..255.
check levels-play-auto-stretched 0 '^0 255$' -- "$python" -c "
import sys, numpy, PIL.Image as I
p = numpy.asarray(I.open(sys.argv[1]))
print(p.min(), p.max())" "$work/played.png"
# The saved file loads back through selector 28's road in a later run.
check levels-play-file-version 0 '^0002' -- sh -c "head -c 2 '$work/played.alv' | od -An -tx1 | tr -d ' '"

# A filter run is recorded by the host as one step (owner "PiPL", the filter's
# id, the descriptor it left) and replays without its dialog to the same pixels.
cat > "$work/levels-record.json" <<JSON
[{"record": "start"}, {"filter": ["pixelfx", 17000]},
 {"dialog": [303, {"press": [257, 10]}]}, {"dialog": [303, {"move": [200, 10]}]},
 {"dialog": [303, {"release": [150, 10]}]}, {"dialog": [1]}, {"record": "stop"}]
JSON
check levels-record 0 '^$' -- run play "$work/gray.png" "$work/levels-record.json" "$work/recorded.png" \
  --record "$work/levels-steps.json"
check levels-record-step 0 '^filt PiPL 17000 hidden [1-9]' -- "$python" -c "
import json, sys
steps = json.load(open(sys.argv[1]))
print(*[' '.join([s.get('tool', '-'), str(s['owner']), str(s['action']), s['dialog'], str(len(s.get('descriptor', [])))])
        for s in steps], sep='\n')" "$work/levels-steps.json"
echo "[{\"replay\": \"$work/levels-steps.json\"}]" > "$work/levels-replay.json"
check levels-replay 0 '^$' -- run play "$work/gray.png" "$work/levels-replay.json" "$work/replayed.png"
check levels-replay-same-pixels 0 '^0$' -- compare -metric AE "$work/recorded.png" "$work/replayed.png" null: 2>&1
check levels-replay-changed-the-image 1 '^[1-9]' -- compare -metric AE "$work/gray.png" "$work/replayed.png" null: 2>&1

# Bad input: one line, exit 1, nothing written.
head -c 300 "$work/gray.png" > "$work/truncated.png"
check levels-truncated 1 '^lumaro: .*truncated\.png' -- run filter "$work/truncated.png" "$work/none-t.png" --module pixelfx --id 17000
[ -e "$work/none-t.png" ] && fail levels-truncated-writes-nothing "the output was written"
finish
