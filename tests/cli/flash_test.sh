#!/usr/bin/env bash
# Flash: the sample as one movie and as a file per page, each read back by
# an SWF parser no one here wrote.
# usage: flash_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Flash.LMT" ]; then
  skip flash "the Flash module is not built"
  exit 0
fi
use_modules Flash
python_calls
swf_summary() {  # swf_summary FILE: signature, frames, whether the stated length is the size, shapes
  py -c '
import os, sys
from yaswfp import swfparser
path = sys.argv[1]
movie = swfparser.parsefile(path)
names = [tag.name for tag in movie.tags]
print("%s %d frames, length %s, %d shapes, %d placed" % (
    movie.header.Signature, movie.header.FrameCount,
    "ok" if movie.header.FileLength == os.path.getsize(path) else "wrong",
    names.count("DefineShape"), names.count("PlaceObject2")))' "$1"
}
check convert-sample-to-swf 0 '^$' -- run convert "$sample" "$work/sample.swf"
check convert-swf-pages 0 '^$' -- run --set 2050=2 convert "$sample" "$work/pages.swf"
check convert-swf-page-files 0 '^pages-Groups\.swf pages-Shapes\.swf pages-Text\.swf $' -- \
  sh -c "cd '$work' && ls pages-*.swf | tr '\n' ' '"
if py -c 'import yaswfp' 2>/dev/null; then
  check swf-movie-parses 0 '^FWS 3 frames, length ok, [1-9][0-9]* shapes, [1-9][0-9]* placed$' -- \
    swf_summary "$work/sample.swf"
  for page in Shapes Groups Text; do
    check "swf-page-$page-parses" 0 '^FWS 1 frames, length ok, [0-9]+ shapes' -- swf_summary "$work/pages-$page.swf"
  done
else
  skip swf-parses "python3-yaswfp is not installed"
fi

# With every module loaded, as users run it.
use_all_modules
check all-modules-swf 0 '^$' -- run convert "$sample" "$work/all.swf"
check all-modules-swf-same 0 '' -- cmp "$work/sample.swf" "$work/all.swf"

if py -c 'import yaswfp' 2>/dev/null; then
  frames="py $(dirname "$0")/swf_frames.py"
  # An animation of two slides shown 0.5 s and 1 s: two frames a second,
  # the first slide for one frame and the second for two.
  py - "$sample" "$work/slides.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["document"]["animation"] = 1
doc["pages"] = doc["pages"][:2]
for page, duration in zip(doc["pages"], (50, 100)):
    page["frameDuration"] = duration
json.dump(doc, open(sys.argv[2], "w"))
PY
  check slides-swf 0 '^$' -- run convert "$work/slides.json" "$work/slides.swf" --set 2050=1
  check slides-timing 0 '^rate 2\.0 frames 3 runs 1 2;' -- $frames "$work/slides.swf"
  # Display times of 0 give every slide one frame at one frame a second.
  py -c 'import json, sys
doc = json.load(open(sys.argv[1]))
for page in doc["pages"]: page["frameDuration"] = 0
json.dump(doc, open(sys.argv[2], "w"))' "$work/slides.json" "$work/still.json"
  check still-slides-swf 0 '^Flash: a page has no positive display time; every page shows one frame$' -- run convert "$work/still.json" "$work/still.swf" --set 2050=1
  check still-slides-timing 0 '^rate 1\.0 frames 2 runs 1 1;' -- $frames "$work/still.swf"

  # More objects than a movie may number: those past the limit are left
  # out, the user is told how many, and no depth or id is used twice.
  py - "$sample" "$work/many.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][:1]
layer = doc["pages"][0]["layers"][0]
layer["objects"] = []
for i in range(70000):
    top, left = 10 + i // 500 % 700, 10 + i % 500
    frame = [top, left, top + 1, left + 1]
    layer["objects"].append({"kind": 4, "fill": 2, "flags": ["closed"], "frame": frame, "bounds": frame})
