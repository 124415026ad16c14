#!/usr/bin/env bash
# Version 3 documents with text: two runs of their own fonts, sizes, faces
# and colours, a text turned by the file's 90 degrees and one in the older
# layout open as host texts, render in their colours and come back from a
# save (the turned one unturned), the first with its tab stops; a text
# block whose character count or tab list runs past it opens with one
# warning and the other texts. A text the file broke into more lines than
# the host would is spaced out until the host breaks it there too, and its
# lines are spaced to the file's line heights.
# usage: legacydoc_text_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_all_modules

# texts FILE: each text of layer "Words": its characters, then per run its
# first character, font, size, bold or not and colour; its bounds.
cat >"$work/texts.py" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
layer = [l for l in doc["pages"][0]["layers"] if l["name"] == "Words"][0]
for o in layer["objects"]:
    c = o["content"]
    runs = []
    for run in c["runs"]:
        s = c["styles"][run["style"]]
        ink = s.get("ink", {}).get("components", [])[:3]
        runs.append("%d %s %g %s %s" % (run["first"], s["font"], s["size"], "bold" if s["style"] & 1 else "plain",
                                        ",".join(map(str, ink))))
    print(repr(c["chars"]), "|", "; ".join(runs), "|", o["bounds"])
PY
# wanted TURNED_BOUNDS: the lines texts.py prints for the fixture.
wanted() {
  printf '%s\n' "^'Hello world' \| 0 DejaVu Sans 24 plain 65535,0,0; 6 DejaVu Serif 18 bold 0,0,0 \| \[630.0, 20.0, 660.0, 300.0\]$" \
    "^'Turned' \| 0 DejaVu Sans 12 plain 0,0,0 \| \[$1\]$" \
    "^'Old style' \| 0 DejaVu Sans 14 plain 0,0,0 \| \[670.0, 20.0, 690.0, 200.0\]$"
}

