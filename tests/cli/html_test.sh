#!/usr/bin/env bash
# HTML: the sample as a page set (its export folder, resource folder and main
# file) and as one XHTML file with options from the option text, in positioned
# boxes and in table layout. Every file passes tidy without errors; the
# pictures, laid on a white page where the markup puts them, match the host's
# rendering of the page (text boxes, which are text in the markup, are the
# allowed difference: 1/25 of the page).
# usage: html_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

# The page pictures are written through the raster module.
use_modules webpage rasterport linkmarks
python_calls
htmldir="$work/html"
mkdir -p "$htmldir"
check html-pages 0 '^$' -- run convert "$sample" "$htmldir/sample.htm" --set iExportMode=2
check html-main 0 '' -- test -f "$htmldir/sample/sample.htm" -a -f "$htmldir/sample/sample_n.htm"
check html-resources 0 '' -- test -n "$(ls "$htmldir/sample/_res"/*.gif)"
# A page of many shapes in positioned boxes, each a picture file of its own:
# every picture the page shows is there, whole, at its box's size, and the
# folder holds nothing else (no temporary, no empty file of a second write).
py "$root/bench/make_shapes_doc.py" "$work/shapes.json" 1 400
check html-positioned-many 0 '' -- run convert "$work/shapes.json" "$htmldir/many.htm" --set iExportMode=2
check html-positioned-pictures 0 '^shown [1-9][0-9]*, missing 0, unreadable 0, wrong size 0, unshown 0, other 0$' -- \
  py "$here/html_pictures_check.py" "$htmldir/many/many.htm" "$htmldir/many/_res"
# Positioned boxes link one style sheet that a CSS parser reads without an
# error: the page rules, then the navigation and index rules, in that order.
check html-style-sheet 0 '^rule \.LmPage$
^rule \.LmParagraph$
^rule \.LmNavig$
^rule \.LmIndex$
^rule #oPointer$
^errors 0$' -- py "$here/css_sheet_check.py" "$htmldir/sample/sample.css"
for file in "$htmldir"/sample/sample-*.htm "$htmldir/sample/sample_n.htm"; do
  check "html-style-link-$(basename "$file")" 0 '' -- \
    test "$(grep -c '<link href="sample.css" rel="stylesheet" type="text/css">' "$file"):$(grep -c '<style' "$file")" = 1:0
done
check html-single 0 '^$' -- run convert "$sample" "$htmldir/single.htm" --set bSeparatePages=0 --set iFileFormat=2 \
  --set iExportMode=2
