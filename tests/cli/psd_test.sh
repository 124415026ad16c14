#!/usr/bin/env bash
# Layered raster documents through convert: files of an independent writer
# read pixel-exact as flat images, written back and read by two independent
# readers, and bad files refused with one line and nothing written.
# usage: psd_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/photolayers.LMT" ] || [ ! -e "$modules/rasterport.LMT" ]; then
  skip psd "the photolayers and rasterport modules are not built"
  exit 0
fi
im=/usr/bin/convert
if [ ! -x "$im" ] || [ ! -x /usr/bin/compare ]; then
  skip psd "ImageMagick is not installed"
  exit 0
fi
use_modules photolayers rasterport
cd "$work" || exit 1
python_calls
ae() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1; }

# The independent writer's files: one source picture in each kind.
$im -size 37x23 xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx '((i*3+j*5)%11)/10' +channel \
  -depth 8 rgb.png
$im rgb.png -compress RLE -depth 8 rle.psd
$im rgb.png -compress None -depth 8 raw.psd
$im rgb.png -colorspace Gray -depth 8 grey.psd
$im rgb.png -colorspace CMYK -depth 8 cmyk.psd
$im rgb.png -colors 16 -type Palette -depth 8 indexed.psd
$im rgb.png -colors 16 -type Palette png24:indexed_source.png
$im rgb.png -monochrome -depth 1 bits.psd
$im rgb.png -alpha set -channel A -fx 'i/w' +channel -depth 8 alpha.psd
$im rgb.png -depth 16 deep.psd

for kind in rle raw grey bits; do
  check "read-$kind" 0 '^$' -- run convert $kind.psd $kind.png
  check "read-$kind-pixels" 0 '^0$' -- ae $kind.png "$kind.psd[0]"
