#!/usr/bin/env bash
# The export module on the command line: each of its five formats written
# through the stand-in graphics filter kit (HP-GL/2 and a PDF-compatible
# Illustrator file compared with the rendered page through hp2xx and
# poppler), the Illustrator EPS with its TIFF
# preview read by independent tools, the formats it has no writer for
# not offered, and the failures that leave no output behind.
# usage: kitexport_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$all_modules/Export.LMT" ]; then
  skip kitexport "the build has no Export module"
  finish
  exit
fi
use_modules Export
sample="$(dirname "$0")/../../samples/sample.json"

for ext in ai hgl; do
  check "convert-$ext" 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/out.$ext"
done
# The kit writes no DRW, WPG or IGES of its own and installs no filter for
# them: the module offers no such type, so the command names what is
# written, and no file is made (never the kit's call trace).
for ext in drw wpg igs; do
  check "refused-$ext" 2 "^lumaro: .*out\.$ext: no module writes \.$ext; the extensions written are .*\.ai, " -- \
    run convert "$sample" "$work/out.$ext"
  check "refused-$ext-no-file" 1 '' -- test -e "$work/out.$ext"
done

# The whole sample: HP-GL/2 of the page's size with a pen per colour and
# polygon-mode fills; an Illustrator file named and made as its header items say.
check hgl-start 0 '^IN;PS11176,8636;' -- head -c 16 "$work/out.hgl"
check hgl-pens 0 'NP[0-9]+;PC1,' -- cat "$work/out.hgl"
check hgl-fill 0 'PM0;.*PM2;FP;' -- cat "$work/out.hgl"
check hgl-labels 0 'LBLumaro sample drawing.;' -- cat "$work/out.hgl"
check ai-pdfinfo 0 'Page size: +612 x 792 pts' -- pdfinfo "$work/out.ai"
check ai-title 0 '^Title: +out.ai$' -- pdfinfo "$work/out.ai"
check ai-creator 0 '^Creator: +8.0.3 b591$' -- pdfinfo "$work/out.ai"
# A name that is not UTF-8 (Latin-1 "bèd") is written, its letters kept in
# the title, instead of failing as if the disk were full.
latin=$(printf 'b\xe9d.ai')
check ai-latin1-name 0 'the \.ai file holds one page' -- run convert "$sample" "$work/$latin"
check ai-latin1-title 0 '^Title: +b.+d\.ai$' -- pdfinfo -enc UTF-8 "$work/$latin"

# Each page of the sample as a document of its own (an export writes every
# page into one picture), drawn by the host beside what independent readers
# make of the two real formats: at most 2 % (HPGL) or 1 % (AI) of the page's
# 612 x 792 pixels may differ by more than 25 %.
differing() { compare -metric AE -fuzz 25% "$1" "$2" null: 2>&1; }
within() { [ "${1%%.*}" -le "$2" ] && echo ok; }
pixels=$((612 * 792))
for page in 1 2 3; do
  doc=$work/page$page
  /usr/bin/python3 -c '
import json, sys
document = json.load(open(sys.argv[1]))
document["pages"] = [document["pages"][int(sys.argv[3]) - 1]]
document["document"]["currentPage"] = 0
json.dump(document, open(sys.argv[2], "w"))' "$sample" "$doc.json" "$page"
  check "render-$page" 0 '^$' -- run render "$doc.json" "$doc.png" --dpi 72
  convert "$doc.png" -background white -flatten "$doc-flat.png"

  # HPGL: hp2xx puts the page's origin one pixel in from its picture's top
  # left corner, with a margin of its own beyond the page.
  check "hgl-$page" 0 '^$' -- run convert "$doc.json" "$doc.hgl"
  check "hp2xx-$page" 0 '' -- hp2xx -q -N -m png -d 72 -x 0 -X 8636 -y 0 -Y 11176 -w 215.9 -h 279.4 \
    -f "$doc-plot.png" "$doc.hgl"
  convert "$doc-plot.png" -crop 612x792+1+1 +repage -background white -flatten "$doc-plot-page.png"
  n=$(differing "$doc-plot-page.png" "$doc-flat.png")
  echo "hgl page $page: $n of $pixels pixels differ (limit $((pixels * 2 / 100)))"
  check "hgl-$page-matches" 0 '^ok$' -- within "$n" $((pixels * 2 / 100))

  check "ai-$page" 0 '^$' -- run convert "$doc.json" "$doc.ai"
  check "pdftoppm-$page" 0 '' -- pdftoppm -r 72 -png -singlefile "$doc.ai" "$doc-ai"
  n=$(differing "$doc-ai.png" "$doc-flat.png")
  echo "ai page $page: $n of $pixels pixels differ (limit $((pixels / 100)))"
  check "ai-$page-matches" 0 '^ok$' -- within "$n" $((pixels / 100))
