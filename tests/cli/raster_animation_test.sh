#!/usr/bin/env bash
# Animated GIFs through the command line, every module loaded: a slide
# document leaves as one frame a slide, each shown for its slide's display
# time, a document of pages one second a page. ImageMagick and Pillow read
# the files; --exporter names which of the GIF writers writes.
# usage: raster_animation_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x /usr/bin/identify ] || ! "$python" -c 'import PIL' 2>/dev/null; then
  skip raster-animation "the raster module, ImageMagick or Pillow is missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }

# A document of three pages in LAYOUT, each with its display time and a
# red square at another place.
document() {
  "$python" - "$1" "$2" <<'EOF'
import json, sys
def page(duration, x):
    layer = {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
             "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [{"kind": 4, "bounds": [x, 10, x + 20, 30], "frame": [x, 10, x + 20, 30], "fill": 0}]}
    return {"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 60, 80], "frameDuration": duration,
            "layers": [layer]}
json.dump({"format": "lumaro-document", "version": 1,
           "document": {"kind": "illustration", "layout": sys.argv[2], "units": "points", "pageSize": [80, 60],
                        "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
                        "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}},
           "inks": [{"type": "solid", "name": "Red",
                     "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}}],
           "strokes": [], "pages": [page(250, 5), page(40, 30), page(7, 55)]},
          open(sys.argv[1], "w"))
EOF
}
document "$work/slides.json" slides
document "$work/pages.json" pages

# 1. Slides: three frames of the page's size, shown 2.5 s, 0.4 s and 0.07 s.
check slides-animated 0 '^$' -- run convert "$work/slides.json" "$work/slides.gif" --exporter "GIF Animated"
check slides-frame-delays 0 '^250 80x60 40 80x60 7 80x60 $' -- \
  /usr/bin/identify -format '%T %wx%h ' "$work/slides.gif"
# Pillow: the same delays in milliseconds, and frames that differ (the
# square moves), so no frame was written twice.
got=$("$python" - "$work/slides.gif" <<'EOF'
import sys
from PIL import Image, ImageChops, ImageSequence
gif = Image.open(sys.argv[1])
frames = [(f.info["duration"], f.convert("RGB")) for f in ImageSequence.Iterator(gif)]
red = all((255, 0, 0) in [c for _, c in f.getcolors(256)] for _, f in frames)
moved = red and all(ImageChops.difference(a[1], b[1]).getbbox() is not None for a, b in zip(frames, frames[1:]))
print(gif.n_frames, [d for d, _ in frames], moved)
EOF
)
[ "$got" = "3 [2500, 400, 70] True" ] && pass slides-read-by-pillow || fail slides-read-by-pillow "$got"

# 2. Pages of another layout keep one second each, whatever their times.
check pages-animated 0 '^$' -- run convert "$work/pages.json" "$work/pages.gif" --exporter "gif animated"
check pages-frame-delays 0 '^100 100 100 $' -- /usr/bin/identify -format '%T ' "$work/pages.gif"

# 3. Without --exporter the first GIF writer writes one picture; a name no
#    GIF writer has is refused with the names there are, and nothing is written.
#    The one picture is page 1's, and convert names the writer of every page.
check slides-one-picture 0 '^lumaro: .*still.gif: page 1 of 3 written \(--exporter "GIF Animated" writes every page' -- \
  run convert "$work/slides.json" "$work/still.gif"
check still-one-frame 0 '^1$' -- /usr/bin/identify -format '%n\n' "$work/still.gif[0]"
check exporter-unknown 2 "--exporter GIF Anim: no export type of .gif has that name; they are 'GIF/JPEG', 'GIF Animated'" \
  -- run convert "$work/slides.json" "$work/none.gif" --exporter "GIF Anim"
[ ! -e "$work/none.gif" ] && pass exporter-unknown-writes-nothing || fail exporter-unknown-writes-nothing "written"

# 4. "Auto Crop" (item 110): the frames take the drawn area of the pages
#    from the squares' top left (each square 20 wide, shifted 5 down a page).
check auto-crop 0 '^$' -- run convert "$work/pages.json" "$work/cropped.gif" --exporter "GIF Animated" --set 110=1
check auto-crop-size 0 '^21x61 21x61 21x61 $' -- /usr/bin/identify -format '%wx%h ' "$work/cropped.gif"
check auto-crop-squares 0 '^srgb\(255,0,0\) srgb\(255,255,255\)
srgb\(255,255,255\) srgb\(255,0,0\)$' -- \
  /usr/bin/convert "$work/cropped.gif" -coalesce -format '%[pixel:p{10,10}] %[pixel:p{10,30}]\n' info:

finish
