#!/usr/bin/env bash
# Pictures in the PDF export, read back by poppler, qpdf and Ghostscript:
# each picture is one image XObject (placed twice, still one), its samples
# come back equal to the source file, and each picture's area of the page
# renders as the host renders it.
# usage: pdf_images_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

for tool in qpdf pdfimages pdftoppm gs /usr/bin/convert /usr/bin/compare; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-images "$tool is not installed"
    exit 0
  fi
done
use_all_modules
match=$here/pdf_images_match.py

# Sources made by ImageMagick: RGB, grey, a 1-bit checkerboard, CMYK.
/usr/bin/convert -size 40x30 gradient:red-blue -depth 8 "$work/rgb.png"
/usr/bin/convert -size 37x23 gradient:gray20-white -depth 8 -type Grayscale "$work/grey.png"
/usr/bin/convert -size 45x21 pattern:checkerboard -monochrome "$work/bits.png"
/usr/bin/convert -size 30x20 gradient:cyan-yellow -depth 8 -colorspace CMYK "$work/cmyk.tif"
for source in rgb.png grey.png bits.png cmyk.tif; do
  check "import-$source" 0 '^$' -- run convert "$work/$source" "$work/$source.json"
done
check rose-to-pdf 0 '^$' -- run convert "$work/rgb.png.json" "$work/rose.pdf"
check rose-image-listed 0 '^ +1 +0 image +40 +30 +rgb +3 +8 +image' -- pdfimages -list "$work/rose.pdf"

# One page: each picture at a place of its own, the RGB one twice.
/usr/bin/python3 "$here/pdf_images_fixture.py" "$work/page.json" "$work/rgb.png.json:10,20" \
  "$work/grey.png.json:100,30" "$work/bits.png.json:200,40" "$work/cmyk.tif.json:300,50" "$work/rgb.png.json:400,300"
check page-to-pdf 0 '^$' -- run convert "$work/page.json" "$work/page.pdf"
check page-qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/page.pdf"
listed() {  # width height colour bits encoding object of each placing
  pdfimages -list "$work/page.pdf" | tail -n +3 | awk '{print $4, $5, $6, $8, $9, $11}' | tr '\n' ';'
}
check page-images-listed 0 \
  '^40 30 rgb 8 image ([0-9]+);37 23 gray 8 image [0-9]+;45 21 gray 1 image [0-9]+;30 20 cmyk 8 image [0-9]+;40 30 rgb 8 image \1;$' \
  -- listed
check page-four-xobjects 0 '^4$' -- bash -c "qpdf --qdf --object-streams=disable '$work/page.pdf' - | grep -ac '/Subtype /Image'"

# Lossless samples come back as they went in (CMYK as a CMYK TIFF).
pdfimages -png "$work/page.pdf" "$work/out"
pdfimages -tiff -f 1 "$work/page.pdf" "$work/tif"
same() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1; }
check rgb-samples-equal 0 '^0$' -- same "$work/rgb.png" "$work/out-000.png"
check grey-samples-equal 0 '^0$' -- same "$work/grey.png" "$work/out-001.png"
check bitmap-samples-equal 0 '^0$' -- same "$work/bits.png" "$work/out-002.png"
check cmyk-samples-equal 0 '^0$' -- same "$work/cmyk.tif" "$work/tif-003.tif"

# Each picture's area against the host's picture of the page. Poppler smooths
# the edges of 1-bit pictures and renders CMYK through its own mix of inks;
# Ghostscript's plain ink conversion is the host's, so it judges those two.
check host-render 0 '^$' -- run render "$work/page.json" "$work/host.png"
pdftoppm -r 72 -singlefile -png "$work/page.pdf" "$work/poppler"
gs -q -dNOPAUSE -dBATCH -dSAFER -dUseFastColor -sDEVICE=png16m -r72 -sOutputFile="$work/gs.png" "$work/page.pdf"
rgb_areas="20,10,40,30 300,400,40,30"
check poppler-matches-host 0 'pixels differ' -- /usr/bin/python3 "$match" "$work/host.png" "$work/poppler.png" \
  $rgb_areas 30,100,37,23
