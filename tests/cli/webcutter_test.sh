#!/usr/bin/env bash
# webcutter: slices written by an independent writer go through convert
# byte-exact on their protected layers (also from the other byte order and
# with a record of the wrong size), are left out of the page's picture (their
# layer does not print), and the Slice Creator takes a play script's drag.
# usage: webcutter_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/webcutter.LMT" ]; then
  skip webcutter "the webcutter module is not built"
  exit 0
fi
use_modules webcutter
writer=$root/modules/webcutter/tests/data/slice_document.py
records() { /usr/bin/python3 "$writer" records "$1"; }
protected_layers() {
  /usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
print(sum(1 for p in doc["pages"] for l in p["layers"] if l.get("protected") and l.get("protectedBy") == "IMSL"))' "$1"
}
count_slices() { records "$1" | wc -l; }

count_tools() { run modules | grep -cE "tool 'IMS[CS]' in 'xobj'"; }
check two-tools 0 '^2$' -- count_tools

/usr/bin/python3 "$writer" doc "$work/doc.json"
check convert 0 '^$' -- run convert "$work/doc.json" "$work/copy.json"
records "$work/doc.json" > "$work/written.txt"
records "$work/copy.json" > "$work/kept.txt"
check records-byte-exact 0 '' -- cmp "$work/written.txt" "$work/kept.txt"
check layers-protected 0 '^2$' -- protected_layers "$work/copy.json"
check convert-again 0 '^$' -- run convert "$work/copy.json" "$work/copy2.json"
check byte-for-byte 0 '' -- cmp "$work/copy.json" "$work/copy2.json"

# Written in the other byte order, the records come out in this one.
/usr/bin/python3 "$writer" doc "$work/big.json" --big
check big-endian-loads 0 '^$' -- run convert "$work/big.json" "$work/big-copy.json"
records "$work/big-copy.json" > "$work/swapped.txt"
check big-endian-swapped 0 '' -- cmp "$work/written.txt" "$work/swapped.txt"

# A record of the wrong size or with a wrong check byte is kept as stored.
for damage in "--size 100" "--size 250" "--check 7"; do
  # shellcheck disable=SC2086
  /usr/bin/python3 "$writer" doc "$work/bad.json" $damage
  check "kept ${damage// /}" 0 '^$' -- run convert "$work/bad.json" "$work/bad-copy.json"
  records "$work/bad.json" > "$work/bad-written.txt"
  records "$work/bad-copy.json" > "$work/bad-kept.txt"
  check "as-stored ${damage// /}" 0 '' -- cmp "$work/bad-written.txt" "$work/bad-kept.txt"
done

check render 0 '^$' -- run render "$work/doc.json" "$work/page.png"
if [ -x /usr/bin/convert ]; then
  # The slices' layer does not print: the picture of the page, as it prints, leaves them out.
  check render-leaves-slices-out 0 '^1$' -- /usr/bin/convert "$work/page.png" -format '%[fx:minima]' info:
fi

# The Slice Creator draws one more slice on the first page; a press without
# a move draws none.
printf '[{"tool": "IMSC"}, {"press": [200, 200]}, {"move": [250, 260]}, {"release": [300, 320]}]' \
  > "$work/drag.json"
check play-creator 0 '^$' -- run play "$work/copy.json" "$work/drag.json" "$work/dragged.json"
check one-more-slice 0 '^5$' -- count_slices "$work/dragged.json"
# The new slice carries the slices' attribute level; the written ones none.
levelled_slices() {
  /usr/bin/python3 -c '
import json, sys
def walk(objects):
    for o in objects:
        yield o
        yield from walk(o.get("members", []))
doc = json.load(open(sys.argv[1]))
print(sum(1 for p in doc["pages"] for l in p["layers"] for o in walk(l.get("objects", []))
          if o.get("owner") == "IMSL" and o.get("attributes") == {"level": 64, "option": 0}))' "$1"
}
check new-slice-level 0 '^1$' -- levelled_slices "$work/dragged.json"
printf '[{"tool": "IMSC"}, {"press": [200, 200]}, {"release": [200, 200]}]' > "$work/click.json"
check play-click 0 '^$' -- run play "$work/copy.json" "$work/click.json" "$work/clicked.json"
check no-slice-from-a-click 0 '^4$' -- count_slices "$work/clicked.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/doc.json" "$work/all.json"
check all-modules-same-drawing 0 '' -- same_drawing "$work/copy.json" "$work/all.json"

