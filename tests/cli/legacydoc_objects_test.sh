#!/usr/bin/env bash
# Version 3 documents with clipped groups and parallel lines, and their
# previews. Clipped groups: opened and rendered, the diamond that clips shows
# the red rectangle above its middle and the blue one below it, and the
# corners its rectangles cover outside it stay white, also once saved and
# opened again. Parallel lines: the
# path and the line keep their bundles through the host's document file.
# Connectors: opened, the connector joins both rectangles and the page
# renders within 2 % of differing pixels of the page cairo paints; one that
# names an end the file does not keep fails the open on one line.
# Registration marks open as pictures of the mark, at their own size or
# stretched to the stored one.
# Imported illustrations open as EPSF objects showing their preview;
# embedded objects and metafiles as their shapes (and a metafile's words as
# text objects, their pens' dashes kept, their bitmaps as paint objects) in
# their frames; curve texts as the curve-text module's objects.
# Previews: the stored picture drawn into 100 x 100 equals Pillow's resize of
# the same bitmap to 100 x 50 placed 25 rows down; files without one answer
# "no preview".
# usage: legacydoc_objects_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_all_modules

# pixels PNG X,Y...: the colours there, as Pillow reads them, one "r,g,b" a point.
pixels() {
  py -c "import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
for p in sys.argv[2:]:
    x, y = map(int, p.split(','))
    print('%d,%d,%d' % im.getpixel((x, y)))" "$@"
}

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  py "$make_v3" "$work/clip.LMS" --clip $option
  check "$order-clip-opens" 0 '^$' -- run convert "$work/clip.LMS" "$work/clip.json"
  check "$order-clip-renders" 0 '' -- run render "$work/clip.json" "$work/clip.png"
  # The diamond runs 340..480 across and 270..390 down, its middle at (410, 330).
  cuts=$'^255,0,0$\n^0,0,255$\n^255,255,255$\n^255,255,255$\n^255,255,255$\n^255,255,255$'
  check "$order-clip-cuts" 0 "$cuts" -- pixels "$work/clip.png" 410,300 410,360 345,275 475,275 345,385 475,385
  # Saved and opened again, the group still clips.
  check "$order-clip-saves" 0 '^$' -- run convert "$work/clip.json" "$work/clip-new.LMS"
  check "$order-clip-opens-again" 0 '^$' -- run convert "$work/clip-new.LMS" "$work/clip-again.json"
  check "$order-clip-renders-again" 0 '' -- run render "$work/clip-again.json" "$work/clip-again.png"
  check "$order-clip-cuts-again" 0 "$cuts" -- pixels "$work/clip-again.png" 410,300 410,360 345,275 475,275 345,385 475,385
done

# The parallel-line objects in the document file: a polygon of five points
# and a line, each with its 'plin' bundle (three lines, then one).
cat >"$work/parallel.py" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
layer = next(l for l in doc["pages"][0]["layers"] if l["name"] == "Parallel")
for o in layer["objects"]:
    s = doc["strokes"][o["stroke"]]
    data = base64.b64decode(s["data"])
    print(o["kind"], len(o.get("points", [])), s["type"], struct.unpack_from("<I", data, 8)[0] >> 16)
PY
for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  py "$make_v3" "$work/parallel.LMS" --parallel $option
  check "$order-parallel-opens" 0 '^$' -- run convert "$work/parallel.LMS" "$work/parallel.json"
  check "$order-parallel-bundles" 0 $'^9 5 plin 3$\n^3 2 plin 1$' -- py "$work/parallel.py" "$work/parallel.json"
done

# Imported illustrations: the EPSF module's object, its bitmap preview drawn
# in the record's frame (500..520 across, 170..190 down): red, green, blue
# and white over black.
py "$make_v3" "$work/plugins.LMS" --illustration
check "illustration-opens" 0 '^$' -- run convert "$work/plugins.LMS" "$work/plugins.json"
check "illustration-is-epsf" 0 '^52 EGIN$' -- jq -r \
  '.pages[0].layers[] | select(.name == "Plugins") | .objects[] | "\(.kind) \(.owner)"' "$work/plugins.json"