done

# The preview pop-up's second item is TIFF: the file is then EPS behind a
# DOS EPS header.
check preview-convert 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/preview.ai" --set 129:317=2
# The DOS EPS header's words: the magic, the PostScript section from byte 32
# up to the TIFF, the TIFF up to the end of the file, no checksum.
words=$(od -An -tu4 -N32 "$work/preview.ai" | tr -s ' \n' ' ')
read -r magic psStart psLength wmfStart wmfLength start length tail <<<"$words"
size=$(stat -c %s "$work/preview.ai")
check preview-header 0 '^3335770309 32 0 0 ok 65535$' -- \
  echo "$magic $psStart $wmfStart $wmfLength $([ $((psStart + psLength)) = "$start" ] && [ $((start + length)) = "$size" ] && echo ok) $((tail & 0xFFFF))"
tail -c +"$((start + 1))" "$work/preview.ai" | head -c "$length" >"$work/preview.tif"
check preview-tiff 0 'Image Width: 612 Image Length: 792' -- tiffinfo "$work/preview.tif"
check preview-eps 0 '^%!PS-Adobe-3.0 EPSF-3.0' -- bash -c "tail -c +33 '$work/preview.ai' | head -c 23"
if command -v epstool >/dev/null; then
  check preview-epstool 0 '' -- epstool --dump "$work/preview.ai"
fi

# Failures: one line, status 1, nothing left behind.
check no-folder 1 '^lumaro: .*: the export failed: The file cannot be saved: the folder does not exist$' -- \
  run convert "$sample" "$work/missing/out.hgl"
check no-folder-file 1 '' -- test -e "$work/missing/out.hgl"
mkdir "$work/taken.ai"
check folder-in-the-way 1 '^lumaro: .*taken\.ai: (the export failed: The file cannot be saved: )?a folder of that name is in the way$' -- \
  run convert "$sample" "$work/taken.ai"
check folder-in-the-way-kept 0 '' -- test -d "$work/taken.ai"

# With every module loaded, as users run it.
use_all_modules
check all-modules-hgl 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/all.hgl"
check all-modules-hgl-start 0 '^IN;PS11176,8636;' -- head -c 16 "$work/all.hgl"

# The Illustrator file keeps text as text in its fonts: the sample's body of
# a serif run with a sans word lists both fonts, embedded, in pdffonts, and
# pdftotext reads the words back. The file holds one page: the Text page.
check ai-text 0 '^lumaro: .*: page 3 of 3 written \(the .ai file holds one page' -- \
  run convert "$sample" "$work/fonts.ai" --page 3
check ai-font-serif 0 '^[A-Z]{6}\+DejaVuSerif +TrueType .* yes yes ' -- pdffonts "$work/fonts.ai"
check ai-font-sans 0 '^[A-Z]{6}\+DejaVuSans +TrueType .* yes yes ' -- pdffonts "$work/fonts.ai"
check ai-words 0 '^Body text in a serif face, with a sans word inside\.$' -- pdftotext "$work/fonts.ai" -

