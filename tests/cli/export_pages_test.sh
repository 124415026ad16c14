#!/usr/bin/env bash
# What a converted document keeps of its pages: a picture opened as a
# document is drawn on a page of its own size, nothing of it cut.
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

finish
