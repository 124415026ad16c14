#!/usr/bin/env bash
# Editing a text bound to a circle in place, every module loaded: the Path
# Text tool picked, a press on the text's end, "Hi" typed, the "i" selected
# with shift and the left arrow, cut and pasted back from the Edit menu,
# Escape; and "Hi" typed by a script that ends with the text still in edit.
# A checker of its own reads the written record: the characters in order,
# each placed one on the circle's outline. Typing "abc" is undone and
# redone from the Edit menu step by step; Select All and typing replace the
# whole text; the stand-in input method composes into it, and a press away
# from the text ends the composition; the drawing renders.
# usage: curve_text_edit_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/curve_text_check.py
bound=$root/modules/pathglyph/tests/data/bound.json
# Right of the "g" that ends the text, by its trailing blank.
press='{"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]}'
cat >"$work/edit.json" <<EOF
[$press, {"type": "Hi"}, {"key": "Left", "modifiers": ["shift"]},
 {"menu": ["Edit", "Cut"]}, {"menu": ["Edit", "Paste"]}, {"key": "Escape"}]
EOF
check play-edit 0 '^$' -- run play "$bound" "$work/edit.json" "$work/out.json"
check typed-in-order 0 '^Lumaro sample drawingHi $' -- "$python" "$checker" text "$work/out.json"
check centres-on-the-circle 0 '^24 placed' -- "$python" "$checker" on-circle "$work/out.json" circle 0.01
# A script that ends while the text is in edit keeps what was typed.
echo "[$press, {\"type\": \"Hi\"}]" >"$work/unended.json"
check play-ends-mid-edit 0 '^$' -- run play "$bound" "$work/unended.json" "$work/unended_out.json"
check typed-text-kept 0 '^Lumaro sample drawingHi $' -- "$python" "$checker" text "$work/unended_out.json"
# Select All from the Edit menu takes the whole text: typing replaces it.
echo "[$press, {\"menu\": [\"Edit\", \"Select All\"]}, {\"type\": \"Hi\"}, {\"key\": \"Escape\"}]" \
  >"$work/select_all.json"
check play-select-all 0 '^$' -- run play "$bound" "$work/select_all.json" "$work/select_all_out.json"
check all-replaced 0 '^Hi$' -- "$python" "$checker" text "$work/select_all_out.json"
# The stand-in input method composes into the text: "ka" being typed, then
# the double-byte character it becomes, chosen; the end leaves it in place
# and typing goes on after it. Given back, "Lumaro" is selected and typing
# replaces it.
cat >"$work/compose.json" <<EOF
[$press, {"compose": {"text": "ka", "clauses": [[0, 2, 2]]}},
 {"compose": {"bytes": [130, 169], "clauses": [[0, 2, 3]]}}, {"compose": "end"}, {"type": "!"},
 {"compose": {"reconvert": [0, 6]}}, {"type": "X"}, {"key": "Escape"}]
EOF
check play-compose 0 '^$' -- run play "$bound" "$work/compose.json" "$work/composed.json"
check composed-in-place 0 '^58 20 73 61 6d 70 6c 65 20 64 72 61 77 69 6e 67 82a9 21 20$' -- \
  "$python" "$checker" entries "$work/composed.json"
# A press on the edited text while a composition runs is the input
# method's: the composition goes on ("ka", then "kaz"). A press away from
# the text ends the composition where it stands (the user's click away),
# and a composition in the text edited again starts afresh.
cat >"$work/compose_press.json" <<EOF
[$press, {"compose": {"text": "ka", "clauses": [[0, 2, 2]]}}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]},
 {"compose": {"text": "kaz", "clauses": [[0, 3, 2]]}}, {"compose": "end"}, {"key": "Escape"}]