# A square polygon carrying a pen offset of 10 points (document file version 11):
# the plot's outline of it lies 10 points off each of its sides, hp2xx plots it.
/usr/bin/python3 - "$sample" "$work/offset.json" <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
document["version"] = 11
page = document["pages"][0]
layer = page["layers"][0]
shape = dict(next(o for o in layer["objects"] if o["kind"] == 9), penOffset=10)
shape["frame"] = shape["bounds"] = [100.0, 100.0, 300.0, 400.0]
shape["points"] = [[100.0, 100.0], [100.0, 400.0], [300.0, 400.0], [300.0, 100.0]]
layer["objects"], page["layers"], document["pages"] = [shape], [layer], [page]
document["document"].update(currentPage=0, currentLayer=0)
json.dump(document, open(sys.argv[2], "w"))
PY
check offset-hgl 0 '^$' -- run convert "$work/offset.json" "$work/offset.hgl"
check offset-extent 0 '^outline 10 10 10 10$' -- /usr/bin/python3 - "$work/offset.hgl" <<'PY'
import re, sys
plot = open(sys.argv[1]).read()
height = int(re.search(r"PS(\d+),", plot).group(1)) * 72 / 1016
# The stroke: pen-down runs after the line width is set.
strokes = plot[plot.index("PW"):]
points = [int(v) * 72 / 1016 for run in re.findall(r"P[UD]([-\d,]+);", strokes) for v in run.split(",")]
xs, ys = points[0::2], [height - y for y in points[1::2]]
# How far each side lies from the square's (x 100 to 300, y 100 to 400).
print("outline %d %d %d %d" % (round(abs(min(xs) - 100)), round(abs(min(ys) - 100)), round(abs(max(xs) - 300)),
                               round(abs(max(ys) - 400))))
PY
check offset-plot 0 '' -- hp2xx -q -m png -f "$work/offset-plot.png" "$work/offset.hgl"

# A texture fill, the tile coming from a texture tool (the tests' probe
# 'TXUR': a 2 x 2 grid of 10-point cells in the ink's colours): the
# Illustrator file's rectangle shows the tile repeated from its top left
# corner, as ImageMagick repeats the same tile, in Ghostscript's rendering
# (at most 1 % of the rectangle's pixels differ) and in poppler's (at most 2 %
# of the page's; it blends some cell edges).
if [ -e "$all_modules/textureprobe.LMT" ]; then
  /usr/bin/python3 - "$sample" "$work/textured.json" <<'PY'
import base64, json, struct, sys
document = json.load(open(sys.argv[1]))
red, blue = (220, 40, 40), (40, 80, 200)
tile = struct.pack("<HHH", 2, 2, 10) + bytes(sum((red, blue, blue, red) + ((0, 0, 0),) * 4, ()))
document["inks"].append({"type": "TXUR", "name": "Checks", "data": base64.b64encode(tile).decode()})
page = document["pages"][0]
layer = page["layers"][0]
shape = dict(layer["objects"][0], fill=len(document["inks"]) - 1)
shape["frame"] = shape["bounds"] = [100.0, 100.0, 300.0, 400.0]
layer["objects"], page["layers"], document["pages"] = [shape], [layer], [page]
document["document"].update(currentPage=0, currentLayer=0)
json.dump(document, open(sys.argv[2], "w"))
PY
  check texture-ai 0 '^$' -- run convert "$work/textured.json" "$work/textured.ai"
  convert -size 20x20 xc:'rgb(220,40,40)' -fill 'rgb(40,80,200)' -draw 'rectangle 10,0 19,9' \
    -draw 'rectangle 0,10 9,19' "$work/tile.png"
  convert -size 300x200 tile:"$work/tile.png" -crop 296x196+2+2 +repage "$work/tiled.png"
  check texture-gs 0 '' -- gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 -sOutputFile="$work/textured-gs.png" \
    "$work/textured.ai"
  convert "$work/textured-gs.png" -crop 296x196+102+102 +repage "$work/textured-gs-inside.png"
  n=$(differing "$work/textured-gs-inside.png" "$work/tiled.png")
  echo "texture (Ghostscript): $n of $((296 * 196)) pixels differ"
  check texture-gs-matches 0 '^ok$' -- within "$n" $((296 * 196 / 100))
  check texture-pdftoppm 0 '' -- pdftoppm -r 72 -png -singlefile "$work/textured.ai" "$work/textured-poppler"
  convert "$work/textured-poppler.png" -crop 296x196+102+102 +repage "$work/textured-poppler-inside.png"
  n=$(differing "$work/textured-poppler-inside.png" "$work/tiled.png")
  echo "texture (poppler): $n pixels differ"
  check texture-pdftoppm-matches 0 '^ok$' -- within "$n" $((pixels * 2 / 100))
  # The plot carries the tile as a raster fill: its cells, read back through
  # the pens they name, are the tile's colours in its 2 x 2 grid, anchored at
  # the rectangle's top left; hp2xx plots the file.
  check texture-hgl 0 '^$' -- run convert "$work/textured.json" "$work/textured.hgl"
  check texture-hgl-raster 0 '^ok 2x2 at 1411,9765$' -- /usr/bin/python3 - "$work/textured.hgl" <<'PY'
