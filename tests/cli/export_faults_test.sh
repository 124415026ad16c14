#!/usr/bin/env bash
# Pictures and drawings other programs write, imported and exported again in
# the sanitizer build: one-channel and Lab pixels read past no buffer, and
# places near the 16.16 limits overflow no sum. Each export answers 0, says
# nothing a sanitizer says, and independent readers take what it wrote.
source "$(dirname "$0")/lib.sh"
marks='AddressSanitizer|LeakSanitizer|runtime error|UndefinedBehaviorSanitizer'

# exported NAME IN OUT: the export answers 0 without a sanitizer report.
# Each export starts from no preferences: with those of an earlier run, the
# leak checker of this compiler's sanitizer runtime stops on a module's
# thread-local block (its "Tracer caught signal 11") after a Lab PDF export.
exported() {
  local out rc
  out=$(XDG_CONFIG_HOME=$(mktemp -d -p "$work") run convert "$2" "$3" 2>&1)
  rc=$?
  if [ "$rc" != 0 ] || grep -qE "$marks" <<<"$out" || [ ! -s "$3" ]; then
    fail "$1" "rc=$rc, output:"
    sed 's/^/  | /' <<<"$out" | head -20
    return 1
  fi
  echo "ok   $1"
  passed=$((passed + 1))
}

# One-channel pictures (grey, indexed, 1-bit, 16-bit grey) become an SVG
# whose picture has the same pixels.
convert=/usr/bin/convert
declare -A pictures=(
  [grey]="-size 64x64 gradient:white-black -colorspace Gray -depth 8"
  [palette]="-size 64x64 plasma:fractal -seed 3 -colors 16 -type Palette"
  [bits]="-size 64x64 pattern:checkerboard -monochrome -type Bilevel"
  [grey16]="-size 64x64 gradient:white-black -colorspace Gray -depth 16"
)
for kind in "${!pictures[@]}"; do
  # shellcheck disable=SC2086
  $convert ${pictures[$kind]} "$work/$kind.png"
  exported "$kind png to svg" "$work/$kind.png" "$work/$kind.svg" || continue
  picture=$(grep -o 'xlink:href="[^"]*"' "$work/$kind.svg" | head -1 | sed 's/^xlink:href="\.\///; s/"$//')
  differing=$(/usr/bin/compare -metric AE -fuzz 1% "$work/$kind.png" "$work/$picture" null: 2>&1)
  check "$kind svg picture has the pixels ($differing differ)" 0 '' -- test "$differing" = 0
  check "$kind svg renders" 0 '' -- rsvg-convert -d 72 -p 72 "$work/$kind.svg" -o "$work/$kind-svg.png"
done

# A Lab document to SWF and PDF: the picture in the PDF is the document's
# (psd-tools' composite) within what two Lab conversions differ by.
lab=$here/data/psd-tools/4x4_8bit_lab.psd
/usr/bin/python3 -c 'import sys; from psd_tools import PSDImage
PSDImage.open(sys.argv[1]).composite().convert("RGB").save(sys.argv[2])' "$lab" "$work/lab-ref.png"
exported "lab psd to swf" "$lab" "$work/lab.swf" &&
  check "lab swf bitmap" 0 'jpeg 4x4 psnr (2[0-9]|[3-9][0-9])' -- /usr/bin/python3 "$here/swf_bitmaps.py" "$work/lab.swf" "$work/lab-ref.png"
if exported "lab psd to pdf" "$lab" "$work/lab.pdf"; then
  pdfimages -png "$work/lab.pdf" "$work/lab-pdf"
  check "lab pdf picture is the document's" 0 '' -- /usr/bin/python3 -c 'import sys, numpy as np; from PIL import Image
a, b = (np.asarray(Image.open(p).convert("RGB")).astype(int) for p in sys.argv[1:])
sys.exit(0 if a.shape == b.shape and np.abs(a - b).mean() < 12 else 1)' "$work/lab-ref.png" "$work/lab-pdf-000.png"
fi
exported "layered lab psd to swf" "$here/data/psd-tools/stroke-color-descriptors-lab.psd" "$work/stroke.swf"
exported "layered lab psd to pdf" "$here/data/psd-tools/stroke-color-descriptors-lab.psd" "$work/stroke.pdf" &&
  check "layered lab pdf reads" 0 '' -- qpdf --check "$work/stroke.pdf"

# Texts and shapes at the corners of the 16.16 range, aligned and turned,
# through import and every drawing writer.
/usr/bin/python3 -c 'import sys, ezdxf
doc = ezdxf.new("R2000"); m = doc.modelspace()
for x, y in [(32760, -32760), (-32760, 32760), (32767, 32767), (-32767, -32767)]:
    m.add_text("Far", dxfattribs={"height": 40, "rotation": 30, "insert": (x, y)})
    m.add_text("Far", dxfattribs={"height": 40, "insert": (x, y), "halign": 2, "align_point": (x - 30000, y)})
    m.add_text("Far", dxfattribs={"height": 40, "insert": (x, y), "halign": 4, "align_point": (-x, y)})
m.add_line((-32767, -32767), (32767, 32767))
doc.saveas(sys.argv[1])' "$work/far.dxf"
# At 1:1 such a drawing, wider than the host's range, is fitted to a page
# and said so, as any drawing too large for 1:1 is; no trap.
check "far dxf at 1:1 is fitted" 0 'too large for 1:1 and was scaled to fit one page' -- \
  run convert "$work/far.dxf" "$work/far-1to1.json"
# The guide's first page, its texts moved to the corners of the range,
# through every drawing writer.
/usr/bin/python3 -c 'import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][:1]
doc["document"]["currentPage"] = 0
layer = doc["pages"][0]["layers"][0]
texts = [o for o in layer["objects"] if o.get("kind") == 2]
far = []
for top, left in [(32000, 32000), (-32760, -32760), (32000, -32760), (-32760, 32000)]:
    for text in texts:
        t = json.loads(json.dumps(text))
        dv, dh = top - t["frame"][0], left - t["frame"][1]
        for key in ("frame", "bounds"):
            t[key] = [t[key][0] + dv, t[key][1] + dh, t[key][2] + dv, t[key][3] + dh]
        far.append(t)
layer["objects"] = far
json.dump(doc, open(sys.argv[2], "w"))' "$root/samples/guide.json" "$work/far-source.json"
# The leak checker's own tracer also stops on the PDF export of these
# texts, whatever the preferences; address and behaviour checks stay on.
for ext in json svg lms pdf swf; do
  leaks=1
  [ "$ext" = pdf ] && leaks=0
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=$leaks" \
    exported "far texts to $ext" "$work/far-source.json" "$work/far.$ext"
done
check "far json opens again" 0 '' -- run convert "$work/far.json" "$work/far-again.svg"
check "far svg renders" 0 '' -- rsvg-convert -d 72 -p 72 "$work/far.svg" -o "$work/far-svg.png"

# The fixed sample of psd-tools' files to every drawing writer.
check "psd-tools sample to svg, swf, pdf, lms" 0 '0 findings' -- \
  /usr/bin/python3 "$root/tests/fuzz/export_corpus.py" "$lumaro" "$modules" "$here/data/psd-tools" --jobs 2
finish