done
# The writer's own reader takes no indexed file (its own neither): the source's colours stand in.
check read-indexed 0 '^$' -- run convert indexed.psd indexed.png
check read-indexed-pixels 0 '^0$' -- ae indexed.png indexed_source.png
most_apart() {  # most_apart A B: the largest sample difference of two pictures, each flattened over white
  $im "$1" -background white -flatten -depth 8 rgb:a.raw && $im "$2" -background white -flatten -depth 8 rgb:b.raw &&
    py -c '
a = open("a.raw", "rb").read(); b = open("b.raw", "rb").read()
print(max(abs(x - y) for x, y in zip(a, b)) if len(a) == len(b) and a else "sizes differ")'
}
# Its one layer (ZIP-compressed by this writer) comes in with its transparency:
# over white it is what ImageMagick draws of the layer, within 1.
check read-alpha 0 '^$' -- run convert alpha.psd alpha.png
check read-alpha-colours 0 '^[01]$' -- most_apart alpha.png "alpha.psd[1]"
# CMYK: the host's own conversion of the file's inks, within 1.
check read-cmyk 0 '^$' -- run convert cmyk.psd cmyk.png
cmyk_close() {
  $im "cmyk.psd[0]" -depth 8 cmyk:inks.raw && $im cmyk.png -depth 8 rgb:ours.raw &&
    py -c '
inks = open("inks.raw", "rb").read(); ours = open("ours.raw", "rb").read()
worst = 0
for p in range(len(ours) // 3):
    b = [255 - v for v in inks[4 * p:4 * p + 4]]  # the channel bytes: 255 - ink
    for i in range(3):
        want = round(b[i] / 255 * (b[3] / 255) * 255)
        worst = max(worst, abs(want - ours[3 * p + i]))
print(worst)'
}
check read-cmyk-pixels 0 '^[01]$' -- cmyk_close

# 16 bits a sample come in at 8, rounded: ImageMagick's own 8-bit reading within 1.
check read-deep 0 '^$' -- run convert deep.psd deep.png
check read-deep-pixels 0 '^[01]$' -- most_apart deep.png "deep.psd[0]"
# A merged image with transparency holds its colours composed over white: laid
# over white again it is what both independent readers draw, within 24 of 255
# on 99 % of the pixels.
py "$here/psd_transparency_fixture.py" .
over_white_close() {  # over_white_close FILE: ImageMagick reads no ZIP-compressed merged image
  $im "$1.png" -background white -flatten -depth 8 rgb:ours.raw &&
    if [ "$1" = ramp_zip ]; then : >theirs.raw; else $im "$1.psd[0]" -background white -flatten -depth 8 rgb:theirs.raw; fi &&
    py - "$1.psd" <<'PY'
import sys
from PIL import Image
from psd_tools import PSDImage
ours = open("ours.raw", "rb").read(); theirs = open("theirs.raw", "rb").read()
merged = PSDImage.open(sys.argv[1]).composite().convert("RGBA")
tools = Image.alpha_composite(Image.new("RGBA", merged.size, (255, 255, 255, 255)), merged).convert("RGB").tobytes()
for name, other in (("ImageMagick", theirs), ("psd-tools", tools)) if theirs else (("psd-tools", tools),):
    if len(other) != len(ours):
        print(name, "size differs"); sys.exit()
    apart = sum(1 for p in range(0, len(ours), 3) if max(abs(ours[p + i] - other[p + i]) for i in range(3)) > 24)
    if apart > len(ours) // 3 // 100:
        print(name, apart, "pixels apart"); sys.exit()
print("close")
PY
}
for kind in ramp ramp_rle ramp16 ramp_zip; do
  check "read-$kind" 0 '^$' -- run convert $kind.psd $kind.png
  check "read-$kind-over-white" 0 '^close$' -- over_white_close $kind
done

# Read into a host document and written back: the same pixels.
for kind in rle grey cmyk bits; do
  check "keep-$kind" 0 '^$' -- run convert $kind.psd $kind.json
  check "write-$kind" 0 '^$' -- run convert $kind.json ${kind}_copy.psd
  check "write-$kind-pixels" 0 '^0$' -- ae "$kind.psd[0]" "${kind}_copy.psd[0]"
done
check keep-indexed 0 '^$' -- run convert indexed.psd indexed.json
check write-indexed 0 '^$' -- run convert indexed.json indexed_copy.psd
check keep-alpha 0 '^$' -- run convert alpha.psd alpha.json
check write-alpha 0 '^$' -- run convert alpha.json alpha_copy.psd
check write-alpha-colours 0 '^[01]$' -- most_apart alpha.png "alpha_copy.psd[1]"

# A document whose transparency the file marks (resource 1024): written as one
# layer over un-matted colours, a clear pixel white.
py - <<'PY'
import struct
rows, cols = 2, 3
colours = [[10, 20, 30, 40, 50, 60]] * 3
alpha = [0, 255, 128, 255, 64, 255]
resources = b"8BIM" + struct.pack(">HHI", 1024, 0, 2) + b"\0\0"
data = b"".join(bytes(c) for c in colours) + bytes(alpha)
head = b"8BPS" + struct.pack(">H6xHIIHH", 1, 4, rows, cols, 8, 3)
open("clear.psd", "wb").write(head + struct.pack(">I", 0) + struct.pack(">I", len(resources)) + resources +
                              struct.pack(">I", 0) + struct.pack(">H", 0) + data)
PY
check keep-clear 0 '^$' -- run convert clear.psd clear.json
check write-clear 0 '^$' -- run convert clear.json clear_copy.psd
if py -c 'import psd_tools' 2>/dev/null; then
  tools() {
    py -c '
import sys
from psd_tools import PSDImage
p = PSDImage.open(sys.argv[1])
layers = [(l.name, sorted(int(c.id) for c in l._record.channel_info)) for l in p]
print(p.channels, int(p.color_mode), p.depth, sorted(int(k) for k in p.image_resources.keys()), layers)' "$1"
  }
  check tools-rgb 0 '^3 3 8 \[1005\] \[\]$' -- tools rle_copy.psd
  check tools-grey 0 '^1 1 8 \[1005\] \[\]$' -- tools grey_copy.psd
  check tools-cmyk 0 '^4 4 8 \[1005\] \[\]$' -- tools cmyk_copy.psd
  check tools-indexed 0 '^1 2 8 \[1005\] \[\]$' -- tools indexed_copy.psd
  check tools-bitmap 0 '^1 0 1 \[1005\] \[\]$' -- tools bits_copy.psd
  check tools-alpha-layer 0 "^3 3 8 \[1005\] \[\('Layer 1', \[-1, 0, 1, 2\]\)\]$" -- tools alpha_copy.psd
  check tools-clear-layer 0 "^3 3 8 \[1005\] \[\('Layer 1', \[-1, 0, 1, 2\]\)\]$" -- tools clear_copy.psd
  merged() {
    py -c '
import sys
from psd_tools import PSDImage
p = PSDImage.open(sys.argv[1])
print(p.topil().convert("RGB").tobytes()[:6].hex())' "$1"
  }
  # A clear pixel is white; an opaque one keeps its colour.
  check tools-clear-merged 0 '^ffffff141414$' -- merged clear_copy.psd
else
  skip tools "python3-psd-tools is not installed"
fi
# A drawing is drawn into the file's one layer, its coverage the layer's
# transparency: laid over white, the layer is the host's own rendering (edge
# colours, un-matted into the file and matted back, within 2 %).
check write-drawing 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" drawing.psd
check render-drawing 0 '^$' -- run render "$sample" drawing.png
drawing_layer() {
  $im "drawing.psd[1]" -background white -flatten drawing_layer.png &&
    /usr/bin/compare -metric AE -fuzz 2% drawing_layer.png drawing.png null: 2>&1
}
check drawing-layer-pixels 0 '^0$' -- drawing_layer
# Listed layers alone: the first page split into layers A and B, and a
# document of A only to compare with.
py - "$sample" <<'PY'
import copy, json, sys
d = json.load(open(sys.argv[1]))
d["pages"] = d["pages"][:1]
layer = d["pages"][0]["layers"][0]
a, b = copy.deepcopy(layer), copy.deepcopy(layer)
a["name"], a["objects"] = "A", layer["objects"][:3]
b["name"], b["objects"] = "B", layer["objects"][3:]
d["pages"][0]["layers"] = [a, b]
json.dump(d, open("two_layers.json", "w"))
d["pages"][0]["layers"] = [a]
json.dump(d, open("layer_a.json", "w"))
PY
check write-listed-layers 0 '^$' -- run convert two_layers.json listed.psd --layers A
check render-layer-a 0 '^$' -- run render layer_a.json layer_a.png
listed_layer() {
  $im "listed.psd[1]" -background white -flatten listed_layer.png &&
    /usr/bin/compare -metric AE -fuzz 2% listed_layer.png layer_a.png null: 2>&1
}
check listed-layer-pixels 0 '^0$' -- listed_layer
check unknown-listed-layer 2 "^lumaro: --layers: the page has no layer 'C'" -- run convert two_layers.json none.psd --layers A,C
[ -e none.psd ] && fail unknown-listed-layer-nothing-written "a file was left"
# The raster formats read the list too; the SVG writer, of another module,
# writes whole pages.
use_all_modules
check whole-page-exporter 2 "^lumaro: --layers: the .svg exporter writes whole pages" -- run convert two_layers.json a.svg --layers A
[ -e a.svg ] && fail whole-page-exporter-nothing-written "a file was left"
use_modules photolayers rasterport
if py -c 'import psd_tools' 2>/dev/null; then
  check tools-drawing 0 "^3 3 8 \[1005\] \[\('Layer 1', \[-1, 0, 1, 2\]\)\]$" -- tools drawing.psd
fi
identify_channels() { /usr/bin/identify -verbose "$1" | grep -E '^  (Colorspace|Type|Geometry):' | tr '\n' ' ' | tr -s ' '; }
check identify-rgb 0 'Geometry: 37x23\+0\+0 Colorspace: sRGB Type: TrueColor' -- identify_channels rle_copy.psd
check identify-cmyk 0 'Colorspace: CMYK' -- identify_channels cmyk_copy.psd
check identify-bitmap 0 'Type: Bilevel' -- identify_channels bits_copy.psd

# Bad files: one line, exit 1, nothing written.
refused() {  # refused NAME FILE PATTERN: one run, its exit, its words and its one line checked
  run convert "$2" "$1.json" >"$1.out" 2>&1
  echo "exit $?" >>"$1.out"
  check "$1" 0 "^lumaro: .*$3" -- cat "$1.out"
  check "$1-exit" 0 '^exit 1$' -- tail -n 1 "$1.out"
  [ -e "$1.json" ] && fail "$1-nothing-written" "a document was left"
  local lines
  lines=$(($(wc -l <"$1.out") - 1))
  [ "$lines" = 1 ] || fail "$1-one-line" "$lines lines"
}
head -c 40 rle.psd >short.psd
refused short short.psd 'error'
printf '8BPS\0\2' | cat - <(tail -c +7 rle.psd) >version2.psd
refused version2 version2.psd 'a large-document \(PSB\) file.*error -1'
printf '7BPS' | cat - <(tail -c +5 rle.psd) >signature.psd
refused signature signature.psd 'error -30998'
# No layers, and a merged image of 4 x 4 x 3 raw bytes that stops after 10.
py -c 'import struct, sys
sys.stdout.buffer.write(b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, 4, 4, 8, 3) + bytes(12) + struct.pack(">H", 0) + bytes(10))' \
  >cut_merged.psd
refused cut-merged cut_merged.psd 'its merged image is cut short.*error -30998'
# Every cut and a flipped byte at each place: refused or read, never a crash.
crashes=0
size=$(stat -c %s rle.psd)
for ((n = 0; n < size; n += 331)); do
  head -c $n rle.psd >cut.psd
  run convert cut.psd cut.json >/dev/null 2>&1
  [ $? -gt 1 ] && crashes=$((crashes + 1))
  py -c 'import sys; d = bytearray(open("rle.psd", "rb").read()); d[int(sys.argv[1])] ^= 0xFF; open("flip.psd", "wb").write(d)' $n
  run convert flip.psd flip.json >/dev/null 2>&1
  [ $? -gt 1 ] && crashes=$((crashes + 1))
done
check no-crash 0 '^0$' -- echo $crashes

# With every module loaded, as users run it.
use_all_modules
# Photoshop files go to photolayers before the Import module's kit row.
check all-modules-read-indexed 0 '^$' -- run convert indexed.psd all-indexed.png
check all-modules-read-indexed-pixels 0 '^0$' -- ae all-indexed.png indexed_source.png
finish
