#!/usr/bin/env bash
# DXF through convert: a drawing written by an independent writer imports
# with its layers, a text file is not recognised, bad data is refused with
# the module's sentence, and the sample exports as a DXF file that the
# independent reader takes, with the line ending its options choose, one
# entity per shape, and drawn from that reading as our render draws the
# document. With every module loaded, drawings of every entity kind that the independent
# writer makes at three versions import as its own reading of them says,
# and draw as cairo draws that reading.
# usage: dxf_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/cadbridge.LMT" ]; then
  skip dxf "the cadbridge module is not built"
  exit 0
fi
use_modules cadbridge
python_calls
data=$root/modules/cadbridge/tests/data
layers() {  # the layer names of a host document's first page, one line
  py -c '
import json, sys
print(" ".join(l["name"] for l in json.load(open(sys.argv[1]))["pages"][0]["layers"]))' "$1"
}

check import-layers 0 '^$' -- run convert "$data/layers_r12.dxf" "$work/doc.json"
check layers-named 0 '^0 Defpoints Walls Doors lower$' -- layers "$work/doc.json"
echo "hello, no drawing" >"$work/text.dxf"
check not-recognised 1 'not recognised' -- run convert "$work/text.dxf" "$work/text.json"
printf '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\nxx\n' >"$work/bad.dxf"
check bad-data 1 'Bad data in DXF file' -- run convert "$work/bad.dxf" "$work/bad.json"
[ -e "$work/bad.json" ] && fail bad-data-nothing-written "a document was left"
# Blocks that insert themselves, an insert of a block never defined, a text
# of 64 KB and of codes only: each answers, the bad ones as bad data.
py -c '
import sys
def pairs(*items):
    return "".join(f"{code}\n{value}\n" for code, value in items)
