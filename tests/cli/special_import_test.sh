#!/usr/bin/env bash
# Formats with importers of their own, with every module loaded: an EPS
# object converted by the EPSF module's command becomes ordinary objects in
# its place, drawn as Ghostscript draws the file; an Illustrator file
# written by cairo (PDF-compatible) imports as pdftoppm draws it; the kit's
# CorelDRAW stream outlines text with the current edge, which the same
# stream through another row does not; a real CorelDRAW file is refused on
# one line with the format's name.
# usage: special_import_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
compile=$(dirname "$lumaro")/gdsf-compile
for tool in gs pdftoppm epstool ps2epsi convert; do
  if ! command -v "$tool" >/dev/null; then
    skip special-import "$tool is not installed"
    exit 0
  fi
done
if [ ! -e "$all_modules/Import.LMT" ] || [ ! -e "$all_modules/postframe.LMT" ] || [ ! -x "$compile" ] ||
  ! "$python" -c 'import cairo, PIL, numpy'; then
  skip special-import "the Import or EPSF module, gdsf-compile, python3-cairo, Pillow or numpy is missing"
  exit 0
fi
use_all_modules
differ=$here/drawing_differ.py
fixtures=$root/modules/Import/tests/data

# EPS: placed as a reference, converted in place by the object menu's command.
sh "$root/modules/postframe/tests/data/make_fixtures.sh" "$work"
check place-reference 0 '^$' -- run convert "$work/shapes.eps" "$work/placed.json" --set 306=1
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Object", "Convert EPSF into Lumaro Objects"]}]' \
  >"$work/to-objects.json"
check convert-in-place 0 '^$' -- run play "$work/placed.json" "$work/to-objects.json" "$work/objects.json"
# The same with the file gone: one line naming it, exit 1, nothing written.
mkdir "$work/gone"
cp "$work/shapes.eps" "$work/gone/shapes.eps"
check place-gone-reference 0 '^$' -- run convert "$work/gone/shapes.eps" "$work/gone.json" --set 306=1
rm "$work/gone/shapes.eps"
check convert-gone-file 1 'gone/shapes\.eps' -- run play "$work/gone.json" "$work/to-objects.json" "$work/gone-out.json"
check convert-gone-nothing-written 1 '' -- test -e "$work/gone-out.json"
# "objects kind frame" of the first page's objects: one group, no EPSF
# object, standing where the EPSF object stood.
layout() {
  "$python" -c 'import json, sys
d = json.load(open(sys.argv[1]))
objects = [o for l in d["pages"][0]["layers"] for o in l["objects"]]
print(len(objects), objects[0]["kind"], objects[0].get("owner", "-"), *(round(v) for v in objects[0]["frame"]))' "$1"
}
read -r _ _ _ top left bottom right < <(layout "$work/placed.json")
check placed-is-epsf 0 '^1 52 EGIN ' -- layout "$work/placed.json"
check converted-is-group 0 "^1 99 - $top $left $bottom $right\$" -- layout "$work/objects.json"
check render-converted 0 '' -- run render "$work/objects.json" "$work/objects.png"
convert "$work/objects.png" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$work/objects-box.png"
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sDEVICE=png16m -r72 \
  -sOutputFile="$work/eps-ref.png" "$work/shapes.eps"
check converted-as-ghostscript 0 'drawing pixels differ' -- "$python" "$differ" "$work/objects-box.png" "$work/eps-ref.png" 2

# Illustrator: a PDF-compatible file by cairo.
"$python" "$root/platform/filterkit/tests/cairo_drawing.py" "$work/art.pdf"
cp "$work/art.pdf" "$work/art.ai"
check convert-ai 0 '^$' -- run convert "$work/art.ai" "$work/art.json"
for page in 1 2; do
  pdftoppm -r 72 -f $page -l $page -singlefile -png "$work/art.pdf" "$work/art-ref-$page"
  check "ai-page-$page" 0 'drawing pixels differ' -- bash -c \
    "'$lumaro' --quiet --modules '$modules' render '$work/art.json' '$work/art-$page.png' --page $page &&
     '$python' '$differ' '$work/art-$page.png' '$work/art-ref-$page.png' 7"
done

# CorelDRAW: the kit's stream outlines the text with the 2-point edge; the
# same stream read as a Micrografx drawing leaves the text unoutlined.
"$compile" "$fixtures/drawing_cdr.gdsf.txt" "$work/drawing.cdr"
sed 's/^filter imcdr2.flt/filter imdrw2.flt/' "$fixtures/drawing_cdr.gdsf.txt" >"$work/drawing.txt"
"$compile" "$work/drawing.txt" "$work/drawing.drw"
outline() {
  "$python" -c 'import json, sys
d = json.load(open(sys.argv[1]))
for l in d["pages"][0]["layers"]:
    for o in l["objects"]:
        if "content" in o:
            s = o["content"]["styles"][0]
            print(o["content"]["chars"], s["frameStroke"]["width"] if "frameStroke" in s else "none")' "$1"
}
check convert-cdr 0 '^$' -- run convert "$work/drawing.cdr" "$work/drawing-cdr.json"
check cdr-text-outlined 0 '^Corel 2\.0$' -- outline "$work/drawing-cdr.json"
check convert-drw 0 '^$' -- run convert "$work/drawing.drw" "$work/drawing-drw.json"
check drw-text-plain 0 '^Corel none$' -- outline "$work/drawing-drw.json"