check "illustration-renders" 0 '' -- run render "$work/plugins.json" "$work/plugins.png"
check "illustration-preview" 0 $'^255,0,0$\n^0,255,0$\n^0,0,255$\n^0,0,0$\n^255,255,255$' -- \
  pixels "$work/plugins.png" 502,175 507,175 512,175 510,185 510,195

# Registration marks: pictures of a black disc with a cross through it,
# white on the disc and black beyond it. The one stored 17 x 17 keeps the
# picture's own 24 x 16 at its corner (520, 40); the one stored 40 x 40 at
# (520, 80) is stretched to it.
for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  py "$make_v3" "$work/marks.LMS" --marks $option
  check "$order-marks-open" 0 '^$' -- run convert "$work/marks.LMS" "$work/marks.json"
  check "$order-marks-frames" 0 '^55 40,520,56,544 55 80,520,120,560$' -- jq -r \
    '[.pages[0].layers[] | select(.name == "Marks") | .objects[] | "\(.kind) \(.frame | map(tostring) | join(","))"] | join(" ")' \
    "$work/marks.json"
  check "$order-marks-render" 0 '' -- run render "$work/marks.json" "$work/marks.png"
  check "$order-marks-drawn" 0 $'^0,0,0$\n^255,255,255$\n^255,255,255$\n^0,0,0$\n^255,255,255$\n^0,0,0$\n^255,255,255$' -- \
    pixels "$work/marks.png" 529,45 529,48 520,40 535,93 535,101 524,101 521,81
done

# Foreign drawings: the flattened green square fills 20..80 across and
# 710..770 down; the first metafile's red rectangle and blue ellipse share
# 120..220, the ellipse leaving its corners white; the green triangle of the
# second points up from 260..320. A Macintosh file keeps only the square.
py "$make_v3" "$work/foreign.LMS" --foreign
check "foreign-opens" 0 '^$' -- run convert "$work/foreign.LMS" "$work/foreign.json"
check "foreign-renders" 0 '' -- run render "$work/foreign.json" "$work/foreign.png"
check "foreign-drawn" 0 $'^0,255,0$\n^255,0,0$\n^0,0,255$\n^255,255,255$\n^0,160,0$\n^0,160,0$\n^255,255,255$' -- \
  pixels "$work/foreign.png" 50,740 170,720 170,760 125,765 290,720 290,765 265,715
py "$make_v3" "$work/foreign-mac.LMS" --foreign --mac
check "foreign-mac-opens" 0 'unrecognizable data' -- run convert "$work/foreign-mac.LMS" "$work/foreign-mac.json"
check "foreign-mac-square-only" 0 '^4$' -- jq -r \
  '[.pages[0].layers[] | select(.name == "Foreign") | .objects[] | .kind] | join(" ")' "$work/foreign-mac.json"

# A metafile with a word: a group of its blue rectangle and a text object of
# that word, drawn dark below the rectangle (656..700 down, 310..392 across).
py "$make_v3" "$work/metatext.LMS" --metatext
check "metatext-opens" 0 '^$' -- run convert "$work/metatext.LMS" "$work/metatext.json"
check "metatext-objects" 0 '^99: 9 2 Label$' -- jq -r '.pages[0].layers[] | select(.name == "Metafile words") |
  .objects[0] | "\(.kind): \([.members[] | .kind] | map(tostring) | join(" ")) \(.members[1].content.chars)"' \
  "$work/metatext.json"
check "metatext-renders" 0 '' -- run render "$work/metatext.json" "$work/metatext.png"
check "metatext-drawn" 0 '^blue dark$' -- py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
top, word = a[605:625, 310:390], a[656:700, 305:400]
print('blue' if ((top[..., 2] > 200) & (top[..., 0] < 60)).mean() > 0.9 else 'no blue',
      'dark' if (word.max(axis=2) < 100).sum() > 100 else 'no word')" "$work/metatext.png"

