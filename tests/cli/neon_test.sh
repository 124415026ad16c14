#!/usr/bin/env bash
# The neon road on the command line, every module loaded: a curve selected,
# the Lumitube Manager opened from the Palettes menu, the outer colour blue,
# the core white, weight 12, Apply; the result rendered, converted to PDF
# (qpdf checks it) and a straight line's neon compared with cairo stroking
# the same passes on its own. The Apply recorded and replayed on another
# curve; a big-endian neon stroke read as the little-endian one; records
# that cannot be read drawn with the plain pen.
# usage: neon_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Neon.LMT" ]; then
  skip neon "the Neon module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

check modules-lists-neon 0 "^'ltub' +Neon .*running$" -- run modules
check fixture 0 '^$' -- "$python" "$here/neon_fixture.py" "$work"
object() { printf '{"select": ["/pages/0/layers/0/objects/%s"]}' "$1"; }
# The colour wells take 0xRRGGBB: blue outside, a white core.
settings='{"menu": ["Palettes", "Lumitube Manager..."]}, {"dialog": [316, 255]}, {"dialog": [315, 16777215]},
  {"dialog": [311, 12]}, {"dialog": [3]}'
echo "[$(object 0), $settings]" >"$work/neon.json"
# Stroke type, width in points and the two layers' colours of each object.
strokes() {
  "$python" -c '
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
for o in doc["pages"][0]["layers"][0]["objects"]:
    s = doc["strokes"][o["stroke"]]
    if s["type"] != "ltub":
        print("plain")
        continue
    d = base64.b64decode(s["data"])
    count = struct.unpack_from("<i", d, 72)[0]
    rgb = [struct.unpack_from("<3H", d, 76 + 60 * i + 12) for i in range(count)]
    print("ltub", struct.unpack_from("<i", d, 12)[0] / 65536, count, *("%04x%04x%04x" % c for c in rgb))' "$1"
}
check play-road 0 '^$' -- run play "$work/shapes.json" "$work/neon.json" "$work/out.json"
check curve-has-the-neon 0 '^ltub 12.0 2 00000000ffff ffffffffffff$' -- eval 'strokes "$work/out.json" | head -1'
check other-curve-plain 0 '^plain$' -- eval 'strokes "$work/out.json" | tail -1'
# Apply with nothing selected sets the stroke of new objects: the curves keep
# their plain pens, and a rectangle drawn next with the host's tool is neon.
echo "[{\"select\": []}, $settings, {\"tool\": \"RECT\"}, {\"press\": [300, 300]}, {\"move\": [340, 380]},
  {\"release\": [340, 380]}]" >"$work/none.json"
check apply-nothing-selected 0 '^$' -- run play "$work/shapes.json" "$work/none.json" "$work/none-out.json"
check nothing-selected-curves-plain 0 '^plain plain ltub 12.0 2 00000000ffff ffffffffffff$' -- \
  eval 'strokes "$work/none-out.json" | paste -sd" "'
check render 0 '^$' -- run render "$work/out.json" "$work/out.png"
check pdf 0 '^$' -- run convert "$work/out.json" "$work/out.pdf"
if command -v qpdf >/dev/null; then
  check pdf-checks 0 '' -- qpdf --check "$work/out.pdf"
else
  skip pdf-checks "qpdf is not installed"
fi

# At most 0.5 % of the pixels of two pictures differ by more than 10 %.
within_half_percent() {
  local total differ
  total=$(/usr/bin/identify -format '%[fx:w*h]' "$1")
  differ=$(/usr/bin/compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1)
  "$python" -c 'import sys; d, t = float(sys.argv[1]), float(sys.argv[2]); print("close" if d <= 0.005 * t else "%g of %g" % (d, t))' \
    "$differ" "$total"
}

# A straight 200-point line: the host's picture against cairo's passes.
echo "[$(object 0), $settings]" >"$work/line-script.json"
check play-line 0 '^$' -- run play "$work/line.json" "$work/line-script.json" "$work/line-out.json"
check render-line 0 '^$' -- run render "$work/line-out.json" "$work/line.png" --dpi 144
if [ -x /usr/bin/compare ] && "$python" -c 'import cairo' 2>/dev/null; then
  size=$(/usr/bin/identify -format '%w %h' "$work/line.png")
  check reference 0 '^$' -- "$python" "$here/neon_reference.py" "$work/expected.png" 400 300 $size \
    100 150 300 150 12 0000ff ffffff
  check line-pixels-as-cairo-strokes 0 '^close$' -- within_half_percent "$work/line.png" "$work/expected.png"
  # Not close to the plain pen: the comparison sees the passes.
  check render-plain-line 0 '^$' -- run render "$work/line.json" "$work/plain.png" --dpi 144
  check plain-line-differs 0 '^[0-9.e+]+ of' -- within_half_percent "$work/plain.png" "$work/expected.png"
  # Transparent layers (0 none, 2 the core, 3 both), the core colour red:
  # with a transparent core the blue stroke fades into the page towards its
  # middle through a mask (not into red), as cairo paints blue through the
  # grey passes; with both ends transparent nothing is drawn. The host's
  # off-screen sessions draw at the port's resolution (72 dpi), so these
  # pictures are rendered at it.
  for ends in 0 2 3; do
    check "transparent-$ends" 0 '^$' -- "$python" -c '
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
s = doc["strokes"][doc["pages"][0]["layers"][0]["objects"][0]["stroke"]]
d = bytearray(base64.b64decode(s["data"]))
struct.pack_into("<3H", d, 76 + 60 + 12, 65535, 0, 0)
for i in range(2):
    if int(sys.argv[3]) >> i & 1:
        struct.pack_into("<I", d, 76 + 60 * i, struct.unpack_from("<I", d, 76 + 60 * i)[0] | 0x100)
s["data"] = base64.b64encode(bytes(d)).decode()
json.dump(doc, open(sys.argv[2], "w"))' "$work/line-out.json" "$work/transparent-$ends.json" "$ends"
    check "render-transparent-$ends" 0 '^$' -- \
      run render "$work/transparent-$ends.json" "$work/transparent-$ends.png"
  done
  check reference-transparent 0 '^$' -- "$python" "$here/neon_reference.py" "$work/expected-transparent.png" \
    400 300 $(/usr/bin/identify -format '%w %h' "$work/transparent-2.png") 100 150 300 150 12 0000ff ffffff \
    transparent-core
  check transparent-core-through-the-mask 0 '^close$' -- \
    within_half_percent "$work/transparent-2.png" "$work/expected-transparent.png"
  check transparent-core-not-the-opaque-one 0 '^[0-9.e+]+ of' -- \
    within_half_percent "$work/transparent-0.png" "$work/expected-transparent.png"
  check transparent-ends-draw-nothing 0 '^0$' -- \
    /usr/bin/convert "$work/transparent-3.png" -threshold 99% -negate -format '%[fx:round(mean*w*h)]' info:
else
  skip line-pixels "ImageMagick or pycairo is not installed"
fi

# The exports draw the passes too: the SVG at 72 dpi (rsvg-convert) is the
# host's picture at 72 dpi, and the PDF (pdftoppm) the SVG at 144 dpi; the
# plain line is neither. (Side by side at one resolution, poppler snaps the
# odd widths' edges to whole pixels where cairo blends them.)
check svg-line 0 '^$' -- run convert "$work/line-out.json" "$work/line.svg"
check pdf-line 0 '^$' -- run convert "$work/line-out.json" "$work/line.pdf"
check svg-plain 0 '^$' -- run convert "$work/line.json" "$work/plain-line.svg"
check render-line-72 0 '^$' -- run render "$work/line-out.json" "$work/line72.png"
if command -v xmllint >/dev/null; then
  check svg-line-is-well-formed 0 '^$' -- xmllint --noout "$work/line.svg"
fi
if command -v qpdf >/dev/null; then
  check pdf-line-checks 0 '' -- qpdf --check "$work/line.pdf"
fi
if [ -x /usr/bin/compare ] && command -v rsvg-convert >/dev/null && command -v pdftoppm >/dev/null; then
  check svg-line-png 0 '^$' -- rsvg-convert -d 72 -p 72 "$work/line.svg" -o "$work/svg72.png"
  check svg-plain-png 0 '^$' -- rsvg-convert -d 72 -p 72 "$work/plain-line.svg" -o "$work/svg-plain72.png"
  check svg-line-144 0 '^$' -- rsvg-convert -d 72 -p 72 -z 2 "$work/line.svg" -o "$work/svg144.png"
  check pdf-line-144 0 '^$' -- pdftoppm -r 144 -png -singlefile "$work/line.pdf" "$work/pdf144"
  check svg-as-the-render 0 '^close$' -- within_half_percent "$work/svg72.png" "$work/line72.png"
  check svg-plain-is-not 0 '^[0-9.e+]+ of' -- within_half_percent "$work/svg-plain72.png" "$work/line72.png"
  check pdf-as-the-svg 0 '^close$' -- within_half_percent "$work/pdf144.png" "$work/svg144.png"
  # Four passes of 12, 9, 6 and 3 points, blue to white.
  check svg-passes 0 '^#00F 12px #55F 9px #AAF 6px #FFF 3px $' -- eval \
    'grep -o "stroke=\"#[0-9A-F]*\" stroke-width=\"[0-9.]*px\"" "$work/line.svg" | sed "s/stroke=\"\(.*\)\" stroke-width=\"\(.*\)\"/\1 \2/" | tr "\n" " "'
else
  skip export-pixels "ImageMagick, rsvg-convert or pdftoppm is not installed"
fi
# A record that cannot be read: the export's plain line, told once.
check svg-bad-count 0 "^Neon: a neon stroke's record cannot be read; it is drawn with the plain pen$" -- \
  run convert "$work/bad-count.json" "$work/bad-count.svg"
check svg-bad-count-plain-line 0 '^1 stroke="#000"$' -- \
  eval '{ grep -c "<line" "$work/bad-count.svg"; grep -o "stroke=\"#[0-9A-F]*\"" "$work/bad-count.svg"; } | paste -sd" "' 

# The palette's previews, as its snapshot shows them: the sample stroke
# (item 312, at 8, 162, 180 x 40) blue at its edges and white in the middle
# of its line; a calligraphic pen turns the nib editor's frame (item 317).
python_pixels() {
  "$python" -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
print(" ".join("%02x%02x%02x" % image.getpixel((int(x), int(y))) for x, y in zip(sys.argv[2::2], sys.argv[3::2])))' "$@"
}
if "$python" -c 'import PIL' 2>/dev/null; then
  check previews 0 '^$' -- run --snapshot "$work/snap" play "$work/line.json" "$work/line-script.json" "$work/snap.json"
  # The outer pass's edge (6 points above the line at 182), the core, the
  # white above the stroke.
  check sample-stroke-preview 0 '^0000ff ffffff ffffff$' -- \
    python_pixels "$work/snap/02-Neon-250-end.png" 98 176 98 182 98 170
  echo "[$(object 0), {\"menu\": [\"Palettes\", \"Lumitube Manager...\"]}, {\"dialog\": [164, 2]},
    {\"dialog\": [162, 6]}, {\"dialog\": [163, 90]}]" >"$work/nib.json"
  check nib-preview 0 '^$' -- run --snapshot "$work/nib-snap" play "$work/line.json" "$work/nib.json" "$work/nib-out.json"
  # Width 15 and height 6 turned a quarter: the black frame inside the
  # editor (8, 24, 76 x 76) stands 30 points high and 12 wide.
  check nib-frame-turned 0 '^1[23] 3[01]$' -- "$python" -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
dark = [(x, y) for x in range(10, 82) for y in range(26, 98) if max(image.getpixel((x, y))) < 100]
xs, ys = [p[0] for p in dark], [p[1] for p in dark]
print(max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)' "$work/nib-snap/02-Neon-250-end.png"
else
  skip previews "PIL is not installed"
fi

# The sample stroke dragged from the palette onto the second curve: that
# curve takes the neon, the first stays plain; let go over empty page with
# nothing selected, nothing changes.
drag='{"menu": ["Palettes", "Lumitube Manager..."]}, {"dialog": [316, 255]}, {"dialog": [315, 16777215]},
  {"dialog": [311, 12]}, {"dialog": [312, {"press": [90, 20]}]}'
echo "[$drag, {\"release\": [130, 200]}]" >"$work/drag.json"
check drag-sample 0 '^$' -- run play "$work/shapes.json" "$work/drag.json" "$work/dragged.json"
check dragged-onto-the-curve 0 '^plain ltub 12.0 2 00000000ffff ffffffffffff$' -- \
  eval 'strokes "$work/dragged.json" | paste -sd" "'
echo "[$drag, {\"release\": [380, 20]}]" >"$work/drag-off.json"
check drag-sample-off 0 '^$' -- run play "$work/shapes.json" "$work/drag-off.json" "$work/dragged-off.json"
check dragged-onto-nothing 0 '^plain plain$' -- eval 'strokes "$work/dragged-off.json" | paste -sd" "'
# One undo takes the dropped stroke back.
echo "[$drag, {\"release\": [130, 200]}, {\"undo\": 1}]" >"$work/drag-undo.json"
check drag-undone 0 '^$' -- run play "$work/shapes.json" "$work/drag-undo.json" "$work/drag-undone.json"
check undone-plain 0 '^plain plain$' -- eval 'strokes "$work/drag-undone.json" | paste -sd" "'

# Recorded, then replayed on the other curve.
echo "[$(object 0), {\"record\": \"start\"}, $settings, {\"record\": \"stop\"}]" >"$work/record.json"
check record 0 '^$' -- run play "$work/shapes.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
steps() {
  "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], len(step.get("descriptor", [])))' "$1"
}
# 25116, items 1 to 11 and three items for each of two layers.
check one-neon-step 0 '^ltub 26314 18$' -- steps "$work/steps.json"
echo "[$(object 1), {\"replay\": \"$work/steps.json\"}]" >"$work/replay.json"
check replay 0 '^$' -- run play "$work/shapes.json" "$work/replay.json" "$work/replayed.json"
check replayed-on-the-other-curve 0 '^plain ltub 12.0 2 00000000ffff ffffffffffff$' -- \
  eval 'strokes "$work/replayed.json" | paste -sd" "'

# The same record stored big-endian draws as the little-endian one.
check render-big 0 '^$' -- run render "$work/big.json" "$work/big.png"
check render-little 0 '^$' -- run render "$work/little.json" "$work/little.png"
if [ -x /usr/bin/compare ]; then
  check big-endian-as-little 0 '^0$' -- eval '/usr/bin/compare -metric AE "$work/big.png" "$work/little.png" null: 2>&1'
fi

# Without its owner a big-endian neon stroke cannot be turned around: the
# document is refused in one line rather than read wrong.
use_modules
check big-endian-without-its-owner 1 "/strokes/1/type: the owner 'ltub' could not read its big-endian data$" -- \
  run convert "$work/big.json" "$work/big-out.json"
use_all_modules

# Records that cannot be read: the plain pen, no crash.
check render-plain 0 '^$' -- run render "$work/line.json" "$work/plain72.png"
for bad in bad-count short-223; do
  # One line for the record, however often it is drawn.
  check "render-$bad" 0 "^Neon: a neon stroke's record cannot be read; it is drawn with the plain pen$" -- \
    run render "$work/$bad.json" "$work/$bad.png"
  check "render-$bad-told-once" 0 '^1$' -- eval 'run render "$work/$bad.json" "$work/$bad.png" 2>&1 | grep -c "^Neon:"' 
  if [ -x /usr/bin/compare ]; then
    check "$bad-drawn-plain" 0 '^close$' -- within_half_percent "$work/$bad.png" "$work/plain72.png"
    # The line is there: a point wide and 200 long.
    check "$bad-line-shown" 0 '^(1[5-9][0-9]|2[0-9]{2})$' -- \
      /usr/bin/convert "$work/$bad.png" -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:
  fi
done
finish
