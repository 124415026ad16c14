#!/usr/bin/env bash
# How the host steers the paint tools' pointer, every module loaded, read in
# the main window's snapshot with NumPy: the View menu's Brush Pointer choice
# shows the brush outline where the pointer is; after the tool's right-click
# menu has chosen the Brush Size pointer the outline stands where the click
# was; Caps Lock puts the outline away, also over later moves, and gives it
# back; Alt held over the image makes the Rubber Stamp show its clone-source
# pointer instead of the outline, which follows the pointer again once Alt
# is let go. A tool whose paint entry does not take the image's mode is not
# handed the press: the user is told, and the picture stays as it was.
# usage: paint_pointer_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
use_all_modules
convert -size 300x300 xc:white PNG24:"$work/white.png"

# play NAME TOOL STEPS: the tool with brush 5 of the Brushes palette, then
# the steps; the main window's picture is $work/NAME-shots/host-main-window.png.
play() {
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "%s"}, {"dialog": [1]},
 {"menu": ["Window", "Show Brushes"]}, {"dialog": [100, {"cell": 5}]}, %s]\n' "$2" "$3" >"$work/$1.json"
  run --settings "$work/$1-settings" --snapshot "$work/$1-shots" play "$work/white.png" "$work/$1.json" \
    "$work/$1.png"
}
# outline NAME: the dark pixels' box in the main window as left top width
# height, or "none".
outline() {
  "$python" - "$work/$1-shots/host-main-window.png" <<'PY'
import sys
import numpy as np
from PIL import Image
a = np.array(Image.open(sys.argv[1]).convert("L"))
ys, xs = np.nonzero(a < 128)
print("none" if len(xs) == 0 else "%d %d %d %d" % (xs.min(), ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1))
PY
}
# at X Y: the box of brush 5 about its hot spot at the pointer (X, Y), as
# the model of the default brushes draws it.
at() {
  "$python" - "$root/modules/brushwork/tests/data" "$1" "$2" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import numpy as np
from tool_brushes import brush_of_index
x, y = int(sys.argv[2]), int(sys.argv[3])
mask, (hv, hh), _ = brush_of_index(5)
ys, xs = np.nonzero(mask > 0)
print("%d %d %d %d" % (x - hh + xs.min(), y - hv + ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1))
PY
}
move() { printf '{"clock": 500}, {"move": [%s, %s]}' "$1" "$2"; }
size_menu='{"menu": ["View", "Brush Pointer/Brush Size"]}'

check menu-pointer-plays 0 '^$' -- play menu pbrs "$size_menu, $(move 200 80)"
check menu-pointer-shows-the-outline 0 "^$(at 200 80)\$" -- outline menu
check standard-menu-pointer-plays 0 '^$' -- play standard pbrs \
  "$size_menu, $(move 150 120), {\"menu\": [\"View\", \"Brush Pointer/Standard\"]}, $(move 200 80)"
check standard-menu-pointer-shows-none 0 '^none$' -- outline standard
check unknown-pointer-is-refused 1 'no item "Brush Pointer/Huge"' -- play huge pbrs \
  '{"menu": ["View", "Brush Pointer/Huge"]}'

check context-pointer-plays 0 '^$' -- play context pbrs '{"context": [120, 150, "Brush Size Pointer"]}'
check context-pointer-outline-at-the-click 0 "^$(at 120 150)\$" -- outline context

check caps-lock-plays 0 '^$' -- play caps pbrs "$size_menu, $(move 200 80), {\"key\": \"CapsLock\"}, $(move 150 120)"
check caps-lock-puts-the-outline-away 0 '^none$' -- outline caps
check caps-lock-off-plays 0 '^$' -- play caps-off pbrs \
  "$size_menu, $(move 200 80), {\"key\": \"CapsLock\"}, $(move 150 120), {\"key\": \"CapsLock\"}"
check caps-lock-off-gives-the-outline-back 0 "^$(at 150 120)\$" -- outline caps-off

alt_move='{"clock": 500}, {"move": [200, 80], "modifiers": ["alt"]}'
check stamp-alt-plays 0 '^$' -- play alt stam "$size_menu, $(move 150 120), $alt_move"
check stamp-alt-shows-no-outline 0 '^none$' -- outline alt
check stamp-alt-up-plays 0 '^$' -- play alt-up stam "$size_menu, $(move 150 120), $alt_move, $(move 120 150)"
check stamp-alt-up-outline-follows 0 "^$(at 120 150)\$" -- outline alt-up

# The Blur's entry takes no indexed images: the press is refused, and
# nothing is written.
convert -size 60x60 xc:white -colors 4 -type Palette PNG8:"$work/indexed.png"
printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "blur"}, {"dialog": [1]},
 {"press": [20, 20]}, {"move": [40, 20]}, {"release": [40, 20]}]\n' >"$work/blur.json"
check blur-refused-on-indexed 1 'the Blur tool does not paint in images of mode 2' -- \
  run play "$work/indexed.png" "$work/blur.json" "$work/blurred.png"
check blur-refusal-writes-nothing 1 '' -- test -e "$work/blurred.png"
finish