# A metafile's pen styles: its dashed line keeps its dash ([3, 1] pen widths)
# and its solid one none; the dashed line is drawn in pieces along its row
# (fitted to the top of the frame, v 600), the solid one whole (v 700).
py "$make_v3" "$work/metadash.LMS" --metadash
check "metadash-opens" 0 '^$' -- run convert "$work/metadash.LMS" "$work/metadash.json"
check "metadash-dashes" 0 '^\[3,1\] none$' -- jq -r '. as $d | .pages[0].layers[] |
  select(.name == "Metafile pens") | .objects[0].members | map($d.strokes[.stroke].dash) |
  "\($d.dashes[.[0] - 1].lengths | tojson) \(if .[1] == 0 then "none" else .[1] end)"' "$work/metadash.json"
check "metadash-renders" 0 '' -- run render "$work/metadash.json" "$work/metadash.png"
check "metadash-drawn" 0 '^dashed solid$' -- py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
def runs(v):
    dark = (a[v - 3:v + 3, 295:405].max(axis=2) < 100).any(axis=0).astype(int)
    return int((numpy.diff(dark) == 1).sum())
print('dashed' if runs(600) >= 8 else 'not dashed', 'solid' if runs(700) == 1 else 'not solid')" "$work/metadash.png"

# quarters PNG: the colours of the four quarters of the metafile's frame
# (600..700 down, 300..400 across), top row first.
quarters() {
  py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
names = {(255, 0, 0): 'red', (0, 255, 0): 'green', (0, 0, 255): 'blue', (255, 255, 255): 'white'}
def colour(v, h):
    mean = a[v - 15:v + 15, h - 15:h + 15].reshape(-1, 3).mean(axis=0)
    near = [name for rgb, name in names.items() if numpy.abs(mean - rgb).max() < 40]
    return near[0] if near else 'mixed'
print(colour(625, 325), colour(625, 375), colour(675, 325), colour(675, 375))" "$1"
}

# A metafile's bitmap: a paint object over the whole frame (600..700 down,
# 300..400 across), its four pixels stretched over its quarters.
py "$make_v3" "$work/metaimage.LMS" --metaimage
check "metaimage-opens" 0 '^$' -- run convert "$work/metaimage.LMS" "$work/metaimage.json"
check "metaimage-paint" 0 '^55$' -- jq -r '.pages[0].layers[] | select(.name == "Metafile images") |
  .objects[0] | .kind' "$work/metaimage.json"
check "metaimage-renders" 0 '' -- run render "$work/metaimage.json" "$work/metaimage.png"
check "metaimage-drawn" 0 '^red green blue white$' -- quarters "$work/metaimage.png"

# Drawn mirrored, the image opens mirrored: the paint object keeps the
# metafile's mirroring, not the box round it.
py "$make_v3" "$work/metamirror.LMS" --metamirror
check "metamirror-opens" 0 '^$' -- run convert "$work/metamirror.LMS" "$work/metamirror.json"
check "metamirror-renders" 0 '' -- run render "$work/metamirror.json" "$work/metamirror.png"
check "metamirror-drawn" 0 '^green red white blue$' -- quarters "$work/metamirror.png"

# A bitmap of greys only opens as a grey paint object: one channel holding
# the fixture's four levels (json, zlib), drawn in those greys (numpy).
py "$make_v3" "$work/metagrey.LMS" --metagrey
check "metagrey-opens" 0 '^$' -- run convert "$work/metagrey.LMS" "$work/metagrey.json"
check "metagrey-paint" 0 '^grey 1 \[0, 85, 170, 255\]$' -- py -c "import base64, json, sys, zlib
doc = json.load(open(sys.argv[1]))
layer = [l for l in doc['pages'][0]['layers'] if l['name'] == 'Metafile images'][0]
image = layer['objects'][0]['content']['image']
channels = image['channels']
print({1: 'grey', 3: 'rgb'}.get(image['mode'], image['mode']), len(channels),
      list(zlib.decompress(base64.b64decode(channels[0]['pixels']))))" "$work/metagrey.json"