# PowerPoint: the kit's stream of a background, a master of two layers and
# two slides that share the master's layers (the second, all of them).
"$compile" "$fixtures/deck_ppt.gdsf.txt" "$work/deck.ppt"
check convert-ppt 0 '^$' -- run convert "$work/deck.ppt" "$work/deck.json"
deck() {
  "$python" -c 'import json, sys
d = json.load(open(sys.argv[1]))
ids = {l["id"]: l["name"] for p in d["pages"] for l in p["layers"] if "id" in l}
for p in d["pages"]:
    layers = [l.get("name") or "shared " + ids.get(l.get("layer"), "?") for l in p["layers"]]
    print(p["name"], p["type"], p["value"], "|".join(layers))' "$1"
}
check ppt-pages 0 $'^PowerPoint background 0 0 Background$\n^Master 1 0 Title bar\\|Footer$\n^Intro 1 100 Intro\\|shared Footer$\n^Plan 1 200 Plan\\|shared Title bar\\|shared Footer$' \
  -- deck "$work/deck.json"
# Drawn by the host: the master's footer under the first slide's text, the
# title bar only on the second.
pixel() {
  "$python" -c 'import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
print(*(image.getpixel((int(x), int(y))) for x, y in (a.split(",") for a in sys.argv[2:])))' "$@"
}
for page in 3 4; do check "render-ppt-$page" 0 '' -- run render "$work/deck.json" "$work/deck-$page.png" --page $page; done
check ppt-intro-drawn 0 '^\(0, 128, 0\) \(255, 255, 255\)$' -- pixel "$work/deck-3.png" 360,520 360,20
check ppt-plan-drawn 0 '^\(0, 128, 0\) \(200, 200, 200\)$' -- pixel "$work/deck-4.png" 360,520 360,20
# A slide whose master was never recorded gets no master layers, with a warning.
sed 's/i16 7 i16 0 i16 12 cstr "Plan"/i16 9 i16 0 i16 12 cstr "Plan"/' "$fixtures/deck_ppt.gdsf.txt" >"$work/lost.txt"
"$compile" "$work/lost.txt" "$work/lost.ppt"
check ppt-lost-master 0 'lost\.ppt: Some objects can not be interpreted correctly\.$' -- run convert "$work/lost.ppt" "$work/lost.json"
check ppt-lost-no-layers 0 '^Plan 1 200 Plan$' -- bash -c "$(declare -f deck); python=$python deck '$work/lost.json' | tail -1"
# Time linear in the slides: 200 slides against 20.
slides() {
  "$python" - "$1" "$2" <<'PY'
import sys
n, out = int(sys.argv[1]), sys.argv[2]
lines = ["filter ipppt2.flt", "query", "begin", 'record BEGIN_METAFILE cstr "deck"',
         "record APPLICATION_DATA i32 -1101 i32 0 i16 520 zeros 2"]
for i in range(n):
    name = f"S{i}"
    lines.append("record APPLICATION_DATA i32 -1101 i32 0 i16 702 zeros 2 zeros 2 i16 1 zeros 10 i16 -1 zeros 6 "
                 f'i16 0 i16 {i + 1} i16 0 cstr "{name}" zeros {144 - 28 - len(name) - 1}')
    lines += [f'record BEGIN_PICTURE i32 1 cstr "{name}"', "record VDC_EXTENT point 0 0 point 720 540",
              "record DEVICE_VIEWPORT_SPECIFICATION_MODE i16 1 zeros 6 f64 0.35277777777777778",
              "record BEGIN_PICTURE_BODY"]
    lines += ["record RECTANGLE point 10 10 point 50 30"] * 20
    lines += ["record END_PICTURE"]
lines += ["record END_METAFILE", "end"]
open(out, "w").write("\n".join(lines) + "\n")
PY
}
slides 20 "$work/s20.txt"
slides 200 "$work/s200.txt"
"$compile" "$work/s20.txt" "$work/s20.ppt"
"$compile" "$work/s200.txt" "$work/s200.ppt"
seconds() { "$python" -c 'import subprocess, sys, time
t = time.monotonic(); subprocess.run(sys.argv[1:], check=True); print(time.monotonic() - t)' "$@"; }
small=$(seconds "$lumaro" --quiet --modules "$modules" convert "$work/s20.ppt" "$work/s20.json")
large=$(seconds "$lumaro" --quiet --modules "$modules" convert "$work/s200.ppt" "$work/s200.json")
check ppt-linear 0 '^linear$' -- "$python" -c "import sys; print('linear' if $large <= 12 * $small else f'{$large} s against {$small} s')"
check ppt-200-pages 0 '^200$' -- "$python" -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["pages"]))' "$work/s200.json"

# A real CorelDRAW file: the stand-in kit has no reader for it.
"$python" -c 'import struct, sys
body = b"vrsn" + struct.pack("<I", 2) + b"\x58\x02"
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body) + 4) + b"CDR6" + body)' "$work/real.cdr"
run convert "$work/real.cdr" "$work/real.json" >"$work/real.out" 2>&1
echo "exit $?" >>"$work/real.out"
check real-cdr-refused 0 $'^lumaro: .*real\\.cdr: .* CorelDRAW: format not supported$\n^exit 1$' -- cat "$work/real.out"
check real-cdr-no-output 0 '^absent$' -- bash -c "[ -e '$work/real.json' ] && echo present || echo absent"
finish
