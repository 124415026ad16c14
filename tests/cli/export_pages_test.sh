#!/usr/bin/env bash
# What a converted document keeps of its pages, and what it says of what
# it cannot keep: a picture opened as a document is drawn on a page of its
# own size, nothing of it cut; a presentation written as an old document
# says it comes back an illustration; the HTML question of a name outside
# ASCII is its own words.
source "$(dirname "$0")/lib.sh"
convert=/usr/bin/convert

# A 640 x 480 picture (and a two-image TIFF of two sizes) to PDF: each page
# is its picture's size in points, and the page drawn at 72 dpi is the
# picture itself.
$convert -size 640x480 gradient:red-blue "$work/photo.png"
$convert -size 300x200 xc:green "$work/small.png"
$convert "$work/photo.png" "$work/small.png" "$work/two.tif"
check "picture to pdf" 0 "" -- run convert "$work/photo.png" "$work/photo.pdf"
check "picture's page" 0 "Page size: +640 x 480 pts" -- pdfinfo "$work/photo.pdf"
pdftoppm -r 72 -png "$work/photo.pdf" "$work/drawn"
check "nothing cut" 0 "^0 \(0\)$" -- $convert "$work/drawn-1.png" "$work/photo.png" -compose difference \
  -composite -threshold 2% -format "%[fx:mean*w*h] (0)" info:
check "two pictures to pdf" 0 "" -- run convert "$work/two.tif" "$work/two.pdf"
check "each picture's page" 0 $'Page +1 size: +640 x 480 pts\nPage +2 size: +300 x 200 pts' -- \
  pdfinfo -f 1 -l 2 "$work/two.pdf"

# An old document holds no slide show: the export says so, and the file
# opens again as an illustration.
check "presentation to old document" 0 "leaves out the presentation \(the file opens as an illustration\)" -- \
  run convert "$root/samples/slides.json" "$work/slides.LMS"
check "the old document opens" 0 "" -- run convert "$work/slides.LMS" "$work/slides.json"
check "as an illustration" 0 '"kind": "illustration"' -- cat "$work/slides.json"

# A page whose name is not ASCII asks before it is written, in words.
mkdir "$work/web"
check "non-ASCII page name" 0 "non-ascii character\(s\) in the file name.*Do you want to continue\?" -- \
  run convert "$sample" "$work/web/Café.html"

finish