def drawing(name, blocks, entities):
    body = pairs((0, "SECTION"), (2, "BLOCKS")) + blocks + pairs((0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"))
    open(f"{sys.argv[1]}/{name}.dxf", "w").write(body + entities + pairs((0, "ENDSEC"), (0, "EOF")))
line = pairs((0, "LINE"), (8, "L"), (10, 0), (20, 0), (11, 1), (21, 1))
drawing("self", pairs((0, "BLOCK"), (2, "S"), (0, "INSERT"), (2, "S"), (0, "ENDBLK")), line + pairs((0, "INSERT"), (2, "S")))
drawing("undefined", "", line + pairs((0, "INSERT"), (2, "NONE")))
drawing("texts", "", pairs((0, "TEXT"), (1, "x" * 65536), (0, "TEXT"), (1, "%%u%%u%%")))
' "$work"
# The insert of a block inside itself is left out, and said so; the rest imports.
check self-insert 0 '^lumaro: .*: 1 INSERT of a block inside itself was left out$' -- \
  run convert "$work/self.dxf" "$work/self.json"
check undefined-block 1 'Bad data in DXF file' -- run convert "$work/undefined.dxf" "$work/undefined.json"
[ -e "$work/undefined.json" ] && fail bad-blocks-nothing-written "a document was left"
check long-and-code-texts 0 '^$' -- run convert "$work/texts.dxf" "$work/texts.json"

# Cut copies of a drawing and random bytes: every run answers (0 imported,
# 1 refused) with no report of the sanitizers.
answers() {  # answers NAME FILE [OUTPUT]
  local out rc
  out=$(ASAN_OPTIONS=exitcode=99 UBSAN_OPTIONS=halt_on_error=1:exitcode=99 run convert "$2" "${3:-$work/any.json}" 2>&1)
  rc=$?
  if { [ "$rc" = 0 ] || [ "$rc" = 1 ]; } && ! grep -q Sanitizer <<<"$out"; then
    echo "ok   $1 (rc=$rc)"
    passed=$((passed + 1))
  else
    fail "$1" "rc=$rc"
    sed 's/^/  | /' <<<"$out" | head -20
  fi
}
# Without a header (or with unset extents) the entities' own extents place
# the drawing: far from the origin it still imports, at 1:1 and fitted, and
# a POINT at (1000, 1000) draws without a sanitizer report.
printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1000\n21\n1000\n0\nENDSEC\n0\nEOF\n' >"$work/far-line.dxf"
printf '0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n1000\n20\n1000\n0\nENDSEC\n0\nEOF\n' >"$work/far-point.dxf"
for far in far-line far-point; do
  answers "$far-one-to-one" "$work/$far.dxf" "$work/$far.json"
  check "$far-imported" 0 '^$|scaled to fit one page\.$' -- run convert "$work/$far.dxf" "$work/$far.json"
  check "$far-fitted" 0 '^$' -- run convert "$work/$far.dxf" "$work/$far-fit.json" --set 2030:30=1
done
# A drawing in millimetres says how to import it at its true size.
printf '0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n10\n0\nENDSEC\n0\nEOF\n' >"$work/mm.dxf"
check units-said 0 "units are millimetres; .*--set 2030:36=25\.4 --set 2030:35=2\)$" -- run convert "$work/mm.dxf" "$work/mm.json"
check units-true-scale 0 '^$' -- run convert "$work/mm.dxf" "$work/mm-true.json" --set 2030:36=25.4 --set 2030:35=2
whole=$data/layers_r12.dxf
size=$(wc -c <"$whole")
for cut in 1 3 4 12 100 $((size / 3)) $((size / 2)) $((size - 9)) $((size - 1)); do
  head -c "$cut" "$whole" >"$work/cut.dxf"
  answers "cut-$cut" "$work/cut.dxf"
done
for seed in 1 2 3 4; do
  py -c '
import random, sys
random.seed(int(sys.argv[1]))
body = bytes(random.randrange(256) for _ in range(random.randrange(1, 4000)))
sys.stdout.buffer.write((b"  0\nSECTION\n" if int(sys.argv[1]) % 2 else b"") + body)' "$seed" >"$work/random.dxf"
  answers "random-$seed" "$work/random.dxf"
done

check export-default 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/out.dxf"
endings() {  # endings FILE: how every line of the file ends (crlf, lf or cr), or "mixed"
  py -c '
import sys
d = open(sys.argv[1], "rb").read()
crlf, lf, cr = d.count(b"\r\n"), d.count(b"\n"), d.count(b"\r")
print("crlf" if crlf == lf == cr > 0 else "lf" if cr == 0 < lf else "cr" if lf == 0 < cr else "mixed")' "$1"
}
# The default option text: CR LF after every line.
check export-crlf 0 '^crlf$' -- endings "$work/out.dxf"
check export-unix 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/unix.dxf" --set os=unix
check unix-lf 0 '^lf$' -- endings "$work/unix.dxf"
if py -c 'import ezdxf' 2>/dev/null; then
  # The sample's current page, read by ezdxf's ordinary reader: audit
  # clean, one entity per shape, each closed as its shape is.
  check export-entities 0 '^ok$' -- py "$here/dxf_oracle.py" exported "$work/unix.dxf" "$sample"
  # A path of a million points, groups nested 1,000 deep, a text of 64 KB
  # and a long layer name: written whole, with no report of the sanitizers.
  py "$here/dxf_oracle.py" edges "$work/edges.json"
  answers export-edges-answers "$work/edges.json" "$work/edges.dxf"
  check export-edges-written 0 '^ok$' -- py "$here/dxf_oracle.py" edges-written "$work/edges.dxf"
  # Lines, polygons, circles and a group, drawn from ezdxf's reading of
  # the export as our render draws the document.
  py "$here/dxf_oracle.py" shapes "$work/shapes.json"
  check export-shapes 0 '^$' -- run convert "$work/shapes.json" "$work/shapes.dxf"
  check export-shapes-entities 0 '^ok$' -- py "$here/dxf_oracle.py" exported "$work/shapes.dxf" "$work/shapes.json"
  if py -c 'import cairo' 2>/dev/null; then
    check export-shapes-render 0 '^$' -- run render "$work/shapes.json" "$work/shapes.png" --dpi 72
    check export-shapes-drawn 0 '^ok$' -- py "$here/dxf_oracle.py" drawn "$work/shapes.dxf" "$work/shapes.png"
  else
    skip export-shapes-drawn "python3-cairo is not installed"
  fi
else
  skip independent-reader "python3-ezdxf is not installed"
fi

# With every module loaded, as users run it: the Import module's kit row
# for DXF stands behind cadbridge, which takes the file.
use_all_modules
check all-modules-take-dxf 0 '^\.dxf +cadbridge, then Import +cadbridge$' -- run modules
oracle=$here/dxf_oracle.py
if py -c 'import ezdxf' 2>/dev/null; then
  mkdir -p "$work/ezdxf"
  py "$oracle" make "$work/ezdxf"
  for version in R12 R2000 R2018; do
    drawing=$work/ezdxf/entities_$version.dxf
    # The layout's two entities are not the model's, and are said to be left out.
    check "all-modules-import-$version" 0 '^lumaro: .*: 2 paper-space entities were left out$' -- \
      run convert "$drawing" "$work/$version.json"
    check "all-modules-entities-$version" 0 '^ok$' -- py "$oracle" imported "$drawing" "$work/$version.json"
    # Fitted to the page (dialog 2030's first choice), the drawing shows on it.
    check "all-modules-fit-$version" 0 'paper-space entities were left out$' -- \
      run convert "$drawing" "$work/$version-fit.json" --set 2030:30=1
    check "all-modules-render-$version" 0 '^$' -- run render "$work/$version-fit.json" "$work/$version.png" --dpi 72
    if py -c 'import cairo' 2>/dev/null; then
      check "all-modules-drawn-$version" 0 '^ok$' -- \
        py "$oracle" rendered "$drawing" "$work/$version-fit.json" "$work/$version.png"
    else
      skip "all-modules-drawn-$version" "python3-cairo is not installed"
    fi
  done
  # Every sample's export opens with ezdxf's ordinary reader, one entity a
  # shape, closed as the shape is, with lines written as lines or as
  # polylines of two points.
  for doc in "$root"/samples/*.json; do
    name=$(basename "$doc" .json)
    check "all-modules-export-$name" 0 '^(lumaro: .*: page 1 of [0-9]+ written \(the .dxf file holds one page; --page N writes another\))?$' -- \
      run convert "$doc" "$work/all-$name.dxf"
    check "all-modules-export-read-$name" 0 '^ok$' -- py "$oracle" exported "$work/all-$name.dxf" "$doc"
  done
  check all-modules-export-lines 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- run convert "$sample" "$work/all-lines.dxf" --set lines=asLines
  check all-modules-export-lines-read 0 '^ok$' -- py "$oracle" exported "$work/all-lines.dxf" "$sample"
  # The drawing imported at 1:1 lies on the sheet that render draws.
  for version in R12 R2000 R2018; do
    check "all-modules-sheet-render-$version" 0 '^$' -- run render "$work/$version.json" "$work/$version-sheet.png" --dpi 6
    check "all-modules-sheet-$version" 0 '^ok$' -- \
      py "$oracle" sheet "$work/$version.json" "$work/$version-sheet.png" 6
  done
  # Handles are not the entities' identity: a drawing with two entities
  # under one handle imports whole, as the same drawing with its own handles
  # (ezdxf's reading of the duplicate keeps one entity for the handle).
  for version in R12 R2000 R2018; do
    check "all-modules-duplicates-$version" 0 'paper-space entities were left out$' -- \
      run convert "$work/ezdxf/duplicates_$version.dxf" "$work/dup-$version.json"
    check "all-modules-duplicates-read-$version" 0 '^ok$' -- \
      py "$oracle" imported "$work/ezdxf/entities_$version.dxf" "$work/dup-$version.json"
  done
  # A text with an embedded object keeps its own height and angle.
  check all-modules-mtext 0 "^lumaro: .*: The drawing's units are metres; .* at 0\.0254 units an inch \(--set 2030:36=0\.0254 --set 2030:35=2\)$" -- run convert "$work/ezdxf/mtext_R2018.dxf" "$work/mtext.json"
  check all-modules-mtext-read 0 '^ok$' -- py "$oracle" mtext "$work/ezdxf/mtext_R2018.dxf" "$work/mtext.json"
  # Kinds the import leaves out are named, one line each, a solid of 3D
  # modelling as any other.
  check all-modules-left-out 0 '^lumaro: .*: 3 IMAGE entities were left out$
^lumaro: .*: 1 3DSOLID entity was left out$' -- \
    run convert "$work/ezdxf/left_out_R2018.dxf" "$work/left_out.json"
  # Binary DXF is refused in words that name it; a drawing whose header has
  # no extents is placed by its entities' (far beyond the page at 1:1, it is
  # fitted and said so).
  check all-modules-binary 1 'Binary DXF' -- run convert "$work/ezdxf/binary_R2000.dxf" "$work/binary.json"
  check all-modules-far 0 'scaled to fit one page' -- run convert "$work/ezdxf/far_R2000.dxf" "$work/far.json"
  [ -e "$work/binary.json" ] && fail all-modules-refused-nothing-written "a document was left"
  # One whose header says it is too large for 1:1 is fitted to the page, and
  # said so.
  check all-modules-scaled 0 'scaled to fit one page' -- run convert "$work/ezdxf/wide_R2000.dxf" "$work/wide.json"
  check all-modules-scaled-render 0 '^$' -- run render "$work/wide.json" "$work/wide.png" --dpi 72
  check all-modules-scaled-sheet 0 '^ok$' -- py "$oracle" sheet "$work/wide.json" "$work/wide.png" 72
  # A sheet larger than a picture may be at 72 dpi (the 420 x 297 limits at
  # an inch a unit) converts to PNG at the largest resolution under the
  # limit, said on stderr, and the PNG is that whole sheet at it.
  run convert "$work/ezdxf/entities_R2000.dxf" "$work/sheet.png" >"$work/sheet.out" 2>&1
  check all-modules-png 0 '^lumaro: .*: the picture at 72 dpi is more than 33554432 pixels: drawn at [0-9.]+ dpi$' -- \
    bash -c 'cat "$1"; exit "$2"' - "$work/sheet.out" "$?"
  run convert "$work/ezdxf/entities_R2000.dxf" "$work/sheet.json" 2>/dev/null
  dpi=$(sed -n 's/.*drawn at \([0-9.]*\) dpi$/\1/p' "$work/sheet.out")
  check all-modules-png-sheet 0 '^ok$' -- py -c '
import json, sys
from PIL import Image
Image.MAX_IMAGE_PIXELS = None
top, left, bottom, right = json.load(open(sys.argv[1]))["pages"][0]["rect"]
picture = Image.open(sys.argv[2])
w, h = picture.size
scale = float(sys.argv[3]) / 72
problems = []
if abs(w - (right - left) * scale) > 1 or abs(h - (bottom - top) * scale) > 1:
    problems.append(f"{w} x {h} pixels for a sheet of {right - left} x {bottom - top} points")
if not 0.99 * 2 ** 25 < w * h <= 2 ** 25:
    problems.append(f"{w * h} pixels, not just under the limit")
if picture.convert("L").point(lambda v: 255 - v).getbbox() is None:
    problems.append("nothing of the drawing shows")
print("; ".join(problems) or "ok")' "$work/sheet.json" "$work/sheet.png" "$dpi"
else
  skip all-modules-ezdxf "python3-ezdxf is not installed"
fi
finish