# The tab stops of each text's first paragraph ([] for none).
tabs_of='[.pages[0].layers[] | select(.name == "Words") | .objects[].content
  | (.rulers[.formats[.paragraphs[0].format].ruler // -1].tabs // [])
  | map([.position, .kind, (.leader // 0)])]'
tabs='^\[\[\[72,0,0\],\[144\.5,2,46\]\],\[\],\[\]\]$'

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$make_v3" "$work/text.LMS" --text $option
  check "$order-opens" 0 '^$' -- run convert "$work/text.LMS" "$work/doc.json"
  check "$order-texts" 0 "$(wanted '600.0, 350.0, 680.0, 370.0')" -- /usr/bin/python3 "$work/texts.py" "$work/doc.json"
  check "$order-tabs" 0 "$tabs" -- jq -c "$tabs_of" "$work/doc.json"
  # Saved and opened again: the same characters, runs and styles; the turned
  # text comes back turned where it was.
  check "$order-saves" 0 '^$' -- run convert "$work/doc.json" "$work/new.LMS"
  check "$order-opens-again" 0 '^$' -- run convert "$work/new.LMS" "$work/again.json"
  check "$order-texts-kept" 0 "$(wanted '600.0, 350.0, 680.0, 370.0')" -- /usr/bin/python3 "$work/texts.py" "$work/again.json"
  check "$order-tabs-kept" 0 "$tabs" -- jq -c "$tabs_of" "$work/again.json"
done

# The render, read with Pillow: red in "Hello", dark in "world", and the
# turned text standing upright in its bounds.
check render 0 '' -- run render "$work/doc.json" "$work/page.png"
check text-colours 0 '^ok$' -- /usr/bin/python3 - "$work/page.png" <<'PY'
import sys
from PIL import Image
page = Image.open(sys.argv[1]).convert("RGB")
def count(box, wanted):
    region = page.crop(box)
    return sum(1 for p in region.getdata() if wanted(p))
red = count((20, 630, 85, 662), lambda p: p[0] > 200 and p[1] < 80 and p[2] < 80)
dark = count((90, 630, 160, 662), lambda p: max(p) < 80)
turned_tall = count((350, 600, 370, 680), lambda p: max(p) < 100)
turned_wide = count((320, 630, 400, 650), lambda p: max(p) < 100)
assert red > 80 and dark > 80, (red, dark)
assert turned_tall > 40 and turned_wide < turned_tall, (turned_tall, turned_wide)
print("ok")
PY

/usr/bin/python3 "$make_v3" "$work/bad.LMS" --text --bad textcount
check count-past-block-warns 0 '^lumaro: .*: One or more objects could not be loaded because of unrecognizable data.$' -- run convert "$work/bad.LMS" "$work/bad.json"
check count-past-block-keeps-the-others 0 '^\["Turned","Old style"\]$' -- jq -c '[.pages[0].layers[] | select(.name == "Words") | .objects[].content.chars]' "$work/bad.json"

/usr/bin/python3 "$make_v3" "$work/wrapped.LMS" --text --wrapped
check wrapped-opens 0 '^$' -- run convert "$work/wrapped.LMS" "$work/wrapped.json"
# Widened by whole steps of 12/256 point, fewer than 60 of them.
check wrapped-tracking 0 '^widened$' -- jq -r '.pages[0].layers[] | select(.name == "Words") | .objects[3].content.styles[0].kerning
  | if . > 0 and . < 60 * 12 / 256 and (. * 256 / 12 | floor) == . * 256 / 12 then "widened" else . end' "$work/wrapped.json"
# Saved and opened again, it keeps its spacing: the file now holds the
# host's own line breaks.
check wrapped-saves 0 '^$' -- run convert "$work/wrapped.json" "$work/wrapped.LMS"
check wrapped-opens-again 0 '^$' -- run convert "$work/wrapped.LMS" "$work/wrapped-again.json"
check wrapped-tracking-kept 0 '^true$' -- jq -s '[.[] | .pages[0].layers[] | select(.name == "Words") | .objects[3].content.styles[0].kerning]
  | .[0] == .[1]' "$work/wrapped.json" "$work/wrapped-again.json"
check wrapped-render 0 '' -- run render "$work/wrapped-again.json" "$work/wrapped.png"
check wrapped-three-lines 0 '^3$' -- /usr/bin/python3 - "$work/wrapped.png" <<'PY'
import sys
from PIL import Image
page = Image.open(sys.argv[1]).convert("RGB")
# Dark, not the page grid's blue dots; a band of text lines may have gaps of
# up to three rows (the dot of an i).
rows = [y for y in range(695, 765) if any(max(page.getpixel((x, y))) < 100 for x in range(15, 130))]
print(sum(1 for i, y in enumerate(rows) if i == 0 or y - rows[i - 1] > 4))
PY

# The file's lines are 20 points apart: the host's lines are spaced out to
# its height, and still are once saved and opened again.
check wrapped-line-pitch 0 '^20 20$' -- /usr/bin/python3 - "$work/wrapped.png" <<'PY'
import sys
from PIL import Image
page = Image.open(sys.argv[1]).convert("RGB")
rows = [y for y in range(695, 775) if any(max(page.getpixel((x, y))) < 100 for x in range(15, 130))]
# The lines' last rows (their baselines: none of them has descenders).
ends = [y for i, y in enumerate(rows) if i == len(rows) - 1 or rows[i + 1] - y > 4]
print(' '.join(str(b - a) for a, b in zip(ends, ends[1:])))
PY
check wrapped-line-spacing-kept 0 '^true$' -- jq -s '[.[] | .pages[0].layers[] | select(.name == "Words") | .objects[3].content.lineSpacing]
  | .[0] == .[1] and (.[0] | length) == 3' "$work/wrapped.json" "$work/wrapped-again.json"

/usr/bin/python3 "$make_v3" "$work/bad.LMS" --text --bad tabsize
check tabs-past-block-warn 0 '^lumaro: .*: One or more objects could not be loaded because of unrecognizable data.$' -- run convert "$work/bad.LMS" "$work/bad.json"
check tabs-past-block-keep-the-others 0 '^\["Turned","Old style"\]$' -- jq -c '[.pages[0].layers[] | select(.name == "Words") | .objects[].content.chars]' "$work/bad.json"
finish
