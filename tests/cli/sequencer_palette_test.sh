#!/usr/bin/env bash
# The Sequences palette as a user drives it, every module loaded: with
# nothing selected, Start Recording asks for a set's and a sequence's names,
# two Shadow commands go into that sequence, Stop Recording ends it; the set
# is opened by its box, the sequence clicked and played, which does to the
# document what the host's own replay of the recording does, as one undo
# step. The palette's picture is read by Pillow, the saved set by Python's
# json. Cancelling the sequence's name records nothing; a click past the
# list's rows is refused.
# usage: sequencer_palette_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/sequencer.LMT" ] || [ ! -e "$modules/Shadow.LMT" ]; then
  skip sequencer-palette "the sequencer or Shadow module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

"$python" "$here/sequencer_shapes.py" make "$root/modules/Shadow/tests/data" "$work/shapes.json"
frames() { "$python" "$here/sequencer_shapes.py" frames "$1"; }
select_both='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}'
shadow='{"menu": [1185, "Shadow..."]}, {"dialog": [6512]}, {"dialog": [6542, 6]}, {"dialog": [6529, 10]},
  {"dialog": [6532, 45]}, {"dialog": [3]}, {"dialog": [6476, 255]}, {"dialog": [1]}'
palette='{"menu": ["Commands", "Sequences..."]}'
record="$select_both, $palette, {\"dialog\": [140, {\"at\": [10, 10]}]}, {\"dialog\": [110, \"Shadows\"]}, {\"dialog\": [1]},
  {\"dialog\": [110, \"Twice\"]}, {\"dialog\": [1]}, $shadow, $shadow, $palette, {\"dialog\": [150, {\"at\": [10, 10]}]}"
# The set's box (row 1, 10 pixels in), then the sequence's name (row 2, 80 in), then Play.
play='{"dialog": [110, {"row": 1, "x": 10}]}, {"dialog": [110, {"row": 2, "x": 80}]}, {"dialog": [170, {"at": [10, 10]}]}'

echo "[$select_both, {\"record\": \"start\"}, $shadow, $shadow, {\"record\": \"stop\"}, {\"replay\": true}]" >"$work/ref.json"
check host-replay 0 '' -- run play "$work/shapes.json" "$work/ref.json" "$work/ref-out.json"
echo "[$select_both, $shadow, $shadow]" >"$work/two.json"
check recorded-only 0 '' -- run play "$work/shapes.json" "$work/two.json" "$work/two-out.json"

# Every run starts with no set: the one that saves its set at the end comes last.
# One undo takes the whole playback back.
echo "[$record, $palette, $play, {\"undo\": 1}]" >"$work/undo.json"
check undo-the-playback 0 '' -- run play "$work/shapes.json" "$work/undo.json" "$work/undo.out.json"
check one-undo-step 0 '' -- diff <(frames "$work/two-out.json") <(frames "$work/undo.out.json")

# The sequence's name cancelled: nothing is recorded, the Shadow commands act alone.
echo "[$select_both, $palette, {\"dialog\": [140, {\"at\": [10, 10]}]}, {\"dialog\": [110, \"Mine\"]}, {\"dialog\": [1]}, {\"dialog\": [2]},
  $shadow, $shadow]" >"$work/cancel.json"
check cancel-records-nothing 0 '' -- run play "$work/shapes.json" "$work/cancel.json" "$work/cancel.out.json" \
  --record "$work/cancel-steps.json"
check nothing-recorded 0 '^0$' -- "$python" -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' \
  "$work/cancel-steps.json"

echo "[$record, $palette, $play, {\"quit\": true}, {\"alert\": 1}, {\"file\": \"$work/shadows.LMA\"}]" >"$work/road.json"
check record-and-play 0 '' -- run play "$work/shapes.json" "$work/road.json" "$work/road.out.json" \
  --snapshot "$work/snap" --record "$work/steps.json"
check played-as-the-host-replays 0 '' -- diff <(frames "$work/ref-out.json") <(frames "$work/road.out.json")
check played-twice-over 1 '' -- diff -q <(frames "$work/two-out.json") <(frames "$work/road.out.json")
check set-file-read-by-python 0 "^set Shadows
sequence Twice 2
step Shad 26408 on [134] 25116:long:4 .*
step Shad 26408 on [134] 25116:long:4 .*$" -- "$python" "$here/sequencer_set_read.py" "$work/shadows.LMA"
palette_png=$(ls "$work/snap"/*-sequencer-100-end.png 2>/dev/null | tail -1)
check rows-drawn 0 'light blue' -- "$python" "$here/sequencer_rows_pixels.py" "$palette_png" 2 2
# Before anything was opened or selected the list is empty: the check fails.
first_png=$(ls "$work/snap"/*-sequencer-100.png | head -1)
check empty-list-has-no-selected-row 1 'FAIL' -- "$python" "$here/sequencer_rows_pixels.py" "$first_png" 2 2

# The palette dragged larger: the list grows with it (its inside reaches
# the new right and bottom edges less its margins); dragged smaller than its
# template it stays 220 x 180.
size_and_list() {
  "$python" -c '
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
inside = im.getpixel((w - 4, h - 32))
print(w, h, "list-inside" if inside == im.getpixel((10, 140)) and inside != im.getpixel((w - 1, h - 32)) else "no-list")
' "$(ls "$1"/*-sequencer-100-end.png | tail -1)"
}
echo "[$palette, {\"resize\": [100, 400, 300]}]" >"$work/larger.json"
check resize-larger 0 '' -- run play "$work/shapes.json" "$work/larger.json" "$work/larger.out.json" --snapshot "$work/larger"
check larger-picture 0 '^400 300 list-inside$' -- size_and_list "$work/larger"
echo "[$palette, {\"resize\": [100, 50, 50]}]" >"$work/smaller.json"
check resize-smaller 0 '' -- run play "$work/shapes.json" "$work/smaller.json" "$work/smaller.out.json" --snapshot "$work/smaller"
check never-below-the-template 0 '^220 180 ' -- size_and_list "$work/smaller"
echo "[{\"resize\": [100, 400, 300]}]" >"$work/closed.json"
check resize-needs-the-palette 1 'no open palette 100' -- run play "$work/shapes.json" "$work/closed.json" "$work/closed.out.json"

# A click on a row the list does not have is the user's mistake.
echo "[$palette, {\"dialog\": [110, {\"row\": 3, \"x\": 5}]}]" >"$work/past.json"
check row-past-the-list 1 'row 3 of item 110' -- run play "$work/shapes.json" "$work/past.json" "$work/past.out.json"
finish
