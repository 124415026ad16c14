#!/usr/bin/env bash
# The command line: listing, one-line errors and exit codes.
# usage: cli_test.sh LUMARO MODULE_DIR
set -u
lumaro=$1
modules=$2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check NAME EXPECTED_RC PATTERN -- COMMAND...
  local name=$1 expected=$2 pattern=$3
  shift 4
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$expected" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: rc=$rc (wanted $expected), output:"
    sed 's/^/  | /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check help 0 '^usage: lumaro' -- "$lumaro" --help
check lists-probe 0 "^'PRBE' +shellprobe +8\.0\.0 +running$" -- "$lumaro" --modules "$modules" modules
check no-command 2 '^usage: lumaro' -- "$lumaro"
check unknown-command 2 "^lumaro: unknown command 'frobnicate'" -- "$lumaro" frobnicate
check missing-folder 1 '^lumaro: .*/absent: no such module folder$' -- "$lumaro" --modules "$work/absent" modules

mkdir "$work/bad"
cp "$modules/shellprobe.LMT" "$work/bad/"
echo "not a library" > "$work/bad/broken.LMT"
check not-a-module 1 '^lumaro: .*broken\.LMT: not a module' -- "$lumaro" --modules "$work/bad" modules
check good-beside-bad 1 "^'PRBE' +shellprobe" -- "$lumaro" --modules "$work/bad" modules
passes=7

# The import module and the file types it offers from the kit folder beside
# the program.
if [ -e "$modules/Import.LMT" ]; then
  listing=$("$lumaro" --modules "$modules" modules 2>&1)
  check lists-import 0 "^'ioft' +Import +8\.0\.0 +running$" -- echo "$listing"
  check import-types 0 '^ +import +35  Micrografx Draw \(\*\.DRW\)  \*\.DRW$' -- echo "$listing"
  check import-hpgl 0 '^ +import +45  HPGL \(\*\.HGL;\*\.HPGL\)  \*\.HGL;\*\.HPGL$' -- echo "$listing"
  count=$(awk "/^'ioft'/ {on = 1; next} /^'/ {on = 0} on && /^ +import/" <<<"$listing" | wc -l)
  check import-type-count 0 '^32$' -- echo "$count"
  passes=$((passes + 4))
fi

# convert: host documents in and out, one-line errors, nothing half-written.
sample=$(dirname "$0")/../../samples/sample.json
cat > "$work/small.json" <<'JSON'
{"format": "lumaro-document", "version": 1,
 "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [612, 792],
              "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
              "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}},
 "inks": [{"type": "solid", "name": "Red", "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}}],
 "strokes": [],
 "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 792, 612], "layers": [
   {"name": "Layer 1", "visible": true, "printable": true, "locked": false, "grayed": false, "hasColor": false,
    "whiteFill": false, "protected": false, "restricted": false, "special": false, "shared": false,
    "notEditable": false, "notExportable": false,
    "objects": [{"kind": 4, "bounds": [10, 10, 20, 20], "frame": [10, 10, 20, 20], "fill": 0}]}]}]}
JSON
run() { "$lumaro" --modules "$modules" "$@"; }
check convert-small 0 '^$' -- run convert "$work/small.json" "$work/a.json"
check convert-again 0 '^$' -- run convert "$work/a.json" "$work/b.json"
check convert-same-bytes 0 '' -- cmp "$work/a.json" "$work/b.json"
check convert-to 0 '^$' -- run convert "$work/a.json" "$work/e.out" --to json
check convert-to-same-bytes 0 '' -- cmp "$work/a.json" "$work/e.out"
passes=$((passes + 5))
# The sample holds text: with a text codec it round-trips byte for byte,
# without one it is refused by name and nothing is written.
if run convert "$sample" "$work/s1.json" >/dev/null 2>&1; then
  check convert-sample-again 0 '^$' -- run convert "$work/s1.json" "$work/s2.json"
  check convert-sample-same-bytes 0 '' -- cmp "$work/s1.json" "$work/s2.json"
else
  check convert-sample-needs-text 1 \
    '^lumaro: .*sample\.json: /pages/2/layers/0/objects/0/content: no content codec for kind 2$' -- \
    run convert "$sample" "$work/s1.json"
  check convert-sample-left-nothing 1 '' -- test -e "$work/s1.json"
fi
passes=$((passes + 2))
sed 's/"fill": 0/"fill": 3/' "$work/small.json" > "$work/bad.json"
check convert-bad-reference 1 '^lumaro: .*bad\.json: /pages/0/layers/0/objects/0/fill: no ink 3 \(the file has 1\)$' -- \
  run convert "$work/bad.json" "$work/c.json"