check html-single-xml 0 '' -- xmllint --noout "$htmldir/single/single.htm"
# .html is one of the type's patterns, not its default extension, and keeps its name.
check html-long-extension 0 '^$' -- run convert "$sample" "$htmldir/long.html" --set bSeparatePages=0
check html-long-extension-file 0 '' -- tidy -q -e "$htmldir/long/long.html"
for file in "$htmldir"/sample/*.htm "$htmldir/single/single.htm"; do
  check "html-tidy-$(basename "$file")" 0 '' -- tidy -q -e "$file"
done
# The page files in the order the navigation bar's page list gives them.
page_files() { grep -o 'aPageList\[[0-9]*\] = "[^"]*"' "$1" | sed -E 's/.*= "([^"]*)"/\1/'; }
# The main file's three frames: the index, the navigation bar and the first page.
check html-frames 0 '^ name="frmIndex"$
^ src="sample_i.htm"$
^ name="frmNavig"$
^ src="sample_n.htm"$
^ name="frmPages"$
^ src="sample-' -- xmllint --html --xpath '//frame/@name | //frame/@src' "$htmldir/sample/sample.htm"
# The page files are named after the pages; the host renders by number, in the page order of the main file.
chromium=$(command -v chromium || true)
[ -n "$chromium" ] || skip html-page-browser "chromium is not installed (tools/install-deps.sh lists it)"
if [ -n "$chromium" ]; then
  # The browser shows the three frames: the index column, the navigation bar over the page, the page.
  timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=800,600 \
    --screenshot="$htmldir/frames.png" "file://$(realpath "$htmldir/sample/sample.htm")" >/dev/null 2>&1
  check html-frames-shown 0 '^255,255,153 255,255,204 255,255,255$' -- py -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
print(" ".join(",".join(map(str, shot.getpixel(p))) for p in ((20, 300), (400, 20), (400, 300))))' "$htmldir/frames.png"
fi
order=$(page_files "$htmldir/sample/sample_n.htm")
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
  limit=$(($(identify -format '%w*%h' "$htmldir/host$index.png") / 25))
  check "html-page-$index-matches" 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"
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
  fi
done
check html-page-count 0 '' -- test "$index" -gt 1

# Table layout, the default: one table per page whose grid a browser's table
# model reads without a contradiction (tests/cli/html_table_cells.py). The
# pictures, laid where that grid puts them, and the browser's view of the page
# match the host's rendering with the text cells masked (the browser sets them
# in its own fonts): at most 1/1000 of the page differs by more than 10%. The
# table is wider and higher than the page by its definer column and row.
# With iTextRendering=3 the text is in the pictures and nothing is masked.
table_pages() {
  local set=$1 name order index=0 file size grid extra_x extra_y texts=0
  order=$(page_files "$htmldir/$set/${set}_n.htm")
  for name in $order; do
    index=$((index + 1))
    file="$htmldir/$set/$name"
    check "html-$set-$index-tidy" 0 '' -- tidy -q -e "$file"
    check "html-$set-$index-grid" 0 '^table ' -- py "$here/html_table_cells.py" "$file"
    grid=$(py "$here/html_table_cells.py" "$file") || continue
    check "html-$set-$index-one-table" 0 '' -- test "$(grep -c '^table ' <<<"$grid")" = 1
    # The page sets show the same pages: the host's rendering made for the
    # positioned boxes serves them too.
    if [ -f "$htmldir/host$index.png" ]; then
      cp "$htmldir/host$index.png" "$htmldir/$set-host$index.png"
    else
      run render "$sample" "$htmldir/$set-host$index.png" --page "$index" >/dev/null 2>&1
    fi
    size=$(identify -format '%wx%h' "$htmldir/$set-host$index.png")
    read -r _ table_w table_h <<<"$(head -1 <<<"$grid")"
    extra_x=$((table_w - ${size%x*}))
    extra_y=$((table_h - ${size#*x}))
    local layers=() masks=()
    while read -r what left top w h src; do
      left=$((left - extra_x))
      top=$((top - extra_y))
      if [ "$what" = img ]; then
        layers+=("$htmldir/$set/$src" -geometry "+$left+$top" -composite)
      else
        masks+=(-draw "rectangle $left,$top $((left + w - 1)),$((top + h - 1))")
      fi
    done < <(grep -E '^(img|text) ' <<<"$grid")
    texts=$((texts + ${#masks[@]}))
    convert "$htmldir/$set-host$index.png" -fill white "${masks[@]}" "$htmldir/$set-host$index-m.png"
    convert -size "$size" xc:white "${layers[@]}" -fill white "${masks[@]}" "$htmldir/$set-laid$index.png"
    local limit=$(($(identify -format "%w*%h" "$htmldir/$set-host$index.png") / 1000)) differing
    differing=$(compare -metric AE -fuzz 10% "$htmldir/$set-laid$index.png" "$htmldir/$set-host$index-m.png" null: 2>&1)
    check "html-$set-$index-matches" 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"
    if [ -n "$chromium" ]; then
      rm -f "$htmldir/$set-browser$index.png"
      timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
        --window-size="$table_w,$table_h" --screenshot="$htmldir/$set-browser$index.png" "file://$(realpath "$file")" \
        >/dev/null 2>&1
      convert "$htmldir/$set-browser$index.png" -crop "$size+$extra_x+$extra_y" +repage -fill white "${masks[@]}" \
        "$htmldir/$set-browser$index-m.png"
      differing=$(compare -metric AE -fuzz 10% "$htmldir/$set-browser$index-m.png" "$htmldir/$set-host$index-m.png" \
        null: 2>&1)
      check "html-$set-$index-browser" 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"
    fi
  done
  check "html-$set-page-count" 0 '' -- test "$index" -gt 1
  check "html-$set-text-cells" 0 '' -- test "$([ "$texts" -gt 0 ] && echo yes || echo no)" = "$2"
}
check html-table 0 '^$' -- run convert "$sample" "$htmldir/table.htm"
table_pages table yes
check html-table-rendered-text 0 '^$' -- run convert "$sample" "$htmldir/drawn.htm" --set iTextRendering=3
table_pages drawn no

# Edge documents: 3,000 overlapping rectangles, rectangles far outside the
# page and across it, a text of 200,000 characters. Each is written as one
# consistent table that passes tidy; the pictures of the first two, laid where
# the grid puts them, match the host's rendering. Shapes that meet are one
# picture of the area around them: the 3,000 rectangles, which all meet, are
# one picture file.
for kind in overlaps far longtext; do
  py "$here/html_edge_document.py" "$sample" "$kind" "$htmldir/$kind.json" 3000
  check "html-edge-$kind" 0 '^$' -- run convert "$htmldir/$kind.json" "$htmldir/$kind.htm" --set bSeparatePages=0
  file="$htmldir/$kind/$kind.htm"
  check "html-edge-$kind-tidy" 0 '' -- tidy -q -e "$file"
  check "html-edge-$kind-grid" 0 '^table ' -- py "$here/html_table_cells.py" "$file"
  [ "$kind" = longtext ] && continue
  grid=$(py "$here/html_table_cells.py" "$file") || continue
  if [ "$kind" = overlaps ]; then
    check html-edge-overlaps-one-picture 0 '^1 1$' -- \
      bash -c 'echo "$(grep -c "^img " <<<"$1") $(ls "$2" | wc -l)"' _ "$grid" "$htmldir/$kind/_res"
  fi
  run render "$htmldir/$kind.json" "$htmldir/$kind-host.png" >/dev/null 2>&1
  size=$(identify -format '%wx%h' "$htmldir/$kind-host.png")
  read -r _ table_w table_h <<<"$(head -1 <<<"$grid")"
  layers=()
  while read -r _ left top _ _ src; do
    layers+=("$htmldir/$kind/$src" -geometry "+$((left - table_w + ${size%x*}))+$((top - table_h + ${size#*x}))" -composite)
  done < <(grep '^img ' <<<"$grid")
  convert -size "$size" xc:white "${layers[@]}" "$htmldir/$kind-laid.png"
  differing=$(compare -metric AE -fuzz 10% "$htmldir/$kind-laid.png" "$htmldir/$kind-host.png" null: 2>&1)
  check "html-edge-$kind-matches" 0 '' -- test "${differing%%[^0-9]*}" -le "$(($(identify -format '%w*%h' "$htmldir/$kind-host.png") / 1000))"
  # The page is drawn as the host draws it, in one drawing: the one picture
  # of the overlapping rectangles (a GIF of their few colours) is the host's
  # rendering pixel for pixel.
  if [ "$kind" = overlaps ]; then
    check html-edge-overlaps-exact 0 '^0( |$)' -- compare -metric AE "$htmldir/$kind-laid.png" "$htmldir/$kind-host.png" null:
  fi
done

# A page of 33,000 boxes has no consistent table (ids stop at 32767): it is
# written in positioned boxes, one line naming the page and the reason, and
# the run succeeds. Its boxes look alike: their one picture is written once.
py "$here/html_edge_document.py" "$sample" crowd "$htmldir/crowd.json" 33000
check html-edge-crowd 0 '^lumaro: html: page 1 is written with positioned boxes: it has 33000 boxes, more than 32767$' -- \
  run convert "$htmldir/crowd.json" "$htmldir/crowd.htm" --set bSeparatePages=0
check html-edge-crowd-boxes 0 '^33000$' -- grep -c 'class="LmObject"' "$htmldir/crowd/crowd.htm"
check html-edge-crowd-tidy 0 '' -- tidy -q -e "$htmldir/crowd/crowd.htm"
check html-edge-crowd-one-file 0 '^1 33000$' -- bash -c \
  'echo "$(ls "$1/_res" | wc -l) $(grep -o "src=\"[^\"]*\"" "$1/crowd.htm" | sort | uniq -c | awk "{print \$1}")"' \
  _ "$htmldir/crowd"

# Slices drawn with the slicer bound the table: each visible part of a slice
# is one picture of its size at its place (the upper of two overlapping
# slices whole, the lower cut around it), read back by a browser's table
# model and by Pillow.
use_modules webpage rasterport linkmarks webcutter
py "$root/modules/webcutter/tests/data/slice_document.py" doc "$htmldir/slices.json"
check html-slices 0 '^$' -- run convert "$htmldir/slices.json" "$htmldir/slices.htm"
for file in "$htmldir"/slices/slices-*.htm; do
  check "html-slices-tidy-$(basename "$file")" 0 '' -- tidy -q -e "$file"
done
slice_pictures() {
  local grid
  grid=$(py "$here/html_table_cells.py" "$1") || return 1
  read -r _ table_w _ <<<"$(head -1 <<<"$grid")"
  grep '^img ' <<<"$grid" | while read -r _ left top w h src; do
    echo "$((left - table_w + 612)) $top $w $h $(py -c 'import sys; from PIL import Image; print("%dx%d" % Image.open(sys.argv[1]).size)' "$(dirname "$1")/$src")"
  done | sort -n
}
check html-slices-page-1 0 '^10 10 40 50 40x50$
^50 10 60 20 60x20$
^50 30 150 90 150x90$' -- slice_pictures "$htmldir/slices/slices-Page_1.htm"
check html-slices-page-2 0 '^0 0 50 50 50x50$
^100 100 200 50 200x50$' -- slice_pictures "$htmldir/slices/slices-Page_2.htm"

# A slice's picture takes the slice's name, alternative text, title and own
# image options (a JPEG of quality 90, as ImageMagick estimates it); the
# cut-off rest of a lower slice keeps a made-up name.
py "$root/modules/webcutter/tests/data/slice_document.py" doc "$htmldir/named.json" --jpeg-quality 90
check html-slices-named 0 '^$' -- run convert "$htmldir/named.json" "$htmldir/named.htm"
check html-slices-named-images 0 '^ src="./_res/logo.jpg"$
^ alt="alt text"$
^ title="title"$' -- \
  xmllint --html --xpath '//img[@title]/@src | //img[@title]/@alt | //img[@title]/@title' \
  "$htmldir/named/named-Page_1.htm"
check html-slices-named-page-2 0 '^ src="./_res/img_22.gif"$
^ alt="alt text"$
^ title="title"$
^ src="./_res/side.gif"$' -- \
  xmllint --html --xpath '//img/@src | //img/@alt | //img/@title' "$htmldir/named/named-Page_2.htm"
if [ -x /usr/bin/identify ]; then
  check html-slices-named-quality 0 '^ok$' -- bash -c \
    "q=\$(/usr/bin/identify -format '%Q' '$htmldir/named/_res/logo.jpg') && [ \"\$q\" -ge 90 ] && echo ok"
fi

# A link whose URL holds a quote, angle brackets, an apostrophe and an
# ampersand cannot end its attribute: the characters a URL may not hold are
# percent-escaped, the ampersand written as markup asks, and tidy finds no
# fault in either layout.
use_modules webpage rasterport linkmarks
py "$here/align_fixture.py" "$htmldir"
url_tag_palette "$htmldir/three-boxes.json"
printf '[{"menu": ["Palettes", "URL Tag..."]}, %s]' "$(url_tag 0 0 "www.example.org/a?b=1&c=\\\"x\\\"<y>'z")" >"$htmldir/quote-tag.json"
check html-quoted-url-tag 0 '^$' -- run play "$htmldir/three-boxes.json" "$htmldir/quote-tag.json" "$htmldir/quoted.json"
for mode in 1 2; do
  check "html-quoted-url-$mode" 0 '^$' -- run convert "$htmldir/quoted.json" "$htmldir/quoted$mode.htm" \
    --set bSeparatePages=0 --set bCreateFolder=0 --set iExportMode=$mode
  check "html-quoted-url-tidy-$mode" 0 '' -- tidy -q -e "$htmldir/quoted$mode.htm"
  check "html-quoted-url-href-$mode" 0 "^http://www[.]example[.]org/a[?]b=1&c=%22x%22%3Cy%3E'z$" -- \
    xmllint --html --xpath 'string(//a/@href | //area/@href)' "$htmldir/quoted$mode.htm"
done
# Slices of one name: the first picture of the run takes it, every other
# one a made-up name of its own, so no picture is written over another.
use_modules webpage rasterport linkmarks webcutter
py "$root/modules/webcutter/tests/data/slice_document.py" doc "$htmldir/twins.json" --name-all twin
check html-slices-twins 0 '^$' -- run convert "$htmldir/twins.json" "$htmldir/twins.htm"
twin_sources() {
  local page src
  for page in "$@"; do
    xmllint --html --xpath '//img/@src' "$page" | sed -E 's/.*src="([^"]*)".*/\1/' | while read -r src; do
      [ -f "$(dirname "$page")/$src" ] || echo "missing $src"
      case $src in ./_res/twin.gif) echo named ;; *) echo "made-up $src" ;; esac
    done
  done | sort | uniq -c | awk '{print $1, $2}'
}
check html-slices-twins-names 0 '^1 made-up$
^1 made-up$
^1 made-up$
^1 made-up$
^1 named$' -- twin_sources "$htmldir/twins/twins-Page_1.htm" "$htmldir/twins/twins-Page_2.htm"