check ghostscript-matches-host 0 'pixels differ' -- /usr/bin/python3 "$match" "$work/host.png" "$work/gs.png" \
  $rgb_areas 30,100,37,23 40,200,45,21 50,300,30,20

# The options dialog's answers: JPEG pictures (a bitmap never is one, CMYK
# goes as RGB), colours converted to CMYK (grey stays grey), and the
# dialog's picture with its four groups.
check jpeg-draft 0 '^$' -- run convert "$work/page.json" "$work/draft.pdf" --set 2054=2 --set 2055=4
check jpeg-draft-listed 0 \
  '^40 30 rgb 8 jpeg [0-9]+;37 23 gray 8 jpeg [0-9]+;45 21 gray 1 image [0-9]+;30 20 rgb 8 jpeg [0-9]+;40 30 rgb 8 jpeg [0-9]+;$' \
  -- bash -c "pdfimages -list '$work/draft.pdf' | tail -n +3 | awk '{print \$4, \$5, \$6, \$8, \$9, \$11}' | tr '\n' ';'"
check jpeg-best 0 '^$' -- run convert "$work/page.json" "$work/best.pdf" --set 2054=2 --set 2055=1
pdfimages -j -f 1 "$work/best.pdf" "$work/best"
psnr() { /usr/bin/compare -metric PSNR "$1" "$2" null: 2>&1 || true; }
check jpeg-best-psnr 0 '^(inf|[4-9][0-9]|3[5-9])' -- psnr "$work/rgb.png" "$work/best-000.jpg"
check jpeg-draft-smaller 0 '' -- test "$(stat -c %s "$work/draft.pdf")" -lt "$(stat -c %s "$work/best.pdf")"
check to-cmyk 0 '^$' -- run convert "$work/page.json" "$work/cmyk.pdf" --set 16398=1 --set 2053=2
check to-cmyk-listed 0 '^cmyk;gray;cmyk;cmyk;cmyk;$' -- \
  bash -c "pdfimages -list '$work/cmyk.pdf' | tail -n +3 | awk '{print \$6}' | tr '\n' ';'"
# The converted inks are ImageMagick's of the source; grey and the CMYK
# picture still render as the host renders them.
pdfimages -tiff -f 1 "$work/cmyk.pdf" "$work/converted"
/usr/bin/convert "$work/rgb.png" -colorspace CMYK "$work/rgb-as-cmyk.tif"
check to-cmyk-inks 0 '^0$' -- same "$work/rgb-as-cmyk.tif" "$work/converted-000.tif"
gs -q -dNOPAUSE -dBATCH -dSAFER -dUseFastColor -sDEVICE=png16m -r72 -sOutputFile="$work/gs-cmyk.png" "$work/cmyk.pdf"
check to-cmyk-matches-host 0 'pixels differ' -- /usr/bin/python3 "$match" "$work/host.png" "$work/gs-cmyk.png" \
  30,100,37,23 50,300,30,20
# The halftone: one ExtGState and its Halftone, set at the start of the
# page's content; Ghostscript renders the page.
check halftone 0 '^$' -- run convert "$work/page.json" "$work/halftone.pdf" --set 16392=1 --set 2050=5 --set 2051=133 \
  --set 2052=45
check halftone-qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/halftone.pdf"
qpdf --qdf --object-streams=disable "$work/halftone.pdf" "$work/halftone-qdf.pdf"
check halftone-object 0 '^<< /Angle 45 /Frequency 133 /HalftoneType 1 /SpotFunction /Square /Type /Halftone >>$' -- \
  bash -c "tr -d '\r' <'$work/halftone-qdf.pdf' | sed -n '/^<<\$/{:a;N;/>>\$/!ba;/HalftoneType/p}' | tr -s ' \n' ' ' | sed 's/ \$//'"
