#!/usr/bin/env bash
# A long animated GIF export shows its progress and can be stopped: a
# 200-page document leaves through the animated GIF writer with every module
# loaded, the host's progress lines on stderr naming the palette's stages
# and each frame, a still GIF its colour reduction's; gifsicle reads the
# finished file. A user who stops the progress part-way (a play script's
# "cancel-progress") gets a failed run and no file.
# usage: raster_animation_progress_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x /usr/bin/gifsicle ]; then
  skip raster-animation-progress "the raster module or gifsicle is missing (tools/install-deps.sh installs them)"
  exit 0
fi
# Not --quiet: off a terminal the host prints a line for each new stage.
run() { "$lumaro" --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }

# 200 pages, a red square a little further right on each.
"$python" - "$work/pages.json" <<'EOF'
import json, sys
def page(n):
    x = n % 60
    layer = {"name": "Layer 1", "visible": True, "printable": True, "locked": False, "grayed": False,
             "hasColor": False, "whiteFill": False, "protected": False, "restricted": False, "special": False,
             "shared": False, "notEditable": False, "notExportable": False,
             "objects": [{"kind": 4, "bounds": [5, x, 15, x + 10], "frame": [5, x, 15, x + 10], "fill": 0}]}
    return {"name": "", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 20, 70], "layers": [layer]}
json.dump({"format": "lumaro-document", "version": 1,
           "document": {"kind": "illustration", "layout": "pages", "units": "points", "pageSize": [70, 20],
                        "facingPages": 0, "margins": [0, 0, 0, 0], "animation": 0,
                        "color": {"model": "rgb ", "components": [0, 0, 0, 0], "tint": 65535}},
           "inks": [{"type": "solid", "name": "Red",
                     "color": {"model": "rgb ", "components": [65535, 0, 0, 0], "tint": 65535}}],
           "strokes": [], "pages": [page(n) for n in range(200)]},
          open(sys.argv[1], "w"))
EOF

# 1. The run's progress: the shared palette's two stages, then every frame.
check progress-lines 0 '^lumaro: Animated GIF:Creating histogram\.\.\.$
^lumaro: Animated GIF:Creating image palette\.\.\.$
^lumaro: Processing Frame 1 \.\.\.$
^lumaro: Processing Frame 2 \.\.\.$
^lumaro: Processing Frame 200 \.\.\.$' -- run convert "$work/pages.json" "$work/all.gif" --exporter "GIF Animated"
frames=$(run convert "$work/pages.json" "$work/again.gif" --exporter "GIF Animated" 2>&1 | grep -c '^lumaro: Processing Frame')
[ "$frames" = 200 ] && pass progress-every-frame || fail progress-every-frame "$frames frame lines"
# gifsicle reads the finished file: 200 images on a 70x20 screen.
check gifsicle-reads 0 '^\* .* 200 images$
logical screen 70x20' -- /usr/bin/gifsicle --info "$work/all.gif"

# A still GIF shows its colour reduction's stages.
check still-progress 0 '^lumaro: GIF:Creating image palette\.\.\.$
^lumaro: GIF:Mapping colors\.\.\.$
^lumaro: GIF:Processing new image\.\.\.$' -- run convert "$work/pages.json" "$work/still.gif"
# Dithered (box 250, amount 260), the diffused colours are counted again
# before they are mapped; gifsicle reads the file.
check still-dithered-progress 0 '^lumaro: GIF:Creating image palette\.\.\.$
^lumaro: GIF:Dithering\.\.\.$
^lumaro: GIF:Creating auxiliary histogram\.\.\.$
^lumaro: GIF:Mapping colors\.\.\.$
^lumaro: GIF:Processing new image\.\.\.$' -- run convert "$work/pages.json" "$work/dithered.gif" --set 250=1 --set 260=100
check still-dithered-reads 0 'logical screen 70x20' -- /usr/bin/gifsicle --info "$work/dithered.gif"

# 2. Stopped while the frames are processed (update 50 of the display):
#    the run fails and writes nothing.
echo '[{"cancel-progress": 50}]' >"$work/cancel.json"
check cancelled-fails 1 'cancelled\.gif: the export was cancelled$' -- run play "$work/pages.json" "$work/cancel.json" "$work/cancelled.gif" --exporter "GIF Animated"
[ ! -e "$work/cancelled.gif" ] && pass cancelled-writes-nothing || fail cancelled-writes-nothing "written"
left=$(find "$work" -maxdepth 1 -name '*cancelled*' | wc -l)
[ "$left" = 0 ] && pass cancelled-leaves-no-temporary || fail cancelled-leaves-no-temporary "$left files"
# 3. Stopped during the palette's first stage (update 1): nothing either.
echo '[{"cancel-progress": 1}]' >"$work/early.json"
check cancelled-early-fails 1 'early\.gif: the export was cancelled$' -- run play "$work/pages.json" "$work/early.json" "$work/early.gif" --exporter "GIF Animated"
[ ! -e "$work/early.gif" ] && pass cancelled-early-writes-nothing || fail cancelled-early-writes-nothing "written"

finish
