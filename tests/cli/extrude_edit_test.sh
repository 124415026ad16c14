#!/usr/bin/env bash
# 3D edit mode on the command line, every module loaded: a square
# extruded Parallel through the palette's Apply is in edit mode at once,
# its box inverted on the view where a model projects it; a
# press above its centre dragged 40 points right turns it as an independent
# NumPy arc-ball model says; a press on the right face's handle (where the
# model projects it) dragged 20 points out stretches it along x only; Esc
# leaves edit mode. Undo steps back through Exit, the stretch, the turn and
# the Apply; the turned object renders within a few pixels of a kept picture
# and converts to a PDF that qpdf checks and pdftoppm draws the same.
# usage: extrude_edit_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/extrude_pictures.sh"

if [ ! -e "$modules/Extrude.LMT" ]; then
  skip extrude-edit "the Extrude module is not built"
  exit 0
fi
use_all_modules
source "$here/extrude_edit_common.sh"


script "$square, $apply" applied.json
check play-apply 0 "$asked" -- run play "$work/shapes.json" "$work/applied.json" "$work/applied-out.json"
check parallel 0 '^type 1 ' -- record "$work/applied-out.json"
# The view in edit mode: the box and its axes, drawn by inverting the page,
# lie where the model projects the box's edges; the page drawn from the
# document is the object alone.
check play-apply-snapshot 0 "$asked" -- run --snapshot "$work/snap" play "$work/shapes.json" "$work/applied.json" \
  "$work/snap-out.json"
check render-applied 0 '^$' -- run render "$work/applied-out.json" "$work/applied.png"
view=$(ls "$work/snap/"*-view.png 2>/dev/null | tail -n 1)
check feedback-on-the-box 0 '^on the box$' -- model feedback "$view" "$work/applied.png" "$work/applied-out.json"

# The arc-ball: one step of 40 pixels to the right, inside the ball.
turn='{"press": [150, 120]}, {"move": [190, 120]}, {"release": [190, 120]}'
script "$square, $apply, $turn" turned.json
check play-turn 0 "$asked" -- run play "$work/shapes.json" "$work/turned.json" "$work/turned-out.json"
check turn-as-modelled 0 '^agree$' -- model turn "$work/applied-out.json" "$work/turned-out.json" 40 0
check model-sees-the-distance 0 '^differ$' -- model turn "$work/applied-out.json" "$work/turned-out.json" 39 0
check feedback-model-sees-the-turn 0 '^off the box$' -- model feedback "$view" "$work/applied.png" "$work/turned-out.json"

# A press held still past 200 ms redraws the whole turned object at each
# step (a page picture per redraw under --snapshot); a quick drag only
# inverts the box and draws no page. Both turn alike.
frames() { ls "$1" 2>/dev/null | grep -c -- '-frame\.png$'; }
script "$square, $apply, {\"press\": [150, 120]}, {\"clock\": 250}, {\"move\": [190, 120]}, {\"release\": [190, 120]}" long.json
check play-long-press 0 "$asked" -- run --snapshot "$work/long" play "$work/shapes.json" "$work/long.json" "$work/long-out.json"
check long-press-redraws 0 '^[1-9][0-9]*$' -- frames "$work/long"
check long-press-turns-alike 0 "^$(record "$work/turned-out.json" | cut -d' ' -f1-8) " -- record "$work/long-out.json"
# The pictures of the held press are drawn without antialiasing (white and
# the faces' few flat colours), the still picture after it with; both show
# the object in the same place (inked pixels the same but for at most 5 %).
check render-long 0 '^$' -- run render "$work/long-out.json" "$work/long.png"
check held-frames-unsmoothed 0 '^flat frame, smooth still, same place$' -- "$python" -c '
import sys
import numpy as np
from PIL import Image
frame, still = (np.asarray(Image.open(f).convert("RGB")).astype(int) for f in sys.argv[1:3])
flat = len(np.unique(frame.reshape(-1, 3), axis=0)) <= 8
smooth = len(np.unique(still.reshape(-1, 3), axis=0)) > 50
inked, covered = (frame != 255).any(axis=2), (still != 255).any(axis=2)
same = inked.sum() > 1000 and (inked ^ covered).sum() <= 0.05 * inked.sum()
print(("flat" if flat else "smoothed") + " frame, " + ("smooth" if smooth else "flat") + " still, " +
      ("same place" if same else "elsewhere"))' "$(ls "$work/long/"*-frame.png | tail -n 1)" "$work/long.png"
check play-quick-snapshot 0 "$asked" -- run --snapshot "$work/quick" play "$work/shapes.json" "$work/turned.json" \
  "$work/quick-out.json"
check quick-drag-draws-no-page 1 '^0$' -- frames "$work/quick"