EOF
check play-compose-press-on-text 0 '^$' -- run play "$bound" "$work/compose_press.json" "$work/compose_pressed.json"
check composition-went-on 0 '^Lumaro sample drawingkaz $' -- "$python" "$checker" text "$work/compose_pressed.json"
cat >"$work/compose_away.json" <<EOF
[$press, {"compose": {"text": "ka", "clauses": [[0, 2, 2]]}}, {"press": [20.0, 20.0]}, {"release": [20.0, 20.0]},
 $press, {"compose": {"text": "x"}}, {"compose": "end"}, {"key": "Escape"}]
EOF
check play-compose-press-away 0 '^$' -- run play "$bound" "$work/compose_away.json" "$work/compose_away_out.json"
check composition-ended-by-press 0 '^Lumaro sample drawingkax $' -- "$python" "$checker" text "$work/compose_away_out.json"
# The whole composition is one undo step, after the one of the edit's end.
echo "[$press, {\"compose\": {\"text\": \"ka\"}}, {\"compose\": {\"text\": \"kaz\"}}, {\"compose\": \"end\"},
 {\"key\": \"Escape\"}, {\"menu\": [\"Edit\", \"Undo\"]}, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/compose_undo.json"
check play-compose-undo 0 '^$' -- run play "$bound" "$work/compose_undo.json" "$work/compose_undone.json"
check composition-undone 0 '^Lumaro sample drawing $' -- "$python" "$checker" text "$work/compose_undone.json"
echo '[{"compose": {"text": "ka"}}]' >"$work/compose_unedited.json"
check compose-needs-an-edit 1 'no text is edited by a tool-event hook to compose into' -- \
  run play "$bound" "$work/compose_unedited.json" "$work/unedited.json"
check render 0 '^$' -- run render "$work/out.json" "$work/out.png"
check render-is-a-png 0 '^PNG [0-9]+x[0-9]+$' -- /usr/bin/identify -format '%m %wx%h' "$work/out.png"

# Undo and redo of typing, one Edit menu step each: the escape, each key,
# and the press that started the edit.
undo='{"menu": ["Edit", "Undo"]}'
redo='{"menu": ["Edit", "Redo"]}'
steps() {
  local list="$press, {\"type\": \"abc\"}, {\"key\": \"Escape\"}"
  for step in "$@"; do list="$list, $step"; done
  echo "[$list]" >"$work/steps.json"
  run play "$bound" "$work/steps.json" "$work/steps_out.json" && "$python" "$checker" text "$work/steps_out.json"
}
check typed 0 '^Lumaro sample drawingabc $' -- steps
check all-undone 0 '^Lumaro sample drawing $' -- steps "$undo" "$undo" "$undo" "$undo" "$undo"
check one-key-undone 0 '^Lumaro sample drawingab $' -- steps "$undo" "$undo" '{"key": "Escape"}'
check all-redone 0 '^Lumaro sample drawingabc $' -- \
  steps "$undo" "$undo" "$undo" "$undo" "$undo" "$redo" "$redo" "$redo" "$redo" "$redo"
check nothing-left-to-undo 1 'there is nothing to undo' -- \
  steps "$undo" "$undo" "$undo" "$undo" "$undo" "$undo"

# Deleting every character and Escape takes the text from the drawing and
# from its path.
delete_all="[$press, {\"key\": \"End\"}$(printf ', {"key": "Backspace"}%.0s' $(seq 1 22)), {\"key\": \"Escape\"}]"
echo "$delete_all" >"$work/delete.json"
check play-delete-all 0 '^$' -- run play "$bound" "$work/delete.json" "$work/deleted.json"
check no-text-left 0 '^$' -- "$python" "$checker" text "$work/deleted.json"
check no-binding-left 0 '^0$' -- "$python" -c '
import json, sys
print(sum(1 for a in json.load(open(sys.argv[1])).get("attachments", []) if a["owner"] == "LmTe"))' "$work/deleted.json"


# The type palette and the ink palette while the text is in edit: the last
# two characters, selected, take the size typed into the palette (undone
# with the edit's end, one step each) and the palette's black ink, which
# the rendering shows in place of their blue.
select_two="$press, {\"key\": \"Left\", \"modifiers\": [\"shift\"]}, {\"key\": \"Left\", \"modifiers\": [\"shift\"]}"
size='{"menu": ["Palettes", "Type Palette"]}, {"dialog": [1118, "36"]}, {"dialog": [1118, {"key": "Enter"}]}'
echo "[$select_two, $size, {\"key\": \"Escape\"}]" >"$work/size.json"
check play-size-in-edit 0 '^$' -- run play "$bound" "$work/size.json" "$work/sized.json"
check selected-sized 0 '^(24/1 ){19}36/1 36/1 24/1$' -- "$python" "$checker" sizes "$work/sized.json"
check sized-on-the-circle 0 '^22 placed' -- "$python" "$checker" on-circle "$work/sized.json" circle 0.01
echo "[$select_two, $size, {\"key\": \"Escape\"}, $undo, $undo, {\"key\": \"Escape\"}]" >"$work/size_undo.json"
check play-size-undone 0 '^$' -- run play "$bound" "$work/size_undo.json" "$work/size_undone.json"
check size-undone 0 '^(24/1 ){21}24/1$' -- "$python" "$checker" sizes "$work/size_undone.json"
# The text selected, not in edit: every character takes the size, laid out
# again along the circle (the letters spread: the frame grows), and one
# undo gives the whole text its size back.
selected='{"select": ["/pages/0/layers/0/objects/0"]}'
echo "[$selected, $size]" >"$work/size_selected.json"
check play-size-selected 0 '^$' -- run play "$bound" "$work/size_selected.json" "$work/sized_whole.json"
check whole-sized 0 '^(36/1 ){21}36/1$' -- "$python" "$checker" sizes "$work/sized_whole.json"
check whole-on-the-circle 0 '^22 placed' -- "$python" "$checker" on-circle "$work/sized_whole.json" circle 0.01
check whole-spread 0 '^spread$' -- "$python" -c '
import json, sys
frame = lambda name: json.load(open(name))["pages"][0]["layers"][0]["objects"][0]["frame"]
(t0, l0, b0, r0), (t1, l1, b1, r1) = frame(sys.argv[1]), frame(sys.argv[2])
assert (b1 - t1) * (r1 - l1) > 1.5 * (b0 - t0) * (r0 - l0), (frame(sys.argv[1]), frame(sys.argv[2]))
print("spread")' "$bound" "$work/sized_whole.json"
echo "[$selected, $size, $undo]" >"$work/size_selected_undo.json"
check play-size-selected-undone 0 '^$' -- run play "$bound" "$work/size_selected_undo.json" "$work/whole_undone.json"
check whole-size-undone 0 '^(24/1 ){21}24/1$' -- "$python" "$checker" sizes "$work/whole_undone.json"
echo "[$select_two, {\"ink\": 2}, {\"key\": \"Escape\"}]" >"$work/ink.json"
check play-ink-in-edit 0 '^$' -- run play "$bound" "$work/ink.json" "$work/inked.json"
check render-unedited 0 '^$' -- run render "$bound" "$work/unedited.png"
check render-inked 0 '^$' -- run render "$work/inked.json" "$work/inked.png"
check two-letters-black 0 '^black in place of blue$' -- "$python" - "$work/unedited.png" "$work/inked.png" <<'PY'
import sys
import numpy as np
from PIL import Image
def counts(path):
    a = np.asarray(Image.open(path).convert("RGB")).astype(int)
    blue = (abs(a[..., 0] - 40) < 30) & (abs(a[..., 1] - 80) < 30) & (abs(a[..., 2] - 200) < 30)
    return blue.sum(), (a.sum(axis=2) < 90).sum()
(blue0, black0), (blue1, black1) = counts(sys.argv[1]), counts(sys.argv[2])
# Two letters of 21 move from the one colour to the other, about alike.
moved_blue, moved_black = blue0 - blue1, black1 - black0
print("black in place of blue" if 100 < moved_blue < 600 and abs(moved_black - moved_blue) < 0.3 * moved_blue
      else "blue %d -> %d, black %d -> %d" % (blue0, blue1, black0, black1))
PY

# A stroke of the document chosen while the text is in edit outlines the
# last two characters, selected: here the circle's own stroke made 3 points
# wide, drawn round the letters in black for want of an outline ink.
# ImageMagick finds the pixels that changed against the drawing as it was;
# they lie around those two characters' centres alone, and Undo of the
# edit's end and of the stroke brings back the picture as it was.
"$python" - "$bound" "$work/bound_wide.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
doc["strokes"][0]["width"] = 3.0
json.dump(doc, open(sys.argv[2], "w"))
PY
check render-wide 0 '^$' -- run render "$work/bound_wide.json" "$work/wide.png"
echo "[$select_two, {\"stroke\": 1}, {\"key\": \"Escape\"}]" >"$work/stroke.json"
check play-stroke-in-edit 0 '^$' -- run play "$work/bound_wide.json" "$work/stroke.json" "$work/stroked.json"
check render-stroked 0 '^$' -- run render "$work/stroked.json" "$work/stroked.png"
changed_box() {
  /usr/bin/convert "$work/wide.png" "$1" -compose difference -composite -colorspace gray -threshold 10% \
    -format '%@' info:
}
check outline-round-the-two 0 '^round the two$' -- "$python" - "$(changed_box "$work/stroked.png")" \
  "$("$python" "$checker" centres "$work/stroked.json" | sed -n 20,21p)" <<'PY'
import re, sys
w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[1]).groups())
centres = [tuple(map(float, line.split()[-2:])) for line in sys.argv[2].splitlines()]
# The box of what changed holds both centres and reaches no further than a
# letter's size and the pen around them.
near = all(x <= ch <= x + w and y <= cv <= y + h for ch, cv in centres)
lo_h, hi_h = min(c[0] for c in centres), max(c[0] for c in centres)
lo_v, hi_v = min(c[1] for c in centres), max(c[1] for c in centres)
tight = x > lo_h - 30 and x + w < hi_h + 30 and y > lo_v - 30 and y + h < hi_v + 30
print("round the two" if near and tight and w * h > 50 else "box %s, centres %s" % (sys.argv[1], centres))
PY
echo "[$select_two, {\"stroke\": 1}, {\"key\": \"Escape\"}, $undo, $undo, {\"key\": \"Escape\"}]" \
  >"$work/stroke_undo.json"