check "metagrey-renders" 0 '' -- run render "$work/metagrey.json" "$work/metagrey.png"
check "metagrey-drawn" 0 '^0 85 170 255$' -- py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
levels = [a[y, x] for y, x in ((625, 325), (625, 375), (675, 325), (675, 375))]
print(*(int(p[0]) if p.max() - p.min() <= 1 else 'colour' for p in levels))" "$work/metagrey.png"

# Metafile brushes: the cross-hatched rectangle and the pattern-brush one
# open filled with 8 x 8 pattern inks of their bits and colours over white
# (json and struct), and render as lines every 8 points across and down, and
# as a checkerboard of 4-point squares (numpy).
py "$make_v3" "$work/metabrush.LMS" --metabrush
check "metabrush-opens" 0 '^$' -- run convert "$work/metabrush.LMS" "$work/metabrush.json"
check "metabrush-patterns" 0 '^080808ff08080808 0,0,65535 65535,65535,65535
f0f0f0f00f0f0f0f 65535,0,0 65535,65535,65535$' -- py -c "import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
layer = [l for l in doc['pages'][0]['layers'] if l['name'] == 'Metafile brushes'][0]
for o in layer['objects'][0]['members']:
    ink = doc['inks'][o['fill']]
    data = base64.b64decode(ink['data'])
    assert ink['type'] == 'PATS', ink['type']
    print(data[:8].hex(), ','.join(map(str, struct.unpack_from('<3H', data, 8))), ','.join(map(str, struct.unpack_from('<3H', data, 14))))" "$work/metabrush.json"
check "metabrush-renders" 0 '' -- run render "$work/metabrush.json" "$work/metabrush.png"
check "metabrush-drawn" 0 '^hatched checkered$' -- py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
left, right = a[602:698, 302:348], a[602:698, 352:398]
blue = (left[..., 2] > 180) & (left[..., 0] < 100)
red = (right[..., 0] > 180) & (right[..., 1] < 100)
rows, cols = blue.mean(axis=1), blue.mean(axis=0)
# Whole lines of blue every 8 rows and every 8 columns, white between.
hatched = (rows > 0.9).sum() in (11, 12, 13) and (cols > 0.9).sum() in (5, 6) and 0.15 < blue.mean() < 0.3
# Squares of 4: a pixel and the one 4 to the right differ, the one 8 away is the same.
checkered = abs(red.mean() - 0.5) < 0.05 and (red[:, :-4] != red[:, 4:]).mean() > 0.95 and (red[:, :-8] == red[:, 8:]).mean() > 0.95
print('hatched' if hatched else 'hatch?', 'checkered' if checkered else 'pattern?')" "$work/metabrush.png"

# Device-dependent and transparent brushes: over a red rectangle, the cross
# hatch drawn on a transparent background keeps its bits and colours with
# its gaps left unpainted (the ink's last word 1), and the one-bit device
# bitmap's 0 bits take the text colour green, its 1 bits the background
# colour white (json and struct); rendered, the hatch's gaps show the red
# and the bitmap's squares of 4 are green and white (numpy).
py "$make_v3" "$work/metadevice.LMS" --metadevice
check "metadevice-opens" 0 '^$' -- run convert "$work/metadevice.LMS" "$work/metadevice.json"
check "metadevice-patterns" 0 '^solid$
^080808ff08080808 0,0,65535 65535,65535,65535 1$
^0f0f0f0ff0f0f0f0 0,65535,0 65535,65535,65535 0$' -- py -c "import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
layer = [l for l in doc['pages'][0]['layers'] if l['name'] == 'Metafile brushes'][0]
for o in layer['objects'][0]['members']:
    ink = doc['inks'][o['fill']]
    if ink['type'] != 'PATS':
        print(ink['type'])
        continue
    data = base64.b64decode(ink['data'])
    print(data[:8].hex(), *(','.join(map(str, struct.unpack_from('<3H', data, at))) for at in (8, 14)), struct.unpack_from('<H', data, 30)[0])" "$work/metadevice.json"
