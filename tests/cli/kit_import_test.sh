#!/usr/bin/env bash
# The kit's real filters on the command line: drawings written by
# independent programs (cairo, Ghostscript's ps2ps, Inkscape, our own PDF
# export) are imported and rendered, and each page is compared with an
# independent rendering of the same file: pdftoppm for PDF, Ghostscript for
# PostScript, Inkscape's own reading for WMF. At most 2% of the drawing
# pixels may differ by more than a quarter of the range (edges are smoothed
# differently), 7% on the pages with dashed lines and text: the record
# stream carries dashes as the standard line types (a 12/6 dash comes back
# with the dash type's own lengths) and the host sets text with its own
# metrics. Broken and hostile files fail on one line that keeps the import's
# sentence and adds Ghostscript's reason, write nothing and leave nothing in
# the temporary folder; a run killed during an import takes Ghostscript
# along, and the next run sweeps the folder it left. Pages with shadings are
# held to 3% of their drawing pixels more than 40 levels off.
# usage: kit_import_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
for tool in pdftoppm gs ps2ps; do
  if ! command -v "$tool" >/dev/null; then
    skip kit-import "$tool is not installed"
    exit 0
  fi
done
if [ ! -e "$all_modules/Import.LMT" ] || [ ! -e "$all_modules/docpress.LMT" ] || ! "$python" -c 'import cairo, PIL, numpy'; then
  skip kit-import "the Import or PDF module, python3-cairo, Pillow or numpy is missing"
  exit 0
fi
use_modules Import docpress
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"
drawing=$root/platform/filterkit/tests/cairo_drawing.py
differ=$here/drawing_differ.py

# compare_pages NAME FILE PAGES REFERENCE [PERCENT LEVELS]: FILE imported and
# rendered page by page against REFERENCE-<page>.png; PERCENT and LEVELS,
# when given, are the differ's limits for every page.
compare_pages() {
  local name=$1 file=$2 pages=$3 reference=$4 page tolerance
  check "$name-convert" 0 '' -- run convert "$file" "$work/$name.json"
  for page in $(seq 1 "$pages"); do
    tolerance=2
    [ "$page" = 1 ] && [ "$name" != own-pdf ] && [ "$name" != wmf ] && tolerance=7
    check "$name-page-$page" 0 'drawing pixels differ' -- bash -c \
      "'$lumaro' --quiet --modules '$modules' render '$work/$name.json' '$work/$name-$page.png' --page $page &&
       '$python' '$differ' '$work/$name-$page.png' '$reference-$page.png' ${5:-$tolerance} ${6:-64}"
  done
}

# PDF: cairo's drawing and our own export.
"$python" "$drawing" "$work/cairo.pdf"
for page in 1 2; do pdftoppm -r 72 -f $page -l $page -singlefile -png "$work/cairo.pdf" "$work/cairo-ref-$page"; done
compare_pages cairo-pdf "$work/cairo.pdf" 2 "$work/cairo-ref"
check own-export 0 '' -- run convert "$sample" "$work/own.pdf"
for page in 1 2 3; do pdftoppm -r 72 -f $page -l $page -singlefile -png "$work/own.pdf" "$work/own-ref-$page"; done
compare_pages own-pdf "$work/own.pdf" 3 "$work/own-ref"

# Axial and radial shadings by cairo, drawn over other artwork, clipped and
# in a transparency group, beside text: their bands keep the colours poppler
# paints (at most 3% of the drawing pixels more than 40 levels off) and the
# order in which the page paints them.
shadings=$root/platform/filterkit/tests/cairo_shadings.py
mkdir -p "$work/shadings"
for name in $("$python" "$shadings" "$work/shadings"); do
  pdftoppm -r 72 -singlefile -png "$work/shadings/$name.pdf" "$work/shadings/$name-ref-1"
  compare_pages "shading-$name" "$work/shadings/$name.pdf" 1 "$work/shadings/$name-ref" 3 40
done

# PostScript and EPS by cairo, PostScript rewritten by Ghostscript's ps2ps.
"$python" "$drawing" "$work/cairo.ps"
"$python" "$drawing" "$work/cairo.eps"
ps2ps "$work/cairo.ps" "$work/gs.ps"
for name in cairo gs; do
  gs -q -dSAFER -dBATCH -dNOPAUSE -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sDEVICE=png16m -r72 -sOutputFile="$work/$name-ps-ref-%d.png" "$work/$name.ps"
  compare_pages "$name-ps" "$work/$name.ps" 2 "$work/$name-ps-ref"