check convert-bad-left-nothing 1 '' -- test -e "$work/c.json"
cp "$work/a.json" "$work/keep.json"
check convert-bad-keeps-old 1 '^lumaro: ' -- run convert "$work/bad.json" "$work/keep.json"
check convert-old-kept 0 '' -- cmp "$work/a.json" "$work/keep.json"
check convert-no-exporter 1 '^lumaro: no module exports \.abc$' -- run convert "$work/small.json" "$work/x.abc"
check convert-no-export-file 1 '' -- test -e "$work/x.abc"
touch "$work/picture.svg"
check convert-no-importer 1 '^lumaro: no module imports \.svg$' -- run convert "$work/picture.svg" "$work/x.json"
check convert-missing 1 '^lumaro: .*absent\.json: cannot open' -- run convert "$work/absent.json" "$work/x.json"
check convert-usage 2 '^lumaro: usage: lumaro convert' -- run convert "$work/small.json"
check convert-set-on-json 1 '^lumaro: --set is for exporters' -- \
  run convert "$work/small.json" "$work/d.json" --set reso=72
passes=$((passes + 10))

# Raster files through the raster module: in through its import, out through
# its export, checked with readers no one here wrote.
images=$(dirname "$0")/../../modules/rasterport/tests/data/import
if [ -e "$modules/rasterport.LMT" ] && command -v convert >/dev/null && command -v identify >/dev/null; then
  same_pixels() {  # same_pixels A B: equal size and RGB samples by ImageMagick
    [ "$(identify -format '%w %h' "$1")" = "$(identify -format '%w %h' "$2")" ] &&
      cmp -s <(convert "$1" -depth 8 rgb:-) <(convert "$2" -depth 8 rgb:-)
  }
  for pair in palette.bmp:png rgb.png:bmp rgb.png:tif mono.bmp:tif palette.bmp:pcx rgb.tif:tga; do
    in=${pair%%:*} ext=${pair##*:}
    check "convert-$in-to-$ext" 0 '^$' -- run convert "$images/$in" "$work/out-$in.$ext"
    check "convert-$in-to-$ext-pixels" 0 '' -- same_pixels "$images/$in" "$work/out-$in.$ext"
    passes=$((passes + 2))
  done
  # The GIF row goes through the module's own GIF coder.
  if command -v gifsicle >/dev/null; then
    check convert-rgb-to-gif 0 '^$' -- run convert "$images/rgb.png" "$work/web.gif"
    check convert-gif-reads 0 'logical screen 21x13' -- gifsicle --info "$work/web.gif"
    passes=$((passes + 2))
  fi
  check convert-png-checks 0 'OK' -- pngcheck "$work/out-palette.bmp.png"
  check convert-tif-checks 0 'Image Width: 21 Image Length: 13' -- tiffinfo "$work/out-rgb.png.tif"
  # A document file holds a paint object once the host has a content codec
  # for it; until then the import works and the save refuses by name.
  if run convert "$images/rgb.png" "$work/picture.json" >/dev/null 2>&1; then
    check convert-doc-has-paint 0 '"kind": 55' -- cat "$work/picture.json"
    check convert-doc-to-tif 0 '^$' -- run convert "$work/picture.json" "$work/doc.tif"
    check convert-doc-to-tif-pixels 0 '' -- same_pixels "$images/rgb.png" "$work/doc.tif"
  else
    check convert-png-to-doc-needs-codec 1 'no content codec for kind 55$' -- \
      run convert "$images/rgb.png" "$work/picture.json"
  fi
  check convert-empty-doc-to-png 1 'the export failed' -- run convert "$work/small.json" "$work/empty.png"
  check convert-empty-left-nothing 1 '' -- test -e "$work/empty.png"
  passes=$((passes + 8))
fi
# Flash: the sample as one movie and as a file per page, each read back by
# an SWF parser no one here wrote.
if [ -e "$modules/Flash.LMT" ]; then
  swf_summary() {  # swf_summary FILE: signature, frames, whether the stated length is the size, shapes
    /usr/bin/python3 -c '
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
  passes=$((passes + 3))
  if /usr/bin/python3 -c 'import yaswfp' 2>/dev/null; then
    check swf-movie-parses 0 '^FWS 3 frames, length ok, [1-9][0-9]* shapes, [1-9][0-9]* placed$' -- \
      swf_summary "$work/sample.swf"
    for page in Shapes Groups Text; do
      check "swf-page-$page-parses" 0 '^FWS 1 frames, length ok, [0-9]+ shapes' -- swf_summary "$work/pages-$page.swf"
    done
    passes=$((passes + 4))
  else
    echo "skip swf-parses: python3-yaswfp is not installed"
  fi
fi
# Dialogs: a picture of each one shown, and item answers from the command line.
# A bitmap whose two resolutions differ makes the importer ask for one.
bmp=$(dirname "$0")/../../modules/rasterport/tests/data/import/palette.bmp
cp "$bmp" "$work/odd.bmp"
printf '\x10\x27\x00\x00' | dd of="$work/odd.bmp" bs=1 seek=42 conv=notrunc 2>/dev/null
check snapshot-needs-folder 2 '^lumaro: --snapshot needs a folder$' -- "$lumaro" modules --snapshot
check set-unknown-item 1 '^lumaro: --set 5=1: no dialog showed item 5 that takes a value$' -- \
  run --snapshot "$work/shots" --set 17210=150 --set 5=1 convert "$work/odd.bmp" "$work/odd.json"
check set-known-item-taken 1 '' -- grep -q 17210 <<<"$("$lumaro" --modules "$modules" --snapshot "$work/shots2" \
  --set 17210=150 convert "$work/odd.bmp" "$work/odd.json" 2>&1)"
check snapshot-written 0 '^89504e470d0a1a0a$' -- sh -c "head -c 8 '$work/shots/01-rasterport-17110.png' | od -An -tx1 | tr -d ' \n'; echo"
check snapshot-only-dialogs-shown 0 '^01-rasterport-17110\.png$' -- ls "$work/shots"
passes=$((passes + 5))

# PDF through the PDF module: checked, measured and rendered by readers no one
# here wrote, each page within 1% of the host's own rendering (pixels that
# differ by more than a quarter of the range; edges are smoothed differently).
if [ -e "$modules/docpress.LMT" ] && command -v qpdf >/dev/null && command -v pdftoppm >/dev/null &&
  command -v compare >/dev/null; then
  check convert-sample-to-pdf 0 '^$' -- run convert "$sample" "$work/sample.pdf"
  check pdf-qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/sample.pdf"
  check pdf-pages 0 '^Pages: +3$' -- pdfinfo "$work/sample.pdf"
  check pdf-page-size 0 '^Page size: +612 x 792 pts' -- pdfinfo "$work/sample.pdf"
  passes=$((passes + 4))
  close_to_host() {  # close_to_host PAGE
    local differ
    run render "$sample" "$work/host-$1.png" --page "$1" || return 1
    pdftoppm -r 72 -f "$1" -l "$1" -singlefile -png "$work/sample.pdf" "$work/pdf-$1" || return 1
    differ=$(compare -metric AE -fuzz 25% "$work/host-$1.png" "$work/pdf-$1.png" /dev/null 2>&1)
    echo "$differ pixels differ"
    [ "${differ%%.*}" -le $((612 * 792 / 100)) ]
  }
  for page in 1 2 3; do
    check "pdf-page-$page-pixels" 0 'pixels differ' -- close_to_host "$page"
    passes=$((passes + 1))
  done
  if command -v script >/dev/null; then
    rm -f "$work/bar.pdf"
    check pdf-progress-bar 0 '100%' -- script -qec "'$lumaro' --modules '$modules' convert '$sample' '$work/bar.pdf'" /dev/null
    passes=$((passes + 1))
  fi
fi
# SVG: the sample as one file and as one file per page; each file is
# well-formed XML and renders. Each page file is compared with the host's own
# picture of the page at 72 dpi: pixels whose colour differs by more than 25%
# (ImageMagick's fuzz) must stay below 2% of the page (antialiased edges and
# glyph outlines differ between the two rasterisers).
svgdir="$work/svg"
mkdir -p "$svgdir/pages"
check svg-single 0 '^$' -- run convert "$sample" "$svgdir/sample.svg" --set separatePages=0
check svg-single-xml 0 '' -- xmllint --noout "$svgdir/sample.svg"
check svg-single-renders 0 '' -- rsvg-convert -o "$svgdir/sample.png" "$svgdir/sample.svg"
check svg-pages 0 '^$' -- run convert "$sample" "$svgdir/pages/sample.svg"
passes=$((passes + 4))
page=0
for file in "$svgdir"/pages/*.svg; do
  [ -e "$file" ] || { echo "FAIL svg-pages: no page files"; failures=$((failures + 1)); break; }
  page=$((page + 1))
done
index=0
for name in $(python3 -c 'import json,sys; print(" ".join(p["name"].replace(" ", "_") for p in json.load(open(sys.argv[1]))["pages"]))' "$sample"); do
  index=$((index + 1))
  file="$svgdir/pages/$name.svg"
  check "svg-page-$index-xml" 0 '' -- xmllint --noout "$file"
  check "svg-page-$index-renders" 0 '' -- rsvg-convert -o "$svgdir/page$index.png" "$file"
  check "svg-page-$index-host" 0 '' -- run render "$sample" "$svgdir/host$index.png" --page "$index"
  differing=$(compare -metric AE -fuzz 25% "$svgdir/page$index.png" "$svgdir/host$index.png" null: 2>&1 || true)
  size=$(identify -format '%w*%h' "$svgdir/host$index.png")
  limit=$(( $(echo "$size") / 50 ))
  check "svg-page-$index-matches" 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"
  passes=$((passes + 4))
done
[ "$index" -gt 1 ] && [ "$page" = "$index" ] || { echo "FAIL svg-page-count: $page files for $index pages"; failures=$((failures + 1)); }
passes=$((passes + 1))

# HTML: the sample as a page set (its export folder, resource folder and main
# file) and as one XHTML file with options from the option text. Every file
# passes tidy without errors; the pictures, laid on a white page where the
# markup puts them, match the host's rendering of the page (text boxes, which
# are text in the markup, are the allowed difference: 1/25 of the page).
htmldir="$work/html"
mkdir -p "$htmldir"
check html-pages 0 '^$' -- run convert "$sample" "$htmldir/sample.htm"
check html-main 0 '' -- test -f "$htmldir/sample/sample.htm" -a -f "$htmldir/sample/sample_n.htm"
check html-resources 0 '' -- test -n "$(ls "$htmldir/sample/_res"/*.gif)"
check html-single 0 '^$' -- run convert "$sample" "$htmldir/single.htm" --set bSeparatePages=0 --set iFileFormat=2
check html-single-xml 0 '' -- xmllint --noout "$htmldir/single/single.htm"
# .html is one of the type's patterns, not its default extension, and keeps its name.
check html-long-extension 0 '^$' -- run convert "$sample" "$htmldir/long.html" --set bSeparatePages=0
check html-long-extension-file 0 '' -- tidy -q -e "$htmldir/long/long.html"
passes=$((passes + 7))
index=0
for file in "$htmldir"/sample/*.htm "$htmldir/single/single.htm"; do
  check "html-tidy-$(basename "$file")" 0 '' -- tidy -q -e "$file"
  passes=$((passes + 1))
done
# The page files are named after the pages; the host renders by number, in the page order of the main file.
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || echo "skip html-page-*-browser: chromium is not installed (tools/install-deps.sh lists it)"
order=$(grep -o 'href="[^"]*\.htm"' "$htmldir/sample/sample_n.htm" | sed -E 's/href="([^"]*)"/\1/')
index=0
for name in $order; do
  index=$((index + 1))
  file="$htmldir/sample/$name"
  [ -f "$file" ] || continue
  check "html-page-$index-host" 0 '' -- run render "$sample" "$htmldir/host$index.png" --page "$index"
  layers=()
  while read -r left top src; do
    layers+=("$htmldir/sample/$src" -geometry "+$left+$top" -composite)
  done < <(tr -d '\n\r' < "$file" | grep -o 'left: [0-9]*px; top: [0-9]*px;[^>]*> *<img src="[^"]*"' |
           sed -E 's/left: ([0-9]+)px; top: ([0-9]+)px;.*src="([^"]*)"/\1 \2 \3/')
  size=$(identify -format '%wx%h' "$htmldir/host$index.png")
  convert -size "$size" xc:white "${layers[@]}" "$htmldir/laid$index.png"
  differing=$(compare -metric AE -fuzz 25% "$htmldir/laid$index.png" "$htmldir/host$index.png" null: 2>&1 || true)
  limit=$(( $(identify -format '%w*%h' "$htmldir/host$index.png") / 25 ))
  check "html-page-$index-matches" 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"
  passes=$((passes + 2))
  # The page as a browser shows it, at one pixel per point like the host's
  # rendering: shapes and pictures where the host has them, within the same
  # tolerance (colours within 25%, at most 1/25 of the page differing: text
  # is set by the browser's own fonts).
  if [ -n "$chromium" ]; then
    rm -f "$htmldir/browser$index.png"
    timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
      --window-size="${size/x/,}" --screenshot="$htmldir/browser$index.png" "file://$(realpath "$file")" >/dev/null 2>&1
    shown=$(compare -metric AE -fuzz 25% "$htmldir/browser$index.png" "$htmldir/host$index.png" null: 2>&1 || true)
    check "html-page-$index-browser" 0 '' -- test "${shown%%[^0-9]*}" -le "$limit"
    passes=$((passes + 1))
  fi
done
[ "$index" -gt 1 ] || { echo "FAIL html-page-count: $index pages in the navigation"; failures=$((failures + 1)); }
passes=$((passes + 1))

echo "$((passes - failures)) passed, $failures failed"
[ "$failures" = 0 ]