# The title seen through a transparency object is drawn in the page's
# picture through it, as the host draws it, not set as opaque markup text.
py - "$sample" "$work/seen-through.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def walk(o):
    if isinstance(o, dict):
        if o.get("kind") == 2 and o.get("content", {}).get("chars") == "Lumaro sample drawing":
            t, l, b, r = o["frame"]
            o["transparencyObject"] = {"kind": 4, "fill": 0, "frame": [t - 9, l - 9, b + 9, r + 9],
                                       "bounds": [t - 9, l - 9, b + 9, r + 9]}
        for v in o.values(): walk(v)
    elif isinstance(o, list):
        for v in o: walk(v)
walk(doc)
json.dump(doc, open(sys.argv[2], "w"))
PY
for how in plain seen-through; do
  from=$sample
  [ "$how" = plain ] || from=$work/seen-through.json
  run convert "$from" "$htmldir/$how.htm" --set iExportMode=2 --set iTextRendering=2
done
check html-seen-through-drawn 0 '^1 0$' -- bash -c "echo \$(grep -c 'Lumaro sample drawing' \
  '$htmldir/plain/plain-Text.htm' '$htmldir/seen-through/seen-through-Text.htm' | cut -d: -f2)"
# With every module loaded, as users run it.
use_all_modules
check all-modules-html 0 '^$' -- run convert "$sample" "$htmldir/all.htm" --set bSeparatePages=0 --set iFileFormat=2
check all-modules-html-xml 0 '' -- xmllint --noout "$htmldir/all/all.htm"
finish
