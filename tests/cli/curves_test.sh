#!/usr/bin/env bash
# lumaro filter and lumaro play with Curves and Color Equalization: the
# settings files read and written (checked by a reader written from their
# layout), the curves' pixels against ImageMagick's -clut with tables that
# SciPy builds from the saved points, and desaturation against -modulate.
# usage: curves_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null; then
  skip curves "the filter or raster module, or ImageMagick, is missing"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
convert -size 120x100 -seed 7 plasma:fractal -depth 8 -type TrueColor "$work/rgb.png"

same() {  # same A B LEVELS: every sample of A within LEVELS of B's
  "$python" - "$@" <<'PY'
import sys, numpy, PIL.Image as I
a = numpy.asarray(I.open(sys.argv[1]).convert("RGB"), dtype=numpy.int32)
b = numpy.asarray(I.open(sys.argv[2]).convert("RGB"), dtype=numpy.int32)
worst = int(abs(a - b).max()) if a.shape == b.shape else 999
if worst > int(sys.argv[3]):
    sys.exit(f"samples differ by up to {worst}")
PY
}

# Without settings the filter is the identity.
check curves-identity 0 '^$' -- run filter "$work/rgb.png" "$work/identity.png" --module pixelfx --id 17010
check curves-identity-unchanged 0 '' -- same "$work/identity.png" "$work/rgb.png" 0

# A points file of five curves, written from the layout: composite, red,
# green, blue (three points each) and curve 4.
"$python" - "$work/loaded.crv" <<'PY'
import struct, sys
curves = [[(0, 0), (128, 110), (255, 255)], [(20, 0), (150, 100), (255, 230)], [(0, 10), (90, 128), (240, 255)],
          [(255, 0), (100, 140), (0, 255)], [(0, 0), (255, 255)]]
words = [1, len(curves)]
for curve in curves:
    words.append(len(curve))
    for output, input_ in curve:
        words += [output, input_]
open(sys.argv[1], "wb").write(struct.pack(">%dH" % len(words), *words))
PY
cp "$work/loaded.crv" "$work/loaded.acv"
# Load it (as .ACV), drag the composite's middle point up, switch to
# freehand and back, save, OK. The graph is 168 units square, drawn one in.
cat > "$work/curves-play.json" <<JSON
[{"filter": ["pixelfx", 17010]},
 {"dialog": [1001]}, {"file": "$work/loaded.acv"},
 {"dialog": [200, {"press": [74, 92]}]}, {"dialog": [200, {"move": [74, 60]}]},
 {"dialog": [200, {"release": [74, 50]}]},
 {"dialog": [311, {"press": [40, 10]}]}, {"dialog": [311, {"press": [10, 10]}]},
 {"dialog": [1002]}, {"file": "$work/saved.crv"}, {"dialog": [1]}]