json.dump(doc, open(sys.argv[2], "w"))
PY
  check many-objects-swf 0 ': 10000 objects were left out of the movie: a movie holds no more than 60000 shapes' -- \
    run convert "$work/many.json" "$work/many.swf"
  # One reading of the movie serves the next two checks.
  $frames "$work/many.swf" --bitmaps >"$work/many-read.txt" 2>&1
  many_read=$?
  show_read() { cat "$work/many-read.txt"; return "$many_read"; }
  check many-objects-read 0 '^rate 1\.0 frames 1 runs 1; shapes 60000, depths unique, top depth 60001$' -- show_read
  # Past 40000 ids or depths the objects go in as pictures: the squares alike share one bitmap.
  check many-objects-pictures 0 '^bitmaps 1$' -- show_read

  # An object painted with an ink only its owner draws ('vkfl') goes into
  # the movie as one bitmap over the object's place; its neighbour with a
  # solid fill stays a shape of its own.
  py - "$sample" "$work/owned-ink.json" <<'PY'
import base64, json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][:1]
doc["inks"].append({"type": "vkfl", "name": "Owned", "data": base64.b64encode(bytes(8)).decode()})
owned = len(doc["inks"]) - 1
square = lambda frame, fill: {"kind": 4, "fill": fill, "flags": ["closed"], "frame": frame, "bounds": frame}
doc["pages"][0]["layers"][0]["objects"] = [square([100, 50, 160, 130], owned), square([100, 200, 160, 280], 2)]
json.dump(doc, open(sys.argv[2], "w"))
PY
  check owned-ink-swf 0 '^$' -- run convert "$work/owned-ink.json" "$work/owned-ink.swf"
  check owned-ink-bitmap 0 '^bitmaps 1; picture 1600 x 1200 at 1000 2000; other shapes 1$' -- \
    py - "$work/owned-ink.swf" <<'PY'
import sys
from yaswfp import swfparser
tags = swfparser.parsefile(sys.argv[1]).tags
bitmaps = [i for i, t in enumerate(tags) if t.name.startswith("DefineBits")]
shapes = [t for t in tags if t.name.startswith("DefineShape")]
# The shape that shows a bitmap follows it; its placement puts it on the page.
picture = next(t for t in tags[bitmaps[0]:] if t.name.startswith("DefineShape")) if bitmaps else None
placed = [t for t in tags if t.name == "PlaceObject2" and picture and getattr(t, "CharacterId", None) == picture.ShapeId]
where = "none"
if placed:
    b, m = picture.ShapeBounds, placed[0].Matrix
    where = "%d x %d at %d %d" % (b[1] - b[0], b[3] - b[2], m.TranslateX, m.TranslateY)
print("bitmaps %d; picture %s; other shapes %d" % (len(bitmaps), where, len(shapes) - (1 if picture else 0)))
PY

  # Accurate strokes in a movie for players: the pens of simple shapes
  # (rectangle, oval, polygon, path) come as filled outlines combined by the
  # host's tool, the rectangle's and the closed polygon's rings with their
  # holes (the polygon's pen goes all the way round); the round rectangle,
  # the arc and the line keep their lines.
  shapes="py $(dirname "$0")/swf_shapes.py"
  check strokes-swf 0 '^$' -- run --set 2050=2 convert "$sample" "$work/strokes.swf"
  check strokes-as-lines 0 '^lines 6, fills 4, fills with holes 0$' -- $shapes "$work/strokes-Shapes.swf"
  check outlines-swf 0 '^$' -- run --set 2050=2 --set 2049=1 --set 16397=1 convert "$sample" "$work/outlines.swf"
  check strokes-as-outlines 0 '^lines 3, fills 7, fills with holes 2$' -- $shapes "$work/outlines-Shapes.swf"

  # Text as characters of embedded fonts: one font a face and size, one
  # glyph a distinct character (the body's 37 letters are 18 glyphs), every
  # character of the page shown; the editor's movie names its fonts and
  # their characters in the order first drawn.
  text="py $(dirname "$0")/swf_text.py"
  check text-as-fonts 0 '^fonts 3 glyphs 15 18 3; characters 60 heights 240 480; glyphs in fonts yes$' -- \
    $text "$work/strokes-Text.swf"
  check editor-text-swf 0 '^$' -- run --set 2050=2 --set 2049=2 convert "$sample" "$work/editor.swf"
  check editor-font-names 0 '^fonts 3 glyphs 15 18 3; characters 60 heights 240 480; glyphs in fonts yes$