check "metadevice-renders" 0 '' -- run render "$work/metadevice.json" "$work/metadevice.png"
check "metadevice-drawn" 0 '^hatched over red, green squares$' -- py -c "import sys, numpy
from PIL import Image
a = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
left, right = a[602:698, 302:348], a[602:698, 352:398]
blue = (left[..., 2] > 180) & (left[..., 0] < 100) & (left[..., 1] < 100)
red = (left[..., 0] > 180) & (left[..., 1] < 100) & (left[..., 2] < 100)
green = (right[..., 1] > 180) & (right[..., 0] < 100)
white = right.min(axis=2) > 200
# The hatch's lines blue, everything between them the red beneath.
over = abs(blue.mean() - 15 / 64) < 0.05 and (blue | red).mean() > 0.99
squares = abs(green.mean() - 0.5) < 0.05 and (green | white).mean() > 0.99 and (green[:, :-4] != green[:, 4:]).mean() > 0.95
print('hatched over red' if over else 'gaps? %.3f %.3f' % (blue.mean(), (blue | red).mean()), end=', ')
print('green squares' if squares else 'squares? %.3f' % green.mean())" "$work/metadevice.png"

# Curve texts: three objects of the curve-text module, each drawing its blue
# "Along" in its own frame (each 100 points down, 20..300 across): blue
# pixels there that the same page without them does not have.
py "$make_v3" "$work/curve.LMS" --curvetext
py "$make_v3" "$work/plain.LMS"
check "curve-text-opens" 0 '^$' -- run convert "$work/curve.LMS" "$work/curve.json"
check "curve-text-objects" 0 '^52 LmTe,52 LmTe,52 LmTe$' -- jq -r \
  '[.pages[0].layers[] | select(.name == "Curved") | .objects[] | "\(.kind) \(.owner)"] | join(",")' "$work/curve.json"
check "curve-text-renders" 0 '' -- run render "$work/curve.json" "$work/curve.png"
check "plain-opens" 0 '^$' -- run convert "$work/plain.LMS" "$work/plain.json"
check "plain-renders" 0 '' -- run render "$work/plain.json" "$work/plain.png"
check "curve-text-drawn" 0 '^blue blue blue$' -- py -c "import sys, numpy
from PIL import Image
a, b = (numpy.asarray(Image.open(p).convert('RGB'), dtype=int) for p in sys.argv[1:3])
out = []
for top in (20, 150, 280):
    box, before = a[top:top + 100, 20:300], b[top:top + 100, 20:300]
    blue = (box[..., 2] > 150) & (box[..., 0] < 100) & (box[..., 1] < 100) & (numpy.abs(box - before).max(axis=2) > 64)
    out.append('blue' if blue.sum() > 50 else 'none')
print(' '.join(out))" "$work/curve.png" "$work/plain.png"