JSON
rm -rf "$work/snap"
check curves-play 0 '^$' -- run --snapshot "$work/snap" play "$work/rgb.png" "$work/curves-play.json" "$work/played.png"
check curves-play-snapshot 0 '5237\.png' -- ls "$work/snap"
# The saved file, read from its layout: five curves, the dragged one moved.
read_points() {
  "$python" - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
words = struct.unpack(">%dH" % (len(data) // 2), data)
assert words[0] == 1, "version"
count, at, curves = words[1], 2, []
for _ in range(count):
    n = words[at]
    curves.append([(words[at + 1 + 2 * i], words[at + 2 + 2 * i]) for i in range(n)])
    at += 1 + 2 * n
assert at == len(words), "trailing words"
print(count, " ".join(f"{len(c)}" for c in curves), curves[0][1][0])
PY
}
check curves-saved-five-curves 0 '^5 3 3 3 3 2 ' -- read_points "$work/saved.crv"
moved=$(read_points "$work/saved.crv" | awk '{print $7}')
[ "$moved" -gt 150 ] || fail curves-dragged-point-moved "the middle output is $moved"

# The same tables by SciPy from the saved points, as 256 x 1 PNGs: each
# channel through its own, then all through the composite's.
"$python" - "$work/saved.crv" "$work" <<'PY'
import struct, sys, numpy, PIL.Image as I
from scipy.interpolate import CubicSpline
data = open(sys.argv[1], "rb").read()
words = struct.unpack(">%dH" % (len(data) // 2), data)
at, curves = 2, []
for _ in range(words[1]):
    n = words[at]
    curves.append([(words[at + 2 + 2 * i], words[at + 1 + 2 * i]) for i in range(n)])  # (input, output)
    at += 1 + 2 * n
def table(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    spline = CubicSpline(xs, ys, bc_type="natural")
    t = numpy.empty(256, dtype=numpy.uint8)
    for i in range(256):
        v = ys[0] if i <= xs[0] else ys[-1] if i >= xs[-1] else min(max(numpy.trunc(float(spline(i)) + 0.5), 0), 255)
        t[i] = int(v)
    return t
for k, name in enumerate(["composite", "red", "green", "blue"]):
    grey = table(curves[k])
    I.fromarray(numpy.stack([grey] * 3, axis=-1).reshape(1, 256, 3)).save(f"{sys.argv[2]}/clut-{name}.png")
PY
convert "$work/rgb.png" -interpolate Integer \
  \( "$work/clut-red.png" \) -channel R -clut \
  \( "$work/clut-green.png" \) -channel G -clut \
  \( "$work/clut-blue.png" \) -channel B -clut +channel \
  \( "$work/clut-composite.png" \) -channel RGB -clut -depth 8 "$work/played-ref.png"
check curves-pixels-match-imagemagick-clut 0 '' -- same "$work/played.png" "$work/played-ref.png" 0

# Color Equalization: Desaturate pressed 20 times reaches -100 at every
# point; pixels of saturation 252 or less then equal ImageMagick's HSL
# desaturation. Save writes the 54-byte file, read here from its layout.
{
  printf '[{"filter": ["pixelfx", 16550]}'
  for i in $(seq 20); do printf ', {"dialog": [103]}'; done
  printf ', {"dialog": [1002]}, {"file": "%s"}, {"dialog": [1]}]\n' "$work/saved.equ"
} > "$work/equalize.json"
check equalization-play 0 '^$' -- run play "$work/rgb.png" "$work/equalize.json" "$work/grey.png"
check equalization-saved 0 '^1 -100 13$' -- "$python" -c "
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) == 54, len(data)
words = struct.unpack('>27h', data)
hues, values = words[1::2], words[2::2]
assert list(hues) == list(range(0, 361, 30)), hues
print(words[0], min(values), values.count(-100))" "$work/saved.equ"
convert "$work/rgb.png" -define modulate:colorspace=HSL -modulate 100,0 "$work/grey-ref.png"
check equalization-matches-imagemagick 0 '' -- "$python" - "$work/rgb.png" "$work/grey.png" "$work/grey-ref.png" <<'PY'
import sys, numpy, PIL.Image as I
src, ours, ref = (numpy.asarray(I.open(p).convert("RGB"), dtype=numpy.int32) for p in sys.argv[1:])
mx, mn = src.max(axis=2), src.min(axis=2)
l, d = (mx + mn) // 2, mx - mn
s = numpy.where(d == 0, 0, numpy.where(l < 128, d * 255 // numpy.maximum(mx + mn, 1), d * 255 // numpy.maximum(510 - mx - mn, 1)))
mask = s <= 252
worst = int(abs(ours - ref)[mask].max())
if worst > 1 or mask.sum() < 100:
    sys.exit(f"{mask.sum()} pixels, differing by up to {worst}")
PY
# The saved file loads back in a later run and gives the same picture.
printf '[{"filter": ["pixelfx", 16550]}, {"dialog": [1001]}, {"file": "%s"}, {"dialog": [1]}]\n' "$work/saved.equ" \
  > "$work/equalize-load.json"
check equalization-load 0 '^$' -- run play "$work/rgb.png" "$work/equalize-load.json" "$work/grey-loaded.png"
check equalization-load-same 0 '' -- same "$work/grey-loaded.png" "$work/grey.png" 0
finish