done
# The EPS row is not offered for opening (EPS files are placed by the EPSF
# module): an EPS comes in through the PostScript row.
cp "$work/cairo.eps" "$work/eps-as.ps"
gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sDEVICE=png16m -r72 -sOutputFile="$work/eps-ref-1.png" "$work/cairo.eps"
compare_pages eps "$work/eps-as.ps" 1 "$work/eps-ref"
# Areas filled by the even-odd rule, a star that crosses itself and a square
# frame drawn the same way round as its hole, beside one filled by the
# nonzero rule: the even-odd centres stay white, as Ghostscript leaves them.
cat >"$work/eofill.ps" <<'PS'
%!PS
newpath 75 140 moveto 105 10 lineto 10 95 lineto 140 95 lineto 45 10 lineto closepath 1 0 0 setrgbcolor eofill
newpath 160 10 moveto 290 10 lineto 290 140 lineto 160 140 lineto closepath
190 40 moveto 260 40 lineto 260 110 lineto 190 110 lineto closepath 0 0 1 setrgbcolor eofill
newpath 375 140 moveto 405 10 lineto 310 95 lineto 440 95 lineto 345 10 lineto closepath 0 0.5 0 setrgbcolor fill
showpage
PS
gs -q -dSAFER -dBATCH -dNOPAUSE -dTextAlphaBits=4 -dGraphicsAlphaBits=4 -sDEVICE=png16m -r72 -sOutputFile="$work/eofill-ref-1.png" "$work/eofill.ps"
compare_pages eofill "$work/eofill.ps" 1 "$work/eofill-ref" 2

# WMF written by Inkscape, against Inkscape's own reading of it (libwmf's
# wmf2svg stretches the shapes over the whole placeable box, which the
# drawing does not fill), within 2% of the drawing pixels: the rectangle's
# 1.5-point outline keeps its width.
wmf=$root/platform/filterkit/tests/data/shapes.wmf
if command -v inkscape >/dev/null; then
  inkscape "$wmf" --export-type=png --export-background=white \
    --export-filename="$work/wmf-ref-1.png" >/dev/null 2>&1
  compare_pages wmf "$wmf" 1 "$work/wmf-ref" 2
else
  skip wmf "inkscape is not installed"
fi

check nothing-left-behind 0 '^$' -- ls -A "$TMPDIR"

# Broken and hostile files.
head -c 6000 "$work/cairo.pdf" >"$work/cut.pdf"
printf '%%!PS\n(%%pipe%%touch %s) (w) file closefile showpage\n' "$work/ran" >"$work/runs.ps"
printf '%%!PS\n(%s) (w) file dup (x) writestring closefile showpage\n' "$work/wrote" >"$work/writes.ps"
printf '%%!PS\n{ 1 pop } loop\n' >"$work/loops.ps"
"$python" - "$wmf" "$work/long.wmf" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
struct.pack_into("<I", data, 22 + 18, 0x7FFFFFF0)  # the first record claims 4 GB
open(sys.argv[2], "wb").write(data)
PY
for bad in cut.pdf runs.ps writes.ps loops.ps long.wmf; do
  out=$work/$bad.out
  run convert "$work/$bad" "$work/$bad.json" >"$out" 2>&1
  echo "exit $?" >>"$out"
  check "refused-$bad" 0 "^lumaro: .*$bad: " -- cat "$out"
  check "refused-$bad-exit" 0 '^exit 1$' -- tail -n 1 "$out"
  check "refused-$bad-one-line" 0 '^2$' -- bash -c "wc -l <'$out'"
  check "refused-$bad-no-output" 0 '^absent$' -- bash -c "[ -e '$work/$bad.json' ] && echo present || echo absent"
done
check hostile-ran-nothing 0 '^absent$' -- bash -c "[ -e '$work/ran' ] || [ -e '$work/wrote' ] && echo present || echo absent"
# The one line keeps the sentence and adds Ghostscript's reason. An endless
# loop meets its wall-clock and its processor limit together; either may stop it.
check refused-loops-says-why 0 'The file cannot be opened\..* PostScript refused: Ghostscript (did not finish within 15 seconds|used up its 15 s of processor time)' \
  -- cat "$work/loops.ps.out"
check refused-runs-says-why 0 "PostScript refused: Ghostscript's -dSAFER refused an access outside its input \(Error: /invalidfileaccess" \
  -- cat "$work/runs.ps.out"

# Killed during a PostScript import, lumaro takes Ghostscript along; the
# folder the killed run left is swept by the next run that needs one.
"$lumaro" --quiet --modules "$modules" convert "$work/loops.ps" "$work/killed.json" >/dev/null 2>&1 &
killed=$!
ghostscript=
for _ in $(seq 300); do
  ghostscript=$(pgrep -P "$killed" -x gs)
  [ -n "$ghostscript" ] && break
  sleep 0.1
done
check ghostscript-started 0 '^[0-9]+$' -- echo "$ghostscript"
kill -9 "$killed"
wait "$killed" 2>/dev/null
gone() { for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || { echo gone; return; }; sleep 0.1; done; echo "still runs"; }
check ghostscript-died-with-lumaro 0 '^gone$' -- gone "${ghostscript:-0}"
check killed-run-left-its-folder 0 "^lumaro-gs-$killed-" -- ls -A "$TMPDIR"
check import-after-kill 0 '^$' -- run convert "$work/cairo.ps" "$work/after-kill.json"
check nothing-left-after-refusals 0 '^$' -- ls -A "$TMPDIR"

# With every module loaded, as users run it.
use_all_modules
compare_pages all-modules-cairo-pdf "$work/cairo.pdf" 2 "$work/cairo-ref"
compare_pages all-modules-shading "$work/shadings/over-circle.pdf" 1 "$work/shadings/over-circle-ref" 3 40
finish