import re, sys
plot = open(sys.argv[1]).read()
pens = {int(p): tuple(map(int, rgb)) for p, *rgb in re.findall(r"PC(\d+),(\d+),(\d+),(\d+);", plot)}
width, height, *cells = map(int, re.search(r"RF1,([\d,]+);", plot).group(1).split(","))
anchor = re.search(r"AC(\d+),(\d+);FT11,1;", plot).groups()
assert len(cells) == width * height, (width, height, len(cells))
def cell(x, y): return pens[cells[y * width + x]]
# Colours are taken to six levels a primary: 220 -> 204, 40 -> 51, 80 -> 102, 200 -> 204.
red, blue = (204, 51, 51), (51, 102, 204)
def wanted(x, y): return red if (2 * x < width) == (2 * y < height) else blue
# Every dot but those of the middle row and column, where a cell's edge falls
# between two dots, has its quadrant's colour.
wrong = [(x, y) for y in range(height) for x in range(width)
         if abs(2 * x + 1 - width) > 2 and abs(2 * y + 1 - height) > 2 and cell(x, y) != wanted(x, y)]
assert not wrong, (width, height, wrong[:5])
print("ok 2x2 at %s,%s" % anchor)
PY
  check texture-hgl-plot 0 '' -- hp2xx -q -m png -f "$work/textured-plot.png" "$work/textured.hgl"
  # Fifty objects sharing the texture keep its cells once: qpdf finds one
  # image in the file, however many patterns repeat it.
  /usr/bin/python3 - "$work/textured.json" "$work/textured50.json" <<'PY'
