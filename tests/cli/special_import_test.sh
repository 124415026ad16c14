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
    "'$lumaro' --modules '$modules' render '$work/art.json' '$work/art-$page.png' --page $page &&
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

# A real CorelDRAW file: the stand-in kit has no reader for it.
"$python" -c 'import struct, sys
body = b"vrsn" + struct.pack("<I", 2) + b"\x58\x02"
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body) + 4) + b"CDR6" + body)' "$work/real.cdr"
run convert "$work/real.cdr" "$work/real.json" >"$work/real.out" 2>&1
echo "exit $?" >>"$work/real.out"
check real-cdr-refused 0 $'^lumaro: .*real\\.cdr: .* CorelDRAW: format not supported$\n^exit 1$' -- cat "$work/real.out"
check real-cdr-no-output 0 '^absent$' -- bash -c "[ -e '$work/real.json' ] && echo present || echo absent"
finish
