#!/usr/bin/env bash
# Version 3 documents with arrowheads: the line's triangle at its start, the
# arc's dot (stored at its end, on an arc that runs the other way) at its
# start and the polyline's notched heads from the file's table at both ends
# open as the strokes' arrowheads, render where they belong and come back
# the same from a save; a polyline
# naming an arrowhead past the table opens without one and with one warning.
# usage: legacydoc_arrowheads_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_all_modules

# ends FILE: the arrowhead ends of each line, arc and polyline, as Python reads the document.
ends() {
  /usr/bin/python3 - "$1" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for layer in doc["pages"][0]["layers"][:2]:
    for o in layer["objects"]:
        if o["kind"] in (3, 7, 10):
            heads = doc["strokes"][o["stroke"]].get("arrowheads", {})
            print(o["kind"], " ".join(sorted(heads)) or "-")
PY
}
# pixel X Y: the rendered page's grey there (0 black, 255 white), as ImageMagick reads it.
pixel() { convert "$work/page.png" -colorspace gray -format "%[fx:int(255*p{$1,$2})]" info:; }

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$make_v3" "$work/arrows.LMS" --arrows $option
  check "$order-opens" 0 '^$' -- run convert "$work/arrows.LMS" "$work/doc.json"
  check "$order-ends" 0 $'^3 start$\n^7 start$\n^10 end start$' -- ends "$work/doc.json"
  # Saved and opened again, each end keeps its arrowhead's picture.
  check "$order-saves" 0 '^$' -- run convert "$work/doc.json" "$work/new.LMS"
  check "$order-opens-again" 0 '^$' -- run convert "$work/new.LMS" "$work/again.json"
  check "$order-arrowheads-kept" 0 '' -- /usr/bin/python3 - "$work/doc.json" "$work/again.json" <<'PY'
import json, sys
def heads(path):
    doc = json.load(open(path))
    return [doc["strokes"][o["stroke"]].get("arrowheads") for layer in doc["pages"][0]["layers"][:2]
            for o in layer["objects"] if o["kind"] in (3, 7, 10)]
first, again = heads(sys.argv[1]), heads(sys.argv[2])
assert all(first) and first == again, (first, again)
PY
done

# In the Windows file's render: beside the line near its start (10, 300)
# the triangle, left of the arc's start (70, 300) the dot; an arrowhead
# missing leaves both white.
/usr/bin/python3 "$make_v3" "$work/arrows.LMS" --arrows
run convert "$work/arrows.LMS" "$work/doc.json"
check render 0 '' -- run render "$work/doc.json" "$work/page.png"
check triangle-at-line-start 0 '^([0-9]|[1-9][0-9])$' -- pixel 23 307
check dot-at-arc-start 0 '^([0-9]|[1-9][0-9])$' -- pixel 64 306
# The same page without arrowheads is white there.
/usr/bin/python3 "$make_v3" "$work/plain.LMS"
run convert "$work/plain.LMS" "$work/plain.json"
run render "$work/plain.json" "$work/page.png"
check no-triangle-without-arrowheads 0 '^2[0-9][0-9]$' -- pixel 23 307
check no-dot-without-arrowheads 0 '^2[0-9][0-9]$' -- pixel 64 306

/usr/bin/python3 "$make_v3" "$work/bad.LMS" --arrows --bad arrownumber
check number-past-table-warns 0 '^lumaro: .*: One or more objects could not be loaded because of unrecognizable data.$' -- run convert "$work/bad.LMS" "$work/bad.json"
check number-past-table-no-heads 0 $'^3 start$\n^7 start$\n^10 -$' -- ends "$work/bad.json"
finish
