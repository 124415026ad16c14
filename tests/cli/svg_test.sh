#!/usr/bin/env bash
# SVG: the sample as one file and as one file per page; each file is
# well-formed XML and renders. Each page file is compared with the host's own
# picture of the page at 72 dpi: pixels whose colour differs by more than 25%
# (ImageMagick's fuzz) must stay below 2% of the page (antialiased edges and
# glyph outlines differ between the two rasterisers).
# usage: svg_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_modules vectorweb
svgdir="$work/svg"
mkdir -p "$svgdir/pages"
check svg-single 0 '^$' -- run convert "$sample" "$svgdir/sample.svg" --set separatePages=0
check svg-single-xml 0 '' -- xmllint --noout "$svgdir/sample.svg"
check svg-single-renders 0 '' -- rsvg-convert -o "$svgdir/sample.png" "$svgdir/sample.svg"
check svg-single-in-points 0 '' -- grep -q '<svg [^>]*width="[0-9]*pt" height="[0-9]*pt" viewBox=' "$svgdir/sample.svg"
check svg-pages 0 '^$' -- run convert "$sample" "$svgdir/pages/sample.svg"
page=0
for file in "$svgdir"/pages/*.svg; do
  [ -e "$file" ] || { fail svg-pages "no page files"; break; }
  page=$((page + 1))
done
index=0
for name in $(/usr/bin/python3 -c 'import json,sys; print(" ".join(p["name"].replace(" ", "_") for p in json.load(open(sys.argv[1]))["pages"]))' "$sample"); do
  index=$((index + 1))
  file="$svgdir/pages/sample-$name.svg"
  check "svg-page-$index-xml" 0 '' -- xmllint --noout "$file"
  check "svg-page-$index-renders" 0 '' -- rsvg-convert -d 72 -p 72 -o "$svgdir/page$index.png" "$file"
  check "svg-page-$index-host" 0 '' -- run render "$sample" "$svgdir/host$index.png" --page "$index"
  # The page's size is in points: at 72 dpi the reader's picture is the
  # host's, at its own 96 dpi it is a third larger.
  host_size=$(identify -format '%w %h' "$svgdir/host$index.png")
  check "svg-page-$index-size-72" 0 '' -- test "$(identify -format '%w %h' "$svgdir/page$index.png")" = "$host_size"
  rsvg-convert -o "$svgdir/page$index-96.png" "$file"
  read -r host_w host_h <<<"$host_size"
  check "svg-page-$index-size-96" 0 '' -- test "$(identify -format '%w %h' "$svgdir/page$index-96.png")" = "$((host_w * 4 / 3)) $((host_h * 4 / 3))"
  differing=$(compare -metric AE -fuzz 25% "$svgdir/page$index.png" "$svgdir/host$index.png" null: 2>&1 || true)
  limit=$(($(identify -format '%w*%h' "$svgdir/host$index.png") / 50))
  check "svg-page-$index-matches" 0 '' -- test "${differing%%[^0-9]*}" -le "$limit"
done
check svg-page-count 0 '' -- test "$index" -gt 1 -a "$page" = "$index"

# With every module loaded, as users run it.
use_all_modules
check all-modules-svg 0 '^$' -- run convert "$sample" "$svgdir/all.svg" --set separatePages=0
check all-modules-same-svg 0 '' -- cmp "$svgdir/sample.svg" "$svgdir/all.svg"
finish
