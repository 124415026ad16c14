#!/usr/bin/env bash
# Docked type panes: with every module loaded and double-byte text on, a
# played script shows the text ruler (Ctrl+Alt+T: the Type palette) and
# the vertical text ruler (Ctrl+Alt+W). Showing the palette shows the
# document's own rulers first (16 pixels), and the host lays its document
# window out around them all: Python reads the window's items from the
# snapshot folder, Pillow checks that the palette's and the vertical ruler's
# pictures fill the bands the view gave up beside the rulers, and that the
# palette's divider before the tab toolbar is drawn sunken. Hiding the text
# ruler again gives the view its room back but for the rulers; View > Rulers
# hides the rulers, and the host's rulers message takes the palette away.
# The document saved with the panes shown opens with them again.
# usage: type_panes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_panes "the type module is not built"
  exit 0
fi
python=/usr/bin/python3
doc=$root/modules/fontstyler/tests/data/ruler-letter.json
text=/pages/0/layers/0/objects/0

cat >"$work/both.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"key": "W", "modifiers": ["control", "alt"]}]
JSON
check panes-play 0 '^$' -- run --double-byte-text --snapshot "$work/both" play "$doc" "$work/both.json" \
  "$work/both-out.json"

# The window's items and the pictures of the two panes, compared.
bands() {
  "$python" - "$1" <<'PY'
import glob, json, sys
import numpy as np
from PIL import Image
layout = json.load(open(sys.argv[1] + "/host-document-window.json"))
items = layout["items"]
view, side, top, bar = items["1"], items["7"], items["8"], items["2"]
rulers = layout["rulers"]
print("rulers", rulers, "top band", top["height"], "over", top["width"])
print("view from", view["top"], "to", view["top"] + view["height"], "beside", side["width"])
print("side band right of view:", side["left"] == view["left"] + view["width"] and side["top"] == top["height"] - rulers)
print("scroll bar right of band:", bar["left"] == side["left"] + side["width"])
def last(dialog):
    shots = sorted(glob.glob("%s/*-fontstyler-%d-end.png" % (sys.argv[1], dialog)))
    return np.asarray(Image.open(shots[-1]).convert("RGB")).astype(int) if shots else None
palette, ruler = last(9998), last(3003)
# The palette over the horizontal ruler, the vertical text ruler right of
# the document's vertical one.
print("palette over the rulers:", palette is not None and palette.shape[:2] == (top["height"] - rulers, top["width"]))
print("ruler beside the rulers:", ruler is not None and ruler.shape[:2] == (side["height"], side["width"] - rulers))
# The divider's two columns over its height: shadow left, white right.
shadow = palette[3:20, 743]
white = palette[3:20, 744]
print("divider sunken:", bool((shadow == [128, 128, 128]).all() and (white == 255).all()))
PY
}
check panes-bands 0 '^rulers 16 top band 52 over [0-9]+$
^view from 52 to [0-9]+ beside 32$
^side band right of view: True$
^scroll bar right of band: True$
^palette over the rulers: True$
^ruler beside the rulers: True$
^divider sunken: True$' -- bands "$work/both"

# The document saved with its panes shown opens with them docked again.
echo '[{"clock": 1}]' >"$work/none.json"
check panes-reopen-play 0 '^$' -- run --double-byte-text --snapshot "$work/reopened" play "$work/both-out.json" \
  "$work/none.json" "$work/reopened-out.json"
check panes-reopen 0 '^rulers 16 top band 52 over [0-9]+$
^view from 52 to [0-9]+ beside 32$
^side band right of view: True$
^scroll bar right of band: True$
^palette over the rulers: True$
^ruler beside the rulers: True$
^divider sunken: True$' -- bands "$work/reopened"

# Shown and hidden again: the rulers keep their band, the palette is no
# longer open at the end.
cat >"$work/again.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"key": "T", "modifiers": ["control", "alt"]}]
JSON
check panes-hidden-play 0 '^$' -- run --snapshot "$work/again" play "$doc" "$work/again.json" "$work/again-out.json"
window() {
  "$python" - "$1" <<'PY'
import glob, json, os, sys
path = sys.argv[1] + "/host-document-window.json"
layout = json.load(open(path)) if os.path.exists(path) else None
palette = glob.glob(sys.argv[1] + "/*-fontstyler-9998-end.png")
if layout is None:
    print("no layout,", "palette" if palette else "no palette")
else:
    print("rulers", layout["rulers"], "view from", layout["items"]["1"]["top"], "left", layout["items"]["1"]["left"],
          "palette" if palette else "no palette")
PY
}
check panes-hidden 0 '^rulers 16 view from 16 left 16 no palette$' -- window "$work/again"

# View > Rulers hides the document's rulers: the panes go with them, and
# shown again the rulers bring no pane back.
cat >"$work/view.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"menu": ["View", "Rulers"]}]
JSON
check panes-rulers-off-play 0 '^$' -- run --snapshot "$work/view" play "$doc" "$work/view.json" "$work/view-out.json"
check panes-rulers-off 0 '^no layout, no palette$' -- window "$work/view"
cat >"$work/view-again.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"menu": ["View", "Rulers"]}, {"menu": ["View", "Rulers"]}]
JSON
check panes-rulers-on-play 0 '^$' -- run --snapshot "$work/view-again" play "$doc" "$work/view-again.json" \
  "$work/view-again-out.json"
check panes-rulers-on 0 '^rulers 16 view from 16 left 16 no palette$' -- window "$work/view-again"
finish