content_start() {
  local page
  page=$(qpdf --show-pages "$work/halftone.pdf" | sed -n 's/^ *\([0-9]*\) 0 R$/\1/p' | head -1)
  qpdf --show-object="$page" --filtered-stream-data "$work/halftone.pdf" | head -4 | tr -d '\r' | tr '\n' ';'
}
check halftone-content-start 0 '^q;1 0 0 -1 0 792 cm;0 w;/DefaultGState gs;$' -- content_start
check halftone-ghostscript 0 '' -- gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=png16m -r72 \
  -sOutputFile="$work/gs-halftone.png" "$work/halftone.pdf"
check halftone-matches-host 0 'pixels differ' -- /usr/bin/python3 "$match" "$work/host.png" "$work/gs-halftone.png" \
  $rgb_areas 30,100,37,23
# Without the raster module there is no JPEG coder: the user is told, and
# the pictures go lossless.
use_modules docpress
check no-suite-told 0 'The Suite cannot be acquired.*LMRasterPortSuite' -- \
  run convert "$work/page.json" "$work/no-suite.pdf" --set 2054=2
check no-suite-lossless 0 '^image;image;image;image;image;$' -- \
  bash -c "pdfimages -list '$work/no-suite.pdf' | tail -n +3 | awk '{print \$9}' | tr '\n' ';'"
use_all_modules

# Pictures of more than a megabyte are deflated into their stream as their
# rows are packed, never copied whole: their samples come back as they went
# in, RGB, grey and CMYK alike.
/usr/bin/convert -size 700x600 -seed 3 plasma:red-blue -depth 8 "$work/large-rgb.png"
/usr/bin/convert "$work/large-rgb.png" -colorspace Gray -size 1100x1000 -resize 1100x1000! "$work/large-grey.png"
/usr/bin/convert "$work/large-rgb.png" -resize 600x500! -colorspace CMYK "$work/large-cmyk.tif"
for source in large-rgb.png large-grey.png large-cmyk.tif; do
  check "streamed-$source" 0 '^$' -- run convert "$work/$source" "$work/$source.pdf"
  check "streamed-$source-qpdf" 0 'No syntax or stream encoding errors' -- qpdf --check "$work/$source.pdf"
done
pdfimages -png "$work/large-rgb.png.pdf" "$work/large-rgb"
pdfimages -png "$work/large-grey.png.pdf" "$work/large-grey"
pdfimages -tiff "$work/large-cmyk.tif.pdf" "$work/large-cmyk"
check streamed-rgb-samples-equal 0 '^0$' -- same "$work/large-rgb.png" "$work/large-rgb-000.png"
check streamed-grey-samples-equal 0 '^0$' -- same "$work/large-grey.png" "$work/large-grey-000.png"
check streamed-cmyk-samples-equal 0 '^0$' -- same "$work/large-cmyk.tif" "$work/large-cmyk-000.tif"

# An option text key wins over the dialog field it names.
embedded() { pdffonts "$1" | tail -n +3 | awk '{print $(NF-4)}' | sort -u | tr '\n' ';'; }
check dialog-embeds 0 '^$' -- run convert "$sample" "$work/embedded.pdf" --set 16387=1
check dialog-embeds-fonts 0 '^yes;$' -- embedded "$work/embedded.pdf"
check dialog-no-embedding 0 '^$' -- run convert "$sample" "$work/plain.pdf" --set 16387=0
check dialog-no-embedding-fonts 0 '^no;$' -- embedded "$work/plain.pdf"
check key-wins 0 '^$' -- run convert "$sample" "$work/key.pdf" --set 16387=1 --set embedSubsets=0
check key-wins-fonts 0 '^no;$' -- embedded "$work/key.pdf"
check dialog-snapshot 0 '^$' -- run --snapshot "$work/shots" convert "$work/page.json" "$work/shot.pdf"
check dialog-four-groups 0 "^ General options ; Images ; Halftones ; Transparency ;$" -- /usr/bin/python3 -c "
import json, sys
d = json.load(open(sys.argv[1]))
assert d['title'] == 'PDF Options', d['title']
print(''.join(i['text'] + ';' for i in d['items'] if i['kind'] == 'group'))" "$work/shots/01-docpress-16385.json"
check dialog-picture 0 'PNG 497x303' -- /usr/bin/identify "$work/shots/01-docpress-16385.png"
finish