# share_differing A.png B.png TOP: the share of pixels from row TOP down whose
# colours differ by more than a quarter.
share_differing() {
  py -c "import sys, numpy
from PIL import Image
a, b = (numpy.asarray(Image.open(p).convert('RGB'), dtype=int)[int(sys.argv[3]):] for p in sys.argv[1:3])
print('%.4f' % ((numpy.abs(a - b).max(axis=2) > 64).mean()))" "$1" "$2" "$3"
}
py "$make_v3" --draw "$work/links-drawn.png" --links
for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  py "$make_v3" "$work/links.LMS" --links $option
  check "$order-links-open" 0 '^$' -- run convert "$work/links.LMS" "$work/links.json"
  check "$order-links-joined" 0 '^52 OLnk 56$' -- jq -r \
    '.pages[0].layers[] | select(.name == "Linked") | .objects[2] | "\(.kind) \(.owner) \(.pluginSize)"' \
    "$work/links.json"
  check "$order-links-render" 0 '' -- run render "$work/links.json" "$work/links.png"
  # The linked rectangles and their connector lie below row 700.
  check "$order-links-as-drawn" 0 '^0\.0(0|1)[0-9]*$' -- share_differing "$work/links.png" "$work/links-drawn.png" 700
  # The connector itself, between the rectangles: dark along its row, white just off it.
  check "$order-links-line" 0 $'^0,0,0$\n^255,255,255$' -- pixels "$work/links.png" 140,740 140,746
done
# A connector that says it has arrowheads names them by its code's own
# characters, past the file's arrowhead table: it opens joined, without
# arrowheads and without a warning.
py "$make_v3" "$work/links.LMS" --links --arrows
check "links-arrowheads-open" 0 '^$' -- run convert "$work/links.LMS" "$work/links.json"
check "links-arrowheads-none" 0 '^52 OLnk none$' -- jq -r '(.pages[0].layers[] | select(.name == "Linked") |
  .objects[2]) as $o | "\($o.kind) \($o.owner) \(.strokes[$o.stroke].arrowheads // "none")"' "$work/links.json"
# Many connectors: 300 pairs of squares in a Macintosh file, every
# connector joined to the two squares beside it.
py "$make_v3" "$work/many.LMS" --mac --connectors 300
check "many-links-open" 0 '^$' -- run convert "$work/many.LMS" "$work/many.json"
# The connectors, the squares, and the objects the document's attachment
# ties together: all of them.
check "many-links-joined" 0 '^300 600 900$' -- jq -r '([.pages[0].layers[] | select(.name == "Linked") | .objects[]] |
  "\([.[] | select(.owner == "OLnk")] | length) \([.[] | select(.kind == 4)] | length)") +
  " \([.attachments[].members[]] | unique | length)"' "$work/many.json"
py "$make_v3" "$work/stray.LMS" --links --bad linkstray
check links-stray-refused 1 '^lumaro: .*A connector of the file joins an object the file does not keep' \
  -- run convert "$work/stray.LMS" "$work/stray.json"


# The preview against Pillow's own resize of the bitmap the fixture stores.
py "$make_v3" "$work/preview.LMS" --preview
check preview-draws 0 '^$' -- run render "$work/preview.LMS" "$work/thumb.png" --preview 100,100
check preview-matches-pillow 0 '^same$' -- py -c "import sys
sys.path.insert(0, sys.argv[2])
import make_v3, numpy
from PIL import Image
got = numpy.asarray(Image.open(sys.argv[1]).convert('RGB'), dtype=int)
stored = Image.new('RGB', (200, 100))
stored.putdata([p for row in make_v3.PREVIEW_PIXELS for p in row])
want = numpy.full((100, 100, 3), 255)
want[25:75] = numpy.asarray(stored.resize((100, 50), Image.NEAREST), dtype=int)
print('same' if got.shape == want.shape and numpy.abs(got - want).max() <= 1 else 'differs by %d' % numpy.abs(got - want).max())" \
  "$work/thumb.png" "$(dirname "$make_v3")"
py "$make_v3" "$work/mac.LMS" --mac
py "$make_v3" "$work/long.LMS" --preview --bad previewlong
for file in mac.LMS long.LMS; do
  check "$file-no-preview" 1 "^lumaro: .*$file: no preview\$" -- run render "$work/$file" "$work/none.png" --preview 100,100
done
check no-picture-left 1 '' -- test -e "$work/none.png"
check preview-size-refused 2 'preview needs a width and a height' -- run render "$work/preview.LMS" "$work/x.png" --preview 0,5
finish
