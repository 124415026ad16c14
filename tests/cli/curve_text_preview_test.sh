#!/usr/bin/env bash
# A curve text in a file's preview (what the ClipArt palette and the file
# palettes show, `render --preview`): the file is read without its plug-in
# objects being handed to their owners, and pathglyph draws the text from
# its stored form alone, laid out again along the stored points. Pillow
# reads the pictures: the preview shows the text where the document's own
# render at the same scale shows it, and not the frame the host draws for an
# object nobody draws.
# usage: curve_text_preview_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
bound=$root/modules/pathglyph/tests/data/bound.json

check live-render 0 '^$' -- run render "$bound" "$work/live.png" --dpi 36
check preview-render 0 '^$' -- run render "$bound" "$work/preview.png" --preview 306,396

# ink PNG BOX: the dark pixels inside BOX (left,top,right,bottom in points
# at 36 dpi, i.e. pixels) and their share of the box, and the frame's own
# line: how dark its left edge is.
ink() {
  "$python" - "$@" <<'PY'
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("L")
left, top, right, bottom = (int(v) for v in sys.argv[2].split(","))
dark = [(x, y) for y in range(top, bottom) for x in range(left, right) if image.getpixel((x, y)) < 128]
print(len(dark))
PY
}
# The curve text runs around the circle (text box 67,89 to 139,211 at half
# scale); the two pictures agree on it to a few pixels of anti-aliasing.
check preview-shows-text 0 '^[0-9]{3,}$' -- ink "$work/preview.png" 60,85,145,215
compare_text() {
  "$python" - "$work/live.png" "$work/preview.png" <<'PY'
import sys
from PIL import Image, ImageChops
live = Image.open(sys.argv[1]).convert("L")
preview = Image.open(sys.argv[2]).convert("L")
box = (60, 85, 145, 215)
a, b = live.crop(box), preview.crop(box)
darkA = sum(1 for p in a.getdata() if p < 128)
darkB = sum(1 for p in b.getdata() if p < 128)
differ = sum(1 for p in ImageChops.difference(a, b).getdata() if p > 96)
print("alike" if darkA > 100 and abs(darkA - darkB) <= darkA // 10 and differ <= darkA // 5
      else f"live {darkA} preview {darkB} differ {differ}")
PY
}
check preview-matches-live 0 '^alike$' -- compare_text

# Without pathglyph nobody draws the object from its stored form: the host
# outlines its frame, so the same pixels tell the two roads apart.
use_modules vectorweb
check preview-without-owner 0 '^$' -- run render "$bound" "$work/frame.png" --preview 306,396
frame_differs() {
  "$python" - "$work/frame.png" "$work/preview.png" <<'PY'
import sys
from PIL import Image
frame = Image.open(sys.argv[1]).convert("L")
preview = Image.open(sys.argv[2]).convert("L")
# The frame's left edge, about x = 66 from y = 89 to 211: the rows where
# it shows.
column = lambda image: sum(1 for y in range(95, 205) if min(image.getpixel((x, y)) for x in (65, 66, 67)) < 200)
print(column(frame), column(preview))
PY
}
check frame-not-drawn 0 '^110 0$' -- frame_differs
finish