# The Slice Selector: a drag moves the lower slice of the first page down by
# 100 points; a drag released with the copy key (alt) copies the upper one,
# the copy selected under a new number and the original deselected.
slices_of_page() {
  /usr/bin/python3 -c '
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
for lay in doc["pages"][0]["layers"]:
    for o in lay["objects"]:
        if o.get("owner") == "IMSL":
            data = base64.b64decode(o["plugin"])
            number = struct.unpack("<I", data[8:12])[0]
            print("%s number %d selected %d name %s" % (" ".join("%g" % v for v in o["frame"]), number, data[24],
                                                         data[29:61].split(b"\0")[0].decode()))' "$1"
}
cat > "$work/select.json" <<'JSON'
[{"tool": "IMSS"},
 {"press": [150, 100]}, {"move": [150, 150]}, {"release": [150, 200]},
 {"press": [30, 30]}, {"move": [30, 130], "modifiers": ["alt"]},
 {"move": [30, 330], "modifiers": ["alt"]}, {"release": [30, 330], "modifiers": ["alt"]}]
JSON
check play-selector 0 '^$' -- run play "$work/copy.json" "$work/select.json" "$work/selected.json"
check selector-moves-and-copies 0 '^10 10 60 110 number 1 selected 0 name $
^130 50 220 200 number 2 selected 0 name logo$
^310 10 360 110 number 3 selected 1 name $' -- slices_of_page "$work/selected.json"
# An area dragged around both original slices selects them both, and nothing moves.
printf '[{"tool": "IMSS"}, {"press": [5, 5]}, {"move": [100, 100]}, {"release": [205, 125]}]' > "$work/area.json"
check play-area 0 '^$' -- run play "$work/copy.json" "$work/area.json" "$work/area-out.json"
check area-selects-both 0 '^10 10 60 110 number 1 selected 1 name $
^30 50 120 200 number 2 selected 1 name logo$' -- slices_of_page "$work/area-out.json"
# Edit > Select All with the Slice Selector: the selector selects every
# slice of the page.
printf '[{"tool": "IMSS"}, {"menu": ["Edit", "Select All"]}]' > "$work/all.json"
check play-select-all 0 '^$' -- run play "$work/copy.json" "$work/all.json" "$work/all-out.json"
check select-all-selects-slices 0 '^10 10 60 110 number 1 selected 1 name $
^30 50 120 200 number 2 selected 1 name logo$' -- slices_of_page "$work/all-out.json"
# The view zoomed and scrolled: the host asks the slicer to draw the marks
# of its selected slices again; they stay selected.
printf '[{"tool": "IMSS"}, {"menu": ["Edit", "Select All"]}, {"view": {"zoom": 2, "scroll": [20, 10]}}]' \
  > "$work/zoomed.json"
check play-zoomed 0 '^$' -- run play "$work/copy.json" "$work/zoomed.json" "$work/zoomed-out.json"
check zoomed-keeps-selection 0 '^10 10 60 110 number 1 selected 1 name $
^30 50 120 200 number 2 selected 1 name logo$' -- slices_of_page "$work/zoomed-out.json"
# Edit > Copy and Edit > Paste: the clicked slice comes back in its place
# under a new number with its name, selected; the original is deselected.
cat > "$work/paste.json" <<'JSON'
[{"tool": "IMSS"}, {"press": [150, 100]}, {"release": [150, 100]},
 {"menu": ["Edit", "Copy"]}, {"menu": ["Edit", "Paste"]}]
JSON
check play-copy-paste 0 '^$' -- run play "$work/copy.json" "$work/paste.json" "$work/pasted.json"
check pasted-slice 0 '^10 10 60 110 number 1 selected 0 name $
^30 50 120 200 number 2 selected 0 name logo$
^30 50 120 200 number 3 selected 1 name logo$' -- slices_of_page "$work/pasted.json"
# The context menu's "Export Slices..." writes each selected slice's image
# and the HTML page of their table into the chosen folder.
mkdir -p "$work/site"
cat > "$work/export.json" <<JSON
[{"tool": "IMSS"}, {"press": [5, 5]}, {"move": [100, 100]}, {"release": [205, 125]},
 {"context": [150, 100, "Export Slices..."]}, {"dialog": [16407, 1]}, {"dialog": [24577]},
 {"file": "$work/site/index.htm"}]
JSON
check play-export 0 '^$' -- run play "$work/copy.json" "$work/export.json" "$work/exported.json"
check export-html-valid 0 '^$' -- /usr/bin/xmllint --html --noout "$work/site/index.htm"
if [ -x /usr/bin/tidy ]; then
  # tidy's one remark is the table's missing summary: warnings only (status 1), no errors.
  check export-html-tidy 1 'lacks "summary"' -- /usr/bin/tidy -q -e "$work/site/index.htm"
