#!/usr/bin/env bash
# Docked type panes: with every module loaded and double-byte text on, a
# played script shows the text ruler (Ctrl+Alt+T: the Type palette) and
# the vertical text ruler (Ctrl+Alt+W). The host lays its document window
# out around them: Python reads the window's items from the snapshot
# folder, Pillow checks that the palette's and the vertical ruler's
# pictures fill the bands the view gave up, and that the palette's divider
# before the tab toolbar is drawn sunken. Hiding the text ruler again gives
# the view its room back.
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
items = json.load(open(sys.argv[1] + "/host-document-window.json"))["items"]
view, side, top, bar = items["1"], items["7"], items["8"], items["2"]
print("top band", top["height"], "over", top["width"])
print("view from", view["top"], "to", view["top"] + view["height"], "beside", side["width"])
print("side band right of view:", side["left"] == view["left"] + view["width"] and side["top"] == view["top"])
print("scroll bar right of band:", bar["left"] == side["left"] + side["width"])
def last(dialog):
    shots = sorted(glob.glob("%s/*-fontstyler-%d-end.png" % (sys.argv[1], dialog)))
    return np.asarray(Image.open(shots[-1]).convert("RGB")).astype(int) if shots else None
palette, ruler = last(9998), last(3003)
print("palette fills the top band:", palette is not None and palette.shape[:2] == (top["height"], top["width"]))
print("ruler fills the side band:", ruler is not None and ruler.shape[:2] == (side["height"], side["width"]))
# The divider's two columns over its height: shadow left, white right.
shadow = palette[3:20, 663]
white = palette[3:20, 664]
print("divider sunken:", bool((shadow == [128, 128, 128]).all() and (white == 255).all()))
PY
}
check panes-bands 0 '^top band 36 over [0-9]+$
^view from 36 to [0-9]+ beside 16$
^side band right of view: True$
^scroll bar right of band: True$
^palette fills the top band: True$
^ruler fills the side band: True$
^divider sunken: True$' -- bands "$work/both"

# Shown and hidden again: no band is taken, so the host writes no layout,
# and the palette is no longer open at the end.
cat >"$work/again.json" <<JSON
[{"edit": "$text", "range": [0, 5]}, {"key": "T", "modifiers": ["control", "alt"]},
 {"key": "T", "modifiers": ["control", "alt"]}]
JSON
check panes-hidden-play 0 '^$' -- run --snapshot "$work/again" play "$doc" "$work/again.json" "$work/again-out.json"
check panes-hidden 0 '^no layout, no palette$' -- bash -c \
  "test ! -e '$work/again/host-document-window.json' && ! ls '$work/again/'*-fontstyler-9998-end.png >/dev/null 2>&1 \
   && echo 'no layout, no palette'"
finish