check play-stroke-undone 0 '^$' -- run play "$work/bound_wide.json" "$work/stroke_undo.json" "$work/unstroked.json"
check render-unstroked 0 '^$' -- run render "$work/unstroked.json" "$work/unstroked.png"
check stroke-undone 0 '^0' -- /usr/bin/compare -metric AE "$work/wide.png" "$work/unstroked.png" null: 2>&1

# Undo while Bind Text waits for its click gives the wait up (Escape then
# finds nothing to end) and leaves the text a text; redo waits again.
drawing=$root/modules/pathglyph/tests/data/drawing.json
bind='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}, {"menu": ["Modify", "&Bind Text"]}'
echo "[$bind, $undo, {\"key\": \"Escape\"}]" >"$work/wait_undone.json"
check wait-given-up 1 'no text is being edited' -- run play "$drawing" "$work/wait_undone.json" "$work/wait_out.json"
echo "[$bind, $undo]" >"$work/wait_undo.json"
check play-wait-undo 0 '^$' -- run play "$drawing" "$work/wait_undo.json" "$work/wait_undo_out.json"
check text-stays-a-text 0 '^2 none$' -- "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(objects[0]["kind"], "none" if not any(o.get("owner") == "LmTe" for o in objects) else "bound")' \
  "$work/wait_undo_out.json"
echo "[$bind, $undo, $redo, {\"key\": \"Escape\"}]" >"$work/wait_redo.json"
check play-wait-redo 0 '^$' -- run play "$drawing" "$work/wait_redo.json" "$work/wait_redo_out.json"
check bound-after-redo 0 '^Lumaro sample drawing $' -- "$python" "$checker" text "$work/wait_redo_out.json"

finish
