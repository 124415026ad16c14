#!/usr/bin/env bash
# Raster files through the raster module: in through its import, out through
# its export, checked with readers no one here wrote.
# usage: raster_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

images=$root/modules/rasterport/tests/data/import
if [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null || ! command -v identify >/dev/null; then
  skip raster "the raster module or ImageMagick is missing"
  exit 0
fi
use_modules rasterport
same_pixels() {  # same_pixels A B: equal size and RGB samples by ImageMagick
  [ "$(identify -format '%w %h' "$1")" = "$(identify -format '%w %h' "$2")" ] &&
    cmp -s <(convert "$1" -depth 8 rgb:-) <(convert "$2" -depth 8 rgb:-)
}
for pair in palette.bmp:png rgb.png:bmp rgb.png:tif mono.bmp:tif palette.bmp:pcx rgb.tif:tga; do
  in=${pair%%:*} ext=${pair##*:}
  check "convert-$in-to-$ext" 0 '^$' -- run convert "$images/$in" "$work/out-$in.$ext"
  check "convert-$in-to-$ext-pixels" 0 '' -- same_pixels "$images/$in" "$work/out-$in.$ext"
done
# The GIF row goes through the module's own GIF coder.
if command -v gifsicle >/dev/null; then
  check convert-rgb-to-gif 0 '^$' -- run convert "$images/rgb.png" "$work/web.gif"
  check convert-gif-reads 0 'logical screen 21x13' -- gifsicle --info "$work/web.gif"
else
  skip convert-gif-reads "gifsicle is not installed"
fi
check convert-png-checks 0 'OK' -- pngcheck "$work/out-palette.bmp.png"
check convert-tif-checks 0 'Image Width: 21 Image Length: 13' -- tiffinfo "$work/out-rgb.png.tif"
check convert-doc-has-paint 0 '"kind": 55' -- sh -c "'$lumaro' --quiet --modules '$modules' convert '$images/rgb.png' '$work/picture.json' && cat '$work/picture.json'"
check convert-doc-to-tif 0 '^$' -- run convert "$work/picture.json" "$work/doc.tif"
check convert-doc-to-tif-pixels 0 '' -- same_pixels "$images/rgb.png" "$work/doc.tif"
# Objects that are no one picture are drawn into one, the page as the host draws it.
cat > "$work/shapes.json" <<'JSON'
{"format": "lumaro-document", "version": 1,
 "document": {"kind": "illustration", "layout": "sheets", "units": "points", "pageSize": [612, 792],
              "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
              "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}},
 "inks": [], "strokes": [],
 "pages": [{"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 792, 612], "layers": [
   {"name": "Layer 1", "visible": true, "printable": true, "locked": false, "grayed": false, "hasColor": false,
    "whiteFill": false, "protected": false, "restricted": false, "special": false, "shared": false,
    "notEditable": false, "notExportable": false,
    "objects": [{"kind": 4, "bounds": [10, 10, 20, 20], "frame": [10, 10, 20, 20]}]}]}]}
JSON
check convert-shapes-to-png 0 '^$' -- run convert "$work/shapes.json" "$work/shapes.png"
check convert-shapes-png-is-the-page 0 '^612x792$' -- identify -format '%wx%h' "$work/shapes.png"

# With every module loaded, as users run it.
use_all_modules
# Pictures go to rasterport before the Import module's kit rows.
check all-modules-convert-doc-has-paint 0 '"kind": 55' -- sh -c "'$lumaro' --quiet --modules '$modules' convert '$images/rgb.png' '$work/all-picture.json' && cat '$work/all-picture.json'"
check all-modules-convert-doc-to-tif 0 '^$' -- run convert "$work/all-picture.json" "$work/all-doc.tif"
check all-modules-convert-doc-to-tif-pixels 0 '' -- same_pixels "$images/rgb.png" "$work/all-doc.tif"
finish
