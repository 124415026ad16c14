#!/usr/bin/env bash
# Version 3 documents with gradient and hatch fills: opened, the gradient
# rectangle renders red on its left and blue on its right, the hatch ink
# holds the three stored hatches and the hatch rectangle shows their lines
# (blue across, green down, red at 45 degrees); saved and opened again, both inks come back
# (the gradient byte for byte, the hatches within 0.01 degree), the gradient
# with the colour table its module builds; a hatch chain
# that loops and a gradient record cut short open with one warning and the
# other objects kept.
# usage: legacydoc_fills_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
warning='One or more objects could not be loaded because of unrecognizable data.'
use_all_modules

# The fill inks of a host document file, as Python reads them.
cat >"$work/inks.py" <<'PY'
import base64, json, struct, sys

def inks(path):
    doc = json.load(open(path))
    return {i["type"]: base64.b64decode(i["data"]) for i in doc["inks"] if i["type"] in ("ObFl", "htch")}

def hatches(data):
    head = struct.unpack_from("<I", data, 0)[0] + 8 if struct.unpack_from("<I", data, 0)[0] else 8
    count = struct.unpack_from("<I", data, 4)[0]
    out = []
    for k in range(count):
        e = head + 104 * k
        width, angle, spacing, offset = (v / 65536 for v in struct.unpack_from("<4i", data, e))
        rgb = struct.unpack_from("<3H", data, e + 80 + 12)
        out.append((width, angle, spacing, offset, rgb))
    return out

def rgb_of(data, at):
    return struct.unpack_from("<3H", data, at + 12)

what, first = sys.argv[1], inks(sys.argv[2])
if what == "read":
    g = first["ObFl"]
    version, revision, kind = struct.unpack_from("<3i", g, 0)
    points = [v / 65536 for v in struct.unpack_from("<4i", g, 16)]
    stops = struct.unpack_from("<i", g, 32)[0]
    assert (version, kind, stops) == (223, 2, 2), (version, kind, stops)
    assert points == [0.5, 0.5, 0.5, 1.0], points
    assert rgb_of(g, 852) == (65535, 0, 0) and rgb_of(g, 912) == (0, 0, 65535), (rgb_of(g, 852), rgb_of(g, 912))
    # Brought to the gradient module's current layout as it opened: its
    # colour table built (flag 0x1000), red planes at 80, blue at 592.
    flags = struct.unpack_from("<I", g, 12)[0]
    table = (g[80], g[80 + 255], g[336], g[336 + 255], g[592], g[592 + 255])
    assert flags & 0x1000 and table == (255, 0, 0, 0, 0, 255), (hex(flags), table)
    h = hatches(first["htch"])
    want = [(1, 0, 6, 2, (0, 0, 65535)), (2, 45, 8 * 0.5 ** 0.5, -2 * 0.5 ** 0.5, (65535, 0, 0)),
            (1, 90, 5, 1, (0, 32768, 0))]
    assert len(h) == 3, h
    for got, w in zip(h, want):
        assert all(abs(a - b) < 0.001 for a, b in zip(got[:4], w[:4])) and got[4] == w[4], (got, w)
elif what == "same":
    again = inks(sys.argv[3])
    assert again["ObFl"] == first["ObFl"], "the gradient changed"
    a, b = hatches(first["htch"]), hatches(again["htch"])
    assert len(a) == len(b) == 3, (a, b)
    for x, y in zip(a, b):
        assert abs(x[1] - y[1]) < 0.01 and abs(x[2] - y[2]) < 0.001 and abs(x[3] - y[3]) < 0.001, (x, y)
        assert x[0] == y[0] and x[4] == y[4], (x, y)
PY

