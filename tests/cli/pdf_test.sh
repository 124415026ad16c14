#!/usr/bin/env bash
# PDF through the PDF module: checked, measured and rendered by readers no one
# here wrote, each page within 1% of the host's own rendering (pixels that
# differ by more than a quarter of the range; edges are smoothed differently).
# usage: pdf_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/docpress.LMT" ] || ! command -v qpdf >/dev/null || ! command -v pdftoppm >/dev/null ||
  ! command -v compare >/dev/null; then
  skip pdf "the PDF module, qpdf, poppler or ImageMagick is missing"
  exit 0
fi
use_modules docpress
check convert-sample-to-pdf 0 '^$' -- run convert "$sample" "$work/sample.pdf"
check pdf-qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/sample.pdf"
check pdf-pages 0 '^Pages: +3$' -- pdfinfo "$work/sample.pdf"
check pdf-page-size 0 '^Page size: +612 x 792 pts' -- pdfinfo "$work/sample.pdf"
# Document information of any script: PDFDocEncoding where it holds the
# text (a Latin title with an en dash), UTF-16 where it does not.
/usr/bin/python3 - "$sample" "$work" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for name, title, author in (("latin", "Hafen Führer – Café", "Zoë"), ("wide", "港の案内 Été", "Łucja")):
    doc["properties"] = {"title": title, "author": author, "subject": "", "keywords": ""}
    json.dump(doc, open(f"{sys.argv[2]}/info-{name}.json", "w"), ensure_ascii=False)
PY
for name in latin wide; do
  check "pdf-info-$name" 0 '^$' -- run convert "$work/info-$name.json" "$work/info-$name.pdf"
done
check pdf-info-latin-title 0 '^Title: +Hafen Führer – Café$' -- pdfinfo "$work/info-latin.pdf"
check pdf-info-latin-author 0 '^Author: +Zoë$' -- pdfinfo "$work/info-latin.pdf"
check pdf-info-latin-one-byte 0 '' -- grep -aq '/Title (Hafen F\\374hrer \\205 Caf\\351)' "$work/info-latin.pdf"
check pdf-info-wide-title 0 '^Title: +港の案内 Été$' -- pdfinfo "$work/info-wide.pdf"
check pdf-info-wide-author 0 '^Author: +Łucja$' -- pdfinfo "$work/info-wide.pdf"
close_to_host() {  # close_to_host PAGE
  local differ
  run render "$sample" "$work/host-$1.png" --page "$1" || return 1
  pdftoppm -r 72 -f "$1" -l "$1" -singlefile -png "$work/sample.pdf" "$work/pdf-$1" || return 1
  differ=$(compare -metric AE -fuzz 25% "$work/host-$1.png" "$work/pdf-$1.png" /dev/null 2>&1)
  echo "$differ pixels differ"
  [ "${differ%%.*}" -le $((612 * 792 / 100)) ]
}
for page in 1 2 3; do
  check "pdf-page-$page-pixels" 0 'pixels differ' -- close_to_host "$page"
done
if command -v script >/dev/null; then
  check pdf-progress-bar 0 '100%' -- script -qec "'$lumaro' --modules '$modules' convert '$sample' '$work/bar.pdf'" /dev/null
else
  skip pdf-progress-bar "script is not installed"
fi

# With every module loaded, as users run it.
use_all_modules
check all-modules-pdf 0 '^$' -- run convert "$sample" "$work/all.pdf"
check all-modules-pdf-pages 0 '^Pages: +3$' -- pdfinfo "$work/all.pdf"

# Outlines that end where they start, in a plain pen, are painted closed (s,
# and b with a fill), so the corner where the outline starts is whole; the
# dashed one the writer leaves unclosed, like the open polyline (S).
check paths-convert 0 '^$' -- bash -c "/usr/bin/python3 '$here/pdf_paths_fixture.py' '$work' &&
  '$lumaro' --quiet --modules '$modules' convert '$work/paths.json' '$work/paths.pdf'"
check paths-qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/paths.pdf"
painting() { qpdf --qdf --object-streams=disable "$1" - | grep -a -E '^([bBsS]|[bB][*])$' | tr '\n' ' '; }
check paths-painting 0 '^s S b S $' -- painting "$work/paths.pdf"
# The outer corner square of each rectangle's first corner, in poppler's
# rendering: black where the painting closed the outline.
corners() {
  pdftoppm -r 72 -png -singlefile "$work/paths.pdf" "$work/paths" || return 1
  /usr/bin/python3 -c "from PIL import Image
im = Image.open('$work/paths.png').convert('L')
print(*(im.getpixel((x, 39)) < 128 for x in (19, 89, 159)))"
}
check paths-corners 0 '^True False True$' -- corners
finish
