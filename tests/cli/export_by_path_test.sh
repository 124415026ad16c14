#!/usr/bin/env bash
# The save to a named path (convert --by-path) reaches each writer that
# saves so, with no dialog, and the file is what the format's own reader
# opens: PNG and GIF (ImageMagick), DXF (ezdxf, the path options deciding
# its line ends and whether lines are written as lines), EPS (Ghostscript),
# Photoshop (psd-tools), PDF (qpdf). A writer that does not save by path
# (HTML) and a path too long for the request fail with their reason and
# leave nothing. The Export menu's commands are greyed while the document
# holds nothing their module writes; the export dialog lists the format
# level each module speaks.
# usage: export_by_path_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
pass() { echo "ok   $1"; passed=$((passed + 1)); }
# A photo, made by ImageMagick, for the Photoshop writer's image document.
/usr/bin/convert -size 40x30 gradient:red-blue "$work/photo.png"

# Raster formats: the raster module's row of the type, its defaults.
for format in png gif tif; do
  check "$format-by-path" 0 '^$' -- run convert "$sample" "$work/page.$format" --by-path
  check "$format-reads" 0 "^${format^^}|^TIFF" -- /usr/bin/identify -format '%m\n' "$work/page.$format"
done

# DXF: "os,1" asks DOS line ends, "os,2" Unix ones; "lines,1" writes lines
# as LINE entities, "lines,0" as polylines.
dxf_counts() {
  /usr/bin/python3 -c "import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
data = open(sys.argv[1], 'rb').read()
msp = doc.modelspace()
print('crlf' if b'\r\n' in data else 'lf', len(msp.query('LINE')), len(msp.query('LWPOLYLINE POLYLINE')))" "$1"
}
check dxf-unix-lines 0 '^$' -- run convert "$sample" "$work/unix.dxf" --by-path --path-options "os,2,lines,1,circles,1"
check dxf-dos-polylines 0 '^$' -- run convert "$sample" "$work/dos.dxf" --by-path --path-options "os,1,lines,0,circles,0"
unix=$(dxf_counts "$work/unix.dxf")
dos=$(dxf_counts "$work/dos.dxf")
[[ $unix == lf\ * ]] && pass dxf-unix-line-ends || fail dxf-unix-line-ends "$unix"
[[ $dos == crlf\ * ]] && pass dxf-dos-line-ends || fail dxf-dos-line-ends "$dos"
read -r _ unix_lines unix_polys <<<"$unix"
read -r _ dos_lines dos_polys <<<"$dos"
[ "$unix_lines" -gt "$dos_lines" ] && [ "$dos_polys" -gt "$unix_polys" ] && pass dxf-lines-option ||
  fail dxf-lines-option "lines,1: $unix; lines,0: $dos"

check eps-by-path 0 '^$' -- run convert "$sample" "$work/page.eps" --by-path
check eps-reads 0 '%%HiResBoundingBox' -- gs -q -dNOSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox "$work/page.eps"
check psd-by-path 0 '^$' -- run convert "$work/photo.png" "$work/photo.psd" --by-path
check psd-reads 0 '^[0-9]+ [0-9]+$' -- /usr/bin/python3 -c "import sys
from psd_tools import PSDImage
p = PSDImage.open(sys.argv[1]); print(p.width, p.height)" "$work/photo.psd"
check pdf-by-path 0 '^$' -- run convert "$sample" "$work/page.pdf" --by-path
check pdf-reads 0 'No syntax or stream encoding errors' -- qpdf --check "$work/page.pdf"

check html-not-by-path 1 'out.html: the .html exporter does not save by path' -- \
  run convert "$sample" "$work/out.html" --by-path
[ ! -e "$work/out.html" ] && [ ! -e "$work/out" ] && pass html-leaves-nothing || fail html-leaves-nothing "$(ls "$work")"
# Each name fits a folder; the whole path does not fit the request.
long=$work/$(printf 'f%.0s' {1..200})
mkdir "$long"
long=$long/$(printf 'n%.0s' {1..100}).png
check long-path-refused 1 'bytes is saved by path' -- run convert "$sample" "$long" --by-path
[ ! -e "$long" ] && pass long-path-leaves-nothing || fail long-path-leaves-nothing "$long written"
check options-need-by-path 2 '--path-options is for --by-path' -- \
  run convert "$sample" "$work/x.dxf" --path-options "os,2"
check set-not-with-by-path 2 '--set is for its dialog' -- run convert "$sample" "$work/x.png" --by-path --set reso=72
check json-not-by-path 2 '--by-path is for exporters' -- run convert "$sample" "$work/x.json" --by-path

# An empty page: the raster and Photoshop commands of the Export menu are
# greyed, with the reason; with the page's objects the command runs.
/usr/bin/python3 -c "import json, sys
doc = json.load(open(sys.argv[1]))
for page in doc['pages']:
    for layer in page['layers']:
        layer['objects'] = []
json.dump(doc, open(sys.argv[2], 'w'))" "$sample" "$work/empty.json"
for command in BMP... Photoshop...; do
  printf '[{"menu": ["Export", "%s"]}]' "$command" >"$work/export.json"
  check "empty-greys-$command" 1 "has no enabled item \"$command\": the document holds nothing it writes" -- \
    run play "$work/empty.json" "$work/export.json" "$work/empty-out.json"
done
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Export", "BMP..."]}, {"file": "%s"}, {"dialog": [1]}]' \
  "$work/played.bmp" >"$work/export.json"
check objects-export 0 '' -- run play "$work/photo.png" "$work/export.json" "$work/played.json"
check objects-export-wrote 0 '^BMP3?$' -- /usr/bin/identify -format '%m\n' "$work/played.bmp"

# The export dialog lists each format with the level its module speaks:
# 10 for the raster module's, 0 for the Photoshop module's.
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}]' "$work/dialog.png" >"$work/dialog.json"
check export-dialog 0 '' -- run --snapshot "$work/shots" play "$sample" "$work/dialog.json" "$work/dialog-out.json"
formats=$(cat "$work/shots/host-export-formats.txt" 2>/dev/null)
check raster-level 0 $'^PNG.*\tmodule rasterport\tlevel 10$' -- echo "$formats"
check photoshop-level 0 $'\tmodule photolayers\tlevel 0$' -- echo "$formats"
check no-level-unanswered 0 $'\tmodule cadbridge$' -- echo "$formats"
finish