# pixel X Y: the rendered page's colour there, as ImageMagick reads it.
pixel() { convert "$work/page.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }

# hatches PNG: how the hatch rectangle's blue, green and red lines run (blue
# lines make rows of blue, green ones columns of green; red diagonals spread
# over every row alike) and whether white shows between them, by numpy.
hatches() {
  py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)[522:618, 262:458]
r, g, b = a[..., 0], a[..., 1], a[..., 2]
blue, red = (b > 180) & (r < 160) & (g < 160), (r > 180) & (g < 120) & (b < 120)
green, white = (g > 100) & (r < 150) & (b < 150), (r > 230) & (g > 230) & (b > 230)
out = ['horizontal' if blue.mean(axis=1).std() > 0.1 else 'blue?',
       'vertical' if green.mean(axis=0).std() > 0.1 and green.mean(axis=1).std() < 0.05 else 'green?',
       'diagonal' if red.mean() > 0.1 and red.mean(axis=1).std() < 0.05 else 'red?',
       'white' if 0.1 < white.mean() < 0.5 else 'white?']
print(' '.join(out))" "$1"
}

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  py "$make_v3" "$work/fills.LMS" --fills $option
  check "$order-opens" 0 '^$' -- run convert "$work/fills.LMS" "$work/doc.json"
  check "$order-inks" 0 '' -- py "$work/inks.py" read "$work/doc.json"
  check "$order-saves" 0 '^$' -- run convert "$work/doc.json" "$work/new.LMS"
  check "$order-opens-again" 0 '^$' -- run convert "$work/new.LMS" "$work/again.json"
  check "$order-inks-kept" 0 '' -- py "$work/inks.py" same "$work/doc.json" "$work/again.json"
  # The gradient rectangle (20..220 across, 520..620 down): red at its left, blue at its right.
  check "$order-render" 0 '' -- run render "$work/doc.json" "$work/page.png"
  check "$order-gradient-left" 0 '^2[0-9][0-9],0,([0-9]|[1-4][0-9])$' -- pixel 24 570
  check "$order-gradient-right" 0 '^([0-9]|[1-4][0-9]),0,2[0-9][0-9]$' -- pixel 216 570
  # The hatch rectangle (260..460 across, 520..620 down) shows its hatches
  # with white between them, also once saved and opened again.
  check "$order-render-again" 0 '' -- run render "$work/again.json" "$work/again.png"
  check "$order-hatches-drawn" 0 '^horizontal vertical diagonal white$' -- hatches "$work/page.png"
  check "$order-hatches-drawn-again" 0 '^horizontal vertical diagonal white$' -- hatches "$work/again.png"
done

# Damaged fills: one warning, the objects of the fills layer kept.
for bad in hatchloop gradientcut; do
  py "$make_v3" "$work/bad.LMS" --fills --bad $bad
  check "$bad-warns" 0 "^lumaro: .*: $warning\$" -- run convert "$work/bad.LMS" "$work/$bad.json"
  check "$bad-objects-kept" 0 '^2$' -- jq '.pages[0].layers[2].objects | length' "$work/$bad.json"
done
# ink_types FILE: the types of the fill inks the file's objects use, with their sizes.
ink_types() {
  py -c "import base64, json, sys
print(sorted((i['type'], len(base64.b64decode(i['data']))) for i in json.load(open(sys.argv[1]))['inks'] if i['type'] in ('ObFl', 'htch')))" "$1"
}
# The loop is walked once: three hatches; the cut gradient is left out. The
# gradient of two stops is held as its module holds it (848 + 60 x 2 bytes).
check hatchloop-walked-once 0 "^\[\('ObFl', 968\), \('htch', 320\)\]$" -- ink_types "$work/hatchloop.json"
check gradientcut-left-out 0 "^\[\('htch', 320\)\]$" -- ink_types "$work/gradientcut.json"
# A composite of the gradient and the hatch rectangle has no record of its
# own: it is saved as what the host draws, each member's outline with the
# fill that member is drawn with. Opened again, the gradient and the hatches
# are there, on the rectangles, and render as before.
py "$make_v3" "$work/fills.LMS" --fills
check composite-opens 0 '^$' -- run convert "$work/fills.LMS" "$work/plain.json"
py - "$work/plain.json" "$work/composite.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
layer = doc["pages"][0]["layers"][2]
members = layer["objects"]
frame = [min(m["frame"][0] for m in members), min(m["frame"][1] for m in members),
         max(m["frame"][2] for m in members), max(m["frame"][3] for m in members)]
layer["objects"] = [{"kind": 20, "frame": frame, "bounds": frame, "members": members}]
json.dump(doc, open(sys.argv[2], "w"))
PY
check composite-saves 0 'leaves out 1 compound path as loose polygons\.$' -- run convert "$work/composite.json" "$work/composite.LMS"
check composite-opens-again 0 '^$' -- run convert "$work/composite.LMS" "$work/composite-again.json"
check composite-fills-kept 0 "^\[\[4, 'ObFl'\], \[4, 'htch'\]\]$" -- py -c "import json, sys
doc = json.load(open(sys.argv[1]))
print([[o['kind'], doc['inks'][o['fill']]['type']] for o in doc['pages'][0]['layers'][2]['objects']])" "$work/composite-again.json"
check composite-inks-kept 0 '' -- py "$work/inks.py" same "$work/plain.json" "$work/composite-again.json"
check composite-render 0 '' -- run render "$work/composite-again.json" "$work/page.png"
check composite-gradient-left 0 '^2[0-9][0-9],0,([0-9]|[1-4][0-9])$' -- pixel 24 570
check composite-gradient-right 0 '^([0-9]|[1-4][0-9]),0,2[0-9][0-9]$' -- pixel 216 570
check composite-hatches-drawn 0 '^horizontal vertical diagonal white$' -- hatches "$work/page.png"
finish