# A drag the script never lets go ends with the script, as one step; one
# far off the page is kept to the page.
script "$square, $apply, {\"press\": [150, 120]}, {\"move\": [190, 120]}" held.json
check play-held 0 "$asked" -- run play "$work/shapes.json" "$work/held.json" "$work/held-out.json"
check held-turns-as-released 0 "^$(record "$work/turned-out.json" | cut -d' ' -f1-8) " -- record "$work/held-out.json"
script "$square, $apply, {\"press\": [150, 120]}, {\"move\": [190, 120]}, {\"undo\": 1}" held-undone.json
check play-held-undone 0 "$asked" -- run play "$work/shapes.json" "$work/held-undone.json" "$work/held-undone-out.json"
check held-is-one-step 0 "^$(record "$work/applied-out.json" | cut -d' ' -f1-8) " -- record "$work/held-undone-out.json"
script "$square, $apply, {\"press\": [150, 120]}, {\"move\": [5000, 120]}, {\"release\": [5000, 120]}" far.json
check play-far 0 "$asked" -- run play "$work/shapes.json" "$work/far.json" "$work/far-out.json"
check far-kept-to-the-page 0 '^agree$' -- model twist "$work/applied-out.json" "$work/far-out.json" 150 120 612 120
check far-not-taken-as-given 0 '^differ$' -- model twist "$work/applied-out.json" "$work/far-out.json" 150 120 5000 120

# The right face's handle where the model projects it, dragged 20 out.
read -r hh hv ch cv < <(model handle "$work/turned-out.json" 4)
stretch="{\"press\": [$hh, $hv]}, {\"move\": [$((hh + 20)), $hv]}, {\"release\": [$((hh + 20)), $hv]}"
script "$square, $apply, $turn, $stretch" stretched.json
check play-stretch 0 "$asked" -- run play "$work/shapes.json" "$work/stretched.json" "$work/stretched-out.json"
read -r x0 y0 z0 < <(model size "$work/turned-out.json")
read -r x1 y1 z1 < <(model size "$work/stretched-out.json")
check stretched-along-x-only 0 '^x grew, y and z kept$' -- "$python" -c '
import sys
x0, y0, z0, x1, y1, z1 = map(float, sys.argv[1:])
print("x grew, y and z kept" if x1 > x0 * 1.15 and y1 == y0 and z1 == z0 else "sizes %s" % sys.argv[1:])' \
  "$x0" "$y0" "$z0" "$x1" "$y1" "$z1"
check stretch-keeps-the-turn 0 "^$(record "$work/turned-out.json" | cut -d' ' -f1-8) " -- record "$work/stretched-out.json"

# Esc leaves edit mode; undo steps back one step at a time.
road="$square, $apply, $turn, $stretch, {\"key\": \"Escape\"}"
script "$road" road.json
check play-road 0 "$asked" -- run play "$work/shapes.json" "$work/road.json" "$work/road-out.json"
for n in 1 2 3 4; do
  script "$road, {\"undo\": $n}" "undo-$n.json"
  check "play-undo-$n" 0 "$asked" -- run play "$work/shapes.json" "$work/undo-$n.json" "$work/undo-$n-out.json"
done
check undo-exit-keeps-the-object 0 "^$(model size "$work/stretched-out.json")\$" -- model size "$work/undo-1-out.json"
check undo-stretch 0 "^$(model size "$work/turned-out.json")\$" -- model size "$work/undo-2-out.json"
check undo-turn 0 "^$(record "$work/applied-out.json" | cut -d' ' -f1-8) " -- record "$work/undo-3-out.json"
check undo-apply-gives-the-square 0 '^4$' -- \
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["kind"])' \
  "$work/undo-4-out.json"

# Key commands in edit mode: one that it swallows is taken, Return is not.
script "$square, $apply, {\"key\": \"command:0x902\"}" swallowed.json
check command-swallowed 0 "$asked" -- run play "$work/shapes.json" "$work/swallowed.json" "$work/swallowed-out.json"
script "$square, $apply, {\"key\": \"command:0x901\"}" passed.json
check command-passed 1 'no tool-event hook took the key command' -- \
  run play "$work/shapes.json" "$work/passed.json" "$work/passed-out.json"

# Circular: the axis starts on the right edge; dragged across the square it
# stops at the left edge, and Return builds the surface about it: the
# square and its mirror image make it 200 wide, 100 high and 200 deep,
# in edit mode. Left alone it keeps the right edge.
script "$square, $circular, {\"press\": [200, 150]}, {\"move\": [60, 150]}, {\"release\": [60, 150]},
  {\"key\": \"command:0x940\"}" axis-left.json
check play-axis-left 0 "$asked" -- run play "$work/shapes.json" "$work/axis-left.json" "$work/axis-left-out.json"
check circular-surface 0 '^type 2 ' -- record "$work/axis-left-out.json"
check surface-size 0 '^200.000000 100.000000 200.000000$' -- model size "$work/axis-left-out.json"
check surface-about-the-left-edge 0 '^100.0 150.0$' -- "$python" -c '
import base64, json, struct, sys
for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]:
    if o.get("owner") == "Extr":
        print("%.1f %.1f" % struct.unpack_from("<2d", base64.b64decode(o["plugin"]), 456))' "$work/axis-left-out.json"
script "$square, $circular, {\"key\": \"command:0x940\"}, {\"key\": \"Escape\"}, {\"undo\": 2}" axis-undone.json
check play-surface-undone 0 "$asked" -- run play "$work/shapes.json" "$work/axis-undone.json" "$work/axis-undone-out.json"
check surface-undone-gives-the-square 0 '^4$' -- \
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["kind"])' \
  "$work/axis-undone-out.json"

# The picture of the turned object, and its PDF.
picture_and_pdf "$work/road-out.json" road "$here/data/extrude_edit_road.png"
finish