fi
if [ -x /usr/bin/identify ]; then
  check export-images-identify 0 '^GIF 100x50$
^GIF 150x90$' -- /usr/bin/identify -format '%m %wx%h\n' "$work/site/img_11.gif" "$work/site/logo.gif"
fi
pil_sizes() {
  /usr/bin/python3 -c '
import sys
from PIL import Image
for path in sys.argv[1:]:
    image = Image.open(path)
    print(image.format, "%dx%d" % image.size)' "$@"
}
check export-images-pillow 0 '^GIF 100x50$
^GIF 150x90$' -- pil_sizes "$work/site/img_11.gif" "$work/site/logo.gif"
check export-html-names-images 0 'src="img_11.gif".*width="100" height="50"
src="logo.gif".*width="150" height="90"' -- cat "$work/site/index.htm"
# Over artwork, each exported slice image holds the page's pixels under the
# slice: Pillow paints the document's two rectangles (red, then blue above it)
# and compares every pixel of both images.
/usr/bin/python3 "$writer" doc "$work/art.json" --art
mkdir -p "$work/art-site"
sed "s|$work/site/|$work/art-site/|" "$work/export.json" > "$work/art-export.json"
check play-export-art 0 '^$' -- run play "$work/art.json" "$work/art-export.json" "$work/art-out.json"
slice_pixels() {
  /usr/bin/python3 -c '
import sys
import numpy as np
from PIL import Image, ImageDraw
page = Image.new("RGB", (612, 792), "white")
draw = ImageDraw.Draw(page)
# [top, left, bottom, right] in points, one pixel a point; the right and bottom edges are outside.
for colour, (t, l, b, r) in (("red", (20, 20, 80, 90)), ("blue", (40, 60, 150, 180))):
    draw.rectangle((l, t, r - 1, b - 1), fill=colour)
expected = np.asarray(page).astype(int)
for name, (t, l, b, r) in (("img_11.gif", (10, 10, 60, 110)), ("logo.gif", (30, 50, 120, 200))):
    got = np.asarray(Image.open(sys.argv[1] + "/" + name).convert("RGB")).astype(int)
    want = expected[t:b, l:r]
    off = int((np.abs(got - want).max(axis=2) > 16).sum()) if got.shape == want.shape else -1
    print(name, "%dx%d" % (got.shape[1], got.shape[0]), "pixels off", off)' "$1"
}
check export-art-pixels 0 '^img_11.gif 100x50 pixels off 0$
^logo.gif 150x90 pixels off 0$' -- slice_pixels "$work/art-site"
# "Divide Slice..." with 3 across and 2 down cuts the slice named logo (150 x
# 90 points) into six pieces named logo_#, the last column taking the rest.
cat > "$work/divide.json" <<'JSON'
[{"tool": "IMSS"}, {"context": [150, 100, "Divide Slice..."]}, {"dialog": [2079, "3"]}, {"dialog": [2080, "2"]},
 {"dialog": [24577]}]
JSON
check play-divide 0 '^$' -- run play "$work/copy.json" "$work/divide.json" "$work/divided.json"
check divided-pieces 0 '^10 10 60 110 number 1 selected 0 name $
^30 50 75 100 number 2 selected 0 name logo_#$
^30 100 75 150 number 3 selected 0 name logo_#$
^30 150 75 200 number 4 selected 0 name logo_#$
^75 50 120 100 number 5 selected 0 name logo_#$
^75 100 120 150 number 6 selected 0 name logo_#$
^75 150 120 200 number 7 selected 0 name logo_#$' -- slices_of_page "$work/divided.json"
# A slice's own optimized JPEG options reach its exported file: the quality
# ImageMagick reads from the quality-90 slice is at least 90 and above that
# of the same slice at quality 50.
jpeg_quality_of() {
  /usr/bin/python3 "$writer" doc "$work/q$1.json" --jpeg-quality "$1"
  mkdir -p "$work/q$1"
  printf '[{"tool": "IMSS"}, {"context": [150, 100, "Export Slice..."]}, {"dialog": [24577]}, {"file": "%s"}]' \
    "$work/q$1" > "$work/q$1-export.json"
  run play "$work/q$1.json" "$work/q$1-export.json" "$work/q$1-out.json" > /dev/null &&
    /usr/bin/identify -format '%Q' "$work/q$1/logo.jpg"
}
if [ -x /usr/bin/identify ]; then
  q90=$(jpeg_quality_of 90)
  q50=$(jpeg_quality_of 50)
  check slice-jpeg-quality 0 '^ok$' -- bash -c "[ '${q90:-0}' -ge 90 ] && [ '${q90:-0}' -gt '${q50:-0}' ] && echo ok"
fi
finish