^DejaVu Sans: Lumarospledwing$
^DejaVu Serif: Bodytexinasrfc,wh\.$
^DejaVu Sans: san$' -- $text "$work/editor-Text.swf"
  # A size between whole points shares the font of its whole size and is
  # drawn at its own height.
  py -c 'import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][2:]
title = doc["pages"][0]["layers"][0]["objects"][0]
title["content"]["styles"][0]["size"] = 24.5
json.dump(doc, open(sys.argv[2], "w"))' "$sample" "$work/half.json"
  check half-size-swf 0 '^$' -- run convert "$work/half.json" "$work/half.swf"
  check half-size-height 0 '^fonts 3 glyphs 15 18 3; characters 60 heights 240 490; glyphs in fonts yes$' -- \
    $text "$work/half.swf"
  # A text box of 200,000 characters: the movie holds the characters its
  # page shows, one glyph a distinct letter, the same as for 50,000.
  py -c 'import copy, json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][2:]
body = doc["pages"][0]["layers"][0]["objects"][1]
for n, out in ((50000, sys.argv[2]), (200000, sys.argv[3])):
    text = ("lorem ipsum dolor sit amet consectetur adipiscing elit " * (n // 50 + 1))[:n]
    b = copy.deepcopy(body)
    b["content"]["chars"] = text
    b["content"]["runs"] = [{"first": 0, "style": 0}]
    b["frame"] = b["bounds"] = [72.0, 72.0, 720.0, 540.0]
    doc["pages"][0]["layers"][0]["objects"] = [b]
    json.dump(doc, open(out, "w"))' "$sample" "$work/long50k.json" "$work/long200k.json"
  check long-text-swf 0 '^$' -- run convert "$work/long200k.json" "$work/long200k.swf"
  check long-text-short-swf 0 '^$' -- run convert "$work/long50k.json" "$work/long50k.swf"
  check long-text-visible-only 0 '^same$' -- bash -c '[ "$("$1" "$2" "$3")" = "$("$1" "$2" "$4")" ] &&
    "$1" "$2" "$3" | grep -q "^fonts 1 glyphs 15; characters [0-9]\{4\} " && echo same' _ \
    /usr/bin/python3 "$(dirname "$0")/swf_text.py" "$work/long200k.swf" "$work/long50k.swf"

  # Nested clipping groups: each clip reaches over the depths of what it
  # clips, the inner one ending at its own member, the outer one at the last.
  py -c 'import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"] = doc["pages"][:1]
doc["pages"][0]["layers"] = doc["pages"][0]["layers"][:1]
def rect(top, left, bottom, right):
    frame = [top, left, bottom, right]
    return {"kind": 4, "fill": 2, "flags": ["closed"], "frame": frame, "bounds": frame}
def clip(members):
    frame = [72.0, 72.0, 400.0, 400.0]
    return {"kind": 99, "flags": [16], "frame": frame, "bounds": frame, "members": members}
inner = clip([rect(100, 100, 200, 200), rect(90, 90, 300, 300)])
doc["pages"][0]["layers"][0]["objects"] = [clip([rect(80, 80, 250, 250), inner, rect(72, 72, 400, 400)])]
json.dump(doc, open(sys.argv[2], "w"))' "$sample" "$work/clips.json"
  check nested-clips-swf 0 '^$' -- run convert "$work/clips.json" "$work/clips.swf"
  check nested-clips-depths 0 '^clip 2-5, clip 3-4, shape 4, shape 5$' -- py -c 'import sys
from yaswfp import swfparser
out = []
for t in swfparser.parsefile(sys.argv[1]).tags:
    if t.name == "PlaceObject2":
        clip = getattr(t, "ClipDepth", None) if t.PlaceFlagHasClipDepth else None
        out.append("clip %d-%d" % (t.Depth, clip) if clip is not None else "shape %d" % t.Depth)
print(", ".join(out))' "$work/clips.swf"

  # Pictures: a picture file opened as a document, then placed twice more,
  # once moved and once doubled in size. One bitmap serves every placement.
  bitmaps="py $(dirname "$0")/swf_bitmaps.py"
  py -c 'import numpy as np, sys
from PIL import Image
y, x = np.mgrid[0:50, 0:80]
rgb = np.stack([x * 3, y * 5, 128 + (x - y)], axis=2).clip(0, 255).astype(np.uint8)
Image.fromarray(rgb).save(sys.argv[1])' "$work/rose.png"
  check picture-document 0 '^$' -- run convert "$work/rose.png" "$work/rose.json"
  py -c 'import copy, json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
for frame in ([100.0, 200.0, 150.0, 280.0], [300.0, 10.0, 400.0, 170.0]):
    twin = copy.deepcopy(objects[0])
    twin["frame"] = twin["bounds"] = frame
    objects.append(twin)
json.dump(doc, open(sys.argv[2], "w"))' "$work/rose.json" "$work/roses.json"
  check lossless-swf 0 '^$' -- run --set 2051=2 convert "$work/roses.json" "$work/lossless.swf"
  check lossless-pixels 0 '^lossless 80x50 differing 0
^shapes: 0,0-1600,1000 0,0-1600,1000 0,0-1600,1000$' -- $bitmaps "$work/lossless.swf" "$work/rose.png"
  check lossless-one-bitmap 0 '^1$' -- bash -c '"$1" "$2" "$3" "$4" | grep -c "^lossless"' _ \
    /usr/bin/python3 "$(dirname "$0")/swf_bitmaps.py" "$work/lossless.swf" "$work/rose.png"
  # The placements put the shape where each picture stands, at its size.
  check lossless-placed 0 '^\(1, 1, 0, 0, 4000, 2000\) \(2, 2, 0, 0, 200, 6000\)$' -- py -c 'import sys
from yaswfp import swfparser
places = [t.Matrix for t in swfparser.parsefile(sys.argv[1]).tags if t.name == "PlaceObject2" and t.PlaceFlagHasMatrix]
def term(m, name):  # yaswfp gives the raw 16.16 bits
    return getattr(m, name, 0) / 65536.0
print(" ".join("(%g, %g, %g, %g, %d, %d)" % (term(m, "ScaleX"), term(m, "ScaleY"), term(m, "RotateSkew0"),
                                            term(m, "RotateSkew1"), m.TranslateX, m.TranslateY) for m in places))' \
    "$work/lossless.swf"
  # A colour-mapped picture keeps its colour table.
  py -c 'import sys
from PIL import Image
Image.open(sys.argv[1]).quantize(16).save(sys.argv[2])' "$work/rose.png" "$work/mapped.png"
  check mapped-document 0 '^$' -- run convert "$work/mapped.png" "$work/mapped.json"
  check mapped-swf 0 '^$' -- run --set 2051=2 convert "$work/mapped.json" "$work/mapped.swf"
  check mapped-pixels 0 '^mapped 80x50 colours 256 transparent 0 differing 0$' -- \
    $bitmaps "$work/mapped.swf" "$work/mapped.png"
  check jpeg-swf 0 '^$' -- run convert "$work/rose.png" "$work/fine.swf"
  check jpeg-fine 0 '^jpeg 80x50 psnr (3[0-9]|[4-9][0-9])\.' -- $bitmaps "$work/fine.swf" "$work/rose.png"
  check jpeg-placements-swf 0 '^$' -- run convert "$work/roses.json" "$work/jpegs.swf"
  check jpeg-one-bitmap 0 '^1 bitmap, 3 shapes$' -- bash -c '"$1" "$2" "$3" "$4" |
    awk "/^jpeg/ { b++ } /^shapes:/ { s = NF - 1 } END { print b \" bitmap, \" s \" shapes\" }"' _ \
    /usr/bin/python3 "$(dirname "$0")/swf_bitmaps.py" "$work/jpegs.swf" "$work/rose.png"
  check jpeg-good-swf 0 '^$' -- run --set 2051=1 --set 2052=3 convert "$work/rose.png" "$work/good.swf"
  # The quality shows in the luminance table: coarser steps at 50 than at 80.
  check jpeg-good-coarser 0 '^coarser$' -- py -c "import io, sys
from PIL import Image
def q0(path):
    data = open(path, 'rb').read()
    return Image.open(io.BytesIO(data[data.find(b'\\xff\\xd8\\xff\\xe0'):])).quantization[0][0]
print('coarser' if q0(sys.argv[1]) > q0(sys.argv[2]) else 'not coarser')" "$work/good.swf" "$work/fine.swf"
  check jpeg-ffmpeg 0 '' -- bash -c '/usr/bin/python3 -c "import sys
d = open(sys.argv[1], \"rb\").read(); sys.stdout.buffer.write(d[d.find(b\"\\xff\\xd8\\xff\\xe0\"):])" "$1" >"$1.jpg" &&
    ffmpeg -v error -y -i "$1.jpg" "$1.png" && test -s "$1.png"' _ "$work/good.swf"
  # Without the raster module no JPEG can be made: the movie is written
  # without the picture and the user is told which suite was missing.
  use_modules Flash
  check jpeg-without-suite 0 '^lumaro: .*: The Suite cannot be acquired: LMRasterPortSuite$' -- \
    run convert "$work/rose.json" "$work/nosuite.swf"
  check jpeg-without-suite-no-bitmap 0 '^0 bitmaps$' -- py -c 'import sys
from yaswfp import swfparser
print("%d bitmaps" % sum(t.name.startswith("DefineBits") for t in swfparser.parsefile(sys.argv[1]).tags))' \
    "$work/nosuite.swf"
  use_all_modules
else
  skip swf-timing "python3-yaswfp is not installed"
fi
# A dimension object's text becomes characters where the host draws them:
# the movie drawn from its parsed records against the host's picture.
if [ -e "$modules/calipers.LMT" ] && py -c 'import yaswfp, PIL' 2>/dev/null; then
  use_all_modules
  dim="$(dirname "$0")/../../modules/calipers/tests/data"
  check dimension-placed 0 '^$' -- run play "$dim/square.json" "$dim/angle.json" "$work/angle.json"
  check dimension-swf 0 '^$' -- run convert "$work/angle.json" "$work/angle.swf"
  check dimension-text-in-place 0 '^text records 1
dim: [0-9]+ of [0-9]+ compared' -- py -c 'import sys
sys.path.insert(0, sys.argv[1])
import swf_render_check as r
from yaswfp import swfparser
print("text records %d" % sum(t.name == "DefineText2" for t in swfparser.parsefile(sys.argv[3] + "/angle.swf").tags))
sys.exit(0 if r.check(sys.argv[2], sys.argv[4], sys.argv[3] + "/angle.json", sys.argv[3], sys.argv[3] + "/angle.swf",
                      1, 288, "dim") else 1)' "$(dirname "$0")/../../modules/Flash/tests" "$lumaro" "$work" "$modules"
fi
finish