import copy, json, sys
document = json.load(open(sys.argv[1]))
layer = document["pages"][0]["layers"][0]
shape = layer["objects"][0]
layer["objects"] = []
for i in range(50):
    copy_of = copy.deepcopy(shape)
    x, y = 20.0 + (i % 10) * 50, 20.0 + (i // 10) * 50
    copy_of["frame"] = copy_of["bounds"] = [x, y, x + 40, y + 40]
    layer["objects"].append(copy_of)
json.dump(document, open(sys.argv[2], "w"))
PY
  check texture-shared-ai 0 '^$' -- run convert "$work/textured50.json" "$work/textured50.ai"
  qpdf --qdf --object-streams=disable "$work/textured50.ai" "$work/textured50-qdf.pdf"
  check texture-shared-once 0 '^1$' -- grep -a -c '/Subtype /Image' "$work/textured50-qdf.pdf"
  # Textured rectangles at several phases of the 20-point tile, some
  # overlapping: fills of one phase are painted together where nothing
  # between them comes near, so the file holds a pattern a phase and not one
  # a rectangle. Each rectangle's visible inside still shows the tile
  # repeated from its own top left corner, the later rectangle on top where
  # two overlap, in Ghostscript's rendering (at most 1 % of each inside's
  # pixels differ from ImageMagick's tiling).
  /usr/bin/python3 - "$work/textured.json" "$work/phases.json" <<'PY'
import copy, json, sys
document = json.load(open(sys.argv[1]))
layer = document["pages"][0]["layers"][0]
shape = layer["objects"][0]
layer["objects"] = []
# left, top, right, bottom; the last overlaps the one before it.
for left, top, right, bottom in [(100, 100, 160, 140), (176, 100, 236, 140), (260, 100, 320, 140),
                                 (100, 160, 160, 200), (130, 120, 190, 190), (140, 180, 200, 220)]:
    copy_of = copy.deepcopy(shape)
    copy_of["frame"] = copy_of["bounds"] = [top, left, bottom, right]
    layer["objects"].append(copy_of)
json.dump(document, open(sys.argv[2], "w"))
PY
  check texture-phases-ai 0 '^$' -- run convert "$work/phases.json" "$work/phases.ai"
  qpdf --qdf --object-streams=disable "$work/phases.ai" "$work/phases-qdf.pdf"
  check texture-phases-patterns 0 '^4$' -- grep -a -c '/PatternType 1' "$work/phases-qdf.pdf"
  check texture-phases-gs 0 '' -- gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 \
    -sOutputFile="$work/phases-gs.png" "$work/phases.ai"
  check texture-phases-match 0 '^ok$' -- /usr/bin/python3 - "$work/phases-gs.png" "$work/tile.png" "$work" <<'PY'
import subprocess, sys
page, tile, work = sys.argv[1:4]
# Each rectangle's left, top, and the part of it left in view (kept 2 pixels
# clear of every outline): left, top, width, height on the page.
insides = [((100, 100), (102, 102, 26, 36)), ((176, 100), (192, 102, 42, 36)), ((260, 100), (262, 102, 56, 36)),
           ((100, 160), (102, 162, 26, 36)), ((130, 120), (132, 122, 56, 56)), ((140, 180), (142, 182, 56, 36))]
for n, ((left, top), (x, y, w, h)) in enumerate(insides):
    seen, wanted = "%s/phase%d-seen.png" % (work, n), "%s/phase%d-wanted.png" % (work, n)
    subprocess.run(["/usr/bin/convert", page, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", seen], check=True)
    subprocess.run(["/usr/bin/convert", "-size", "%dx%d" % (x - left + w, y - top + h), "tile:" + tile,
                    "-crop", "%dx%d+%d+%d" % (w, h, x - left, y - top), "+repage", wanted], check=True)
    result = subprocess.run(["/usr/bin/compare", "-metric", "AE", "-fuzz", "25%", seen, wanted, "null:"],
                            capture_output=True, text=True)
    differing = int(float(result.stderr.split()[0]))
    assert differing <= w * h // 100, (n, differing, w * h)
print("ok")
PY
else
  skip texture "the build has no texture probe"
fi

# Kit exports played while the host records: one file-export step each,
# naming its format by its action id, the Illustrator one with the options
# chosen in its dialog (version 7, a TIFF preview). Replayed in a new run,
# they write the same files without asking for the options: the HP-GL/2 the
# same bytes, the Illustrator file the same but for its creation date.
printf '[{"record": "start"}, {"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [306]},
  {"dialog": [317, 2]}, {"dialog": [1]}, {"menu": ["File", "Export..."]}, {"file": "%s"}, {"record": "stop"}]' \
  "$work/recorded.ai" "$work/recorded.hgl" >"$work/record.json"
check record-exports 0 '^$' -- run play "$sample" "$work/record.json" "$work/record-out.json" --record "$work/steps.json"
check recorded-steps 0 '^mfil 26054 26901 36510 False 7 72 / mfil 26054 26904 $' -- /usr/bin/python3 -c 'import json, sys
for step in json.load(open(sys.argv[1])):
    items = {i["key"]: i["value"] for i in step["descriptor"]}
    print(step["owner"], step["action"], items[36501], *(items[k] for k in (36502, 36503, 36506, 36507) if k in items),
          end=" / " if items[36501] == 26901 else " \n")' "$work/steps.json"
mv "$work/recorded.ai" "$work/first.ai"
mv "$work/recorded.hgl" "$work/first.hgl"
printf '[{"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check replay-exports 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replay-out.json"
check replay-same-hgl 0 '^$' -- cmp "$work/first.hgl" "$work/recorded.hgl"
undated() { sed -e 's/(D:[0-9]*Z)/(D:)/' -e 's/^%%CreationDate: .*$/%%CreationDate:/' "$1"; }
check replay-same-ai 0 '^$' -- cmp <(undated "$work/first.ai") <(undated "$work/recorded.ai")
check replay-ai-preview 0 '^ *3335770309$' -- od -An -tu4 -N4 "$work/recorded.ai"
check replay-hgl-plot 0 '' -- hp2xx -q -m png -f "$work/replayed-plot.png" "$work/recorded.hgl"
finish
