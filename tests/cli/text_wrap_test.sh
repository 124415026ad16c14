#!/usr/bin/env bash
# Text wrap, every module loaded: a text and an oval selected, Links > Wrap >
# Repel makes both repel text, so the text's lines keep clear of the oval;
# the oval dragged down and to the left, the lines flow around it where it
# now lies. Repel and Remove
# Wrap are recorded as steps and replayed on another run's selection. Repel
# Options gives the oval stand-offs the text keeps. With the oval drawn under
# the text, the rendering shows that no text runs over it. A text of an oval
# frame alone, Inside Shape lays it inside its oval, and Edit > Undo takes
# the wrap off again. The documents are read with json; the rendering with
# Pillow and numpy against the oval drawn by ImageMagick at the same size.
# usage: text_wrap_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_wrap_check.py
"$python" "$here/text_wrap_fixture.py" "$root/samples/styled-text.json" "$work"
text='"/pages/0/layers/0/objects/0"'
oval='"/pages/0/layers/0/objects/1"'

# ellipse DOC PNG: the document's oval, white on black, as ImageMagick draws
# it, one point a pixel; a point smaller on each side, so that the edges of
# two drawings of the same oval do not count.
ellipse() {
  read -r _ t l b r < <("$python" "$checker" oval "$1")
  /usr/bin/convert -size 612x792 xc:black -fill white \
    -draw "ellipse $(((l + r) / 2)),$(((t + b) / 2)) $(((r - l) / 2 - 1)),$(((b - t) / 2 - 1)) 0,360" "$2"
}

cat >"$work/repel.json" <<EOF
[{"select": [$text, $oval]}, {"menu": ["Links", "Repel"]}]
EOF
check play-repel 0 'perform wrap' -- run play "$work/wraps.json" "$work/repel.json" "$work/repelled.json"
check repel-makes-repellers 0 '^sets 1 set \[0, 1\] records \[0, 1\]$' -- "$python" "$checker" repellers "$work/repelled.json"
check render-repelled 0 '^$' -- run render "$work/repelled.json" "$work/repelled.png"
check oval-drawn 0 '^$' -- ellipse "$work/repelled.json" "$work/oval.png"
check text-clear-of-oval 0 '^inside 0 lines ([4-9]|[1-9][0-9]) filled yes$' -- \
  "$python" "$checker" clear "$work/repelled.png" "$work/oval.png" "$work/repelled.json"

# The oval under the text, where text running over it would show: without
# Repel the lines cross its area, with it no text pixel lies there.
below_text='"/pages/0/layers/0/objects/1"'
below_oval='"/pages/0/layers/0/objects/0"'
check render-below-plain 0 '^$' -- run render "$work/wraps_below.json" "$work/below_plain.png"
check below-oval-drawn 0 '^$' -- ellipse "$work/wraps_below.json" "$work/below_oval.png"
check plain-text-over-oval 0 '^inside [1-9][0-9]+ ' -- \
  "$python" "$checker" clear "$work/below_plain.png" "$work/below_oval.png" "$work/wraps_below.json"
echo "[{\"select\": [$below_text, $below_oval]}, {\"menu\": [\"Links\", \"Repel\"]}]" >"$work/repel_below.json"
check play-repel-below 0 'perform wrap' -- run play "$work/wraps_below.json" "$work/repel_below.json" "$work/below.json"
check render-below 0 '^$' -- run render "$work/below.json" "$work/below.png"
check below-text-clear-of-oval 0 '^inside 0 lines ([4-9]|[1-9][0-9]) filled yes$' -- \
  "$python" "$checker" clear "$work/below.png" "$work/below_oval.png" "$work/below.json"

# Undo takes the wrap away with its shape; redo brings both back.
echo "[{\"select\": [$text, $oval]}, {\"menu\": [\"Links\", \"Repel\"]}, {\"menu\": [\"Edit\", \"Undo\"]}]" \
  >"$work/repel_undo.json"
check play-repel-undo 0 'perform wrap' -- run play "$work/wraps.json" "$work/repel_undo.json" "$work/repel_undone.json"
check repel-undone 0 '^sets 0 set \[\] records \[\]$' -- "$python" "$checker" repellers "$work/repel_undone.json"
echo "[{\"select\": [$text, $oval]}, {\"menu\": [\"Links\", \"Repel\"]}, {\"menu\": [\"Edit\", \"Undo\"]},
 {\"menu\": [\"Edit\", \"Redo\"]}]" >"$work/repel_redo.json"
check play-repel-redo 0 'perform wrap' -- run play "$work/wraps.json" "$work/repel_redo.json" "$work/repel_redone.json"
check repel-redone 0 '^sets 1 set \[0, 1\] records \[0, 1\]$' -- \
  "$python" "$checker" repellers "$work/repel_redone.json"

# Repel recorded as a step, then replayed on the same selection of the
# unwrapped document; replayed with the text alone it cannot run there and
# leaves it unwrapped. Remove Wrap replayed takes the wrap off again.
echo "[{\"select\": [$text, $oval]}, {\"record\": \"start\"}, {\"menu\": [\"Links\", \"Repel\"]},
 {\"record\": \"stop\"}]" >"$work/record_repel.json"
check play-record-repel 0 'perform wrap' -- \
  run play "$work/wraps.json" "$work/record_repel.json" "$work/recorded.json" --record "$work/repel_steps.json"
check repel-step-recorded 0 '^TexU 26426 25116 8000010$' -- "$python" -c '
import json, sys
[step] = json.load(open(sys.argv[1]))
print(step["owner"], step["action"], step["descriptor"][0]["key"], step["descriptor"][0]["value"])' "$work/repel_steps.json"
echo "[{\"select\": [$text, $oval]}, {\"replay\": \"$work/repel_steps.json\"}]" >"$work/replay_repel.json"
check play-replay-repel 0 '' -- run play "$work/wraps.json" "$work/replay_repel.json" "$work/replayed.json"
check replayed-repels 0 '^sets 1 set \[0, 1\] records \[0, 1\]$' -- "$python" "$checker" repellers "$work/replayed.json"
echo "[{\"select\": [$text]}, {\"replay\": \"$work/repel_steps.json\"}]" >"$work/replay_alone.json"
# The refused step ends the play at the replay: nothing is written.
check play-replay-alone 1 'action 1 \(replay\): This step cannot run here' -- run play "$work/wraps.json" "$work/replay_alone.json" "$work/alone.json"
check alone-writes-nothing 1 '' -- test -e "$work/alone.json"
echo "[{\"select\": [$text, $oval]}, {\"record\": \"start\"}, {\"menu\": [\"Links\", \"Remove Wrap\"]},
 {\"record\": \"stop\"}]" >"$work/record_remove.json"
check play-record-remove 0 'Remove Wrap' -- \
  run play "$work/repelled.json" "$work/record_remove.json" "$work/removed.json" --record "$work/remove_steps.json"
check removed-by-command 0 '^sets 0 set \[\] records \[\]$' -- "$python" "$checker" repellers "$work/removed.json"
echo "[{\"select\": [$text, $oval]}, {\"replay\": \"$work/remove_steps.json\"}]" >"$work/replay_remove.json"
check play-replay-remove 0 '' -- run play "$work/repelled.json" "$work/replay_remove.json" "$work/unwrapped.json"
check replay-removes-repellers 0 '^sets 0 set \[\] records \[\]$' -- \
  "$python" "$checker" repellers "$work/unwrapped.json"

# Repel Options on the oval: a stand-off of 20 points above it keeps the
# text's lines out of the oval raised by 18 points, whose top they filled
# before.
# Apply twice and Cancel leaves no stand-offs; OK after Apply is one step,
# which one Edit > Undo takes back while the wrap stays.
options() { echo "[{\"select\": [$text, $oval]}, {\"menu\": [\"Links\", \"Repel\"]}, {\"select\": [$oval]},
 {\"menu\": [\"Links\", \"Repel Options...\"]}, $1]" >"$work/$2.json"; }
# raised DOC PNG: the oval as ImageMagick draws it, 18 points higher.
raised() {
  read -r _ t l b r < <("$python" "$checker" oval "$1")
  /usr/bin/convert -size 612x792 xc:black -fill white \
    -draw "ellipse $(((l + r) / 2)),$(((t + b) / 2 - 18)) $(((r - l) / 2 - 1)),$(((b - t) / 2 - 1)) 0,360" "$2"
}
options '{"dialog": [2007, 20]}, {"dialog": [1]}' standoff
check play-standoff 0 'perform wrap' -- run play "$work/wraps.json" "$work/standoff.json" "$work/standoff_out.json"
check standoff-stored 0 '^object \[1\] top 20 bottom 0 left 0 right 0 mark 2$' -- \
  "$python" "$checker" standoffs "$work/standoff_out.json"
check render-standoff 0 '^$' -- run render "$work/standoff_out.json" "$work/standoff.png"
check raised-drawn 0 '^$' -- raised "$work/standoff_out.json" "$work/raised.png"
check raised-kept-clear 0 '^inside 0 ' -- \
  "$python" "$checker" clear "$work/standoff.png" "$work/raised.png" "$work/standoff_out.json"
check raised-filled-without 0 '^inside [1-9]' -- \
  "$python" "$checker" clear "$work/repelled.png" "$work/raised.png" "$work/repelled.json"
options '{"dialog": [2007, 20]}, {"dialog": [3]}, {"dialog": [2007, 30]}, {"dialog": [3]}, {"dialog": [2]}' cancel
check play-apply-cancel 0 'perform wrap' -- run play "$work/wraps.json" "$work/cancel.json" "$work/cancel_out.json"
check cancel-leaves-none 0 '^object \[1\] top 0 bottom 0 left 0 right 0 mark 2$' -- \
  "$python" "$checker" standoffs "$work/cancel_out.json"
options '{"dialog": [2007, 20]}, {"dialog": [3]}, {"dialog": [1]}, {"menu": ["Edit", "Undo"]}' apply_ok_undo
check play-apply-ok-undo 0 'perform wrap' -- run play "$work/wraps.json" "$work/apply_ok_undo.json" "$work/apply_ok_undo_out.json"
check one-undo-takes-options 0 '^object \[1\] top 0 bottom 0 left 0 right 0 mark 2$' -- \
  "$python" "$checker" standoffs "$work/apply_ok_undo_out.json"
check repellers-stay 0 '^sets 1 set \[0, 1\] records \[0, 1\]$' -- \
  "$python" "$checker" repellers "$work/apply_ok_undo_out.json"
# Stand-offs the oval has already: undo gives them back, redo the new ones.
echo "[{\"select\": [$oval]}, {\"menu\": [\"Links\", \"Repel Options...\"]}, {\"dialog\": [2007, 5]},
 {\"dialog\": [2010, -7]}, {\"dialog\": [1]}]" >"$work/again.json"
check play-options-again 0 '' -- run play "$work/standoff_out.json" "$work/again.json" "$work/again_out.json"
check options-replaced 0 '^object \[1\] top 5 bottom 0 left 0 right -7 mark 2$' -- \
  "$python" "$checker" standoffs "$work/again_out.json"
echo "[{\"select\": [$oval]}, {\"menu\": [\"Links\", \"Repel Options...\"]}, {\"dialog\": [2007, 5]},
 {\"dialog\": [1]}, {\"menu\": [\"Edit\", \"Undo\"]}, {\"menu\": [\"Edit\", \"Redo\"]}]" >"$work/again_redo.json"
check play-options-redo 0 '' -- run play "$work/standoff_out.json" "$work/again_redo.json" "$work/again_redone.json"
check options-redone 0 '^object \[1\] top 5 bottom 0 left 0 right 0 mark 2$' -- \
  "$python" "$checker" standoffs "$work/again_redone.json"
echo "[{\"select\": [$oval]}, {\"menu\": [\"Links\", \"Repel Options...\"]}, {\"dialog\": [2007, 5]},
 {\"dialog\": [1]}, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/again_undo.json"
check play-options-undone 0 '' -- run play "$work/standoff_out.json" "$work/again_undo.json" "$work/again_back.json"
check options-given-back 0 '^object \[1\] top 20 bottom 0 left 0 right 0 mark 2$' -- \
  "$python" "$checker" standoffs "$work/again_back.json"

# The oval dragged 50 points left and 80 down; the wrap follows when the
# host is idle.
cat >"$work/move.json" <<EOF
[{"select": [$text, $oval]}, {"menu": ["Links", "Repel"]}, {"select": [$oval]},
 {"press": [330, 205]}, {"move": [300, 245]}, {"move": [280, 285]}, {"release": [280, 285]}, {"clock": 20000}]
EOF
check play-move 0 'perform wrap' -- run play "$work/wraps.json" "$work/move.json" "$work/moved.json"
check oval-moved 0 '^oval 230 210 340 350$' -- "$python" "$checker" oval "$work/moved.json"
check render-moved 0 '^$' -- run render "$work/moved.json" "$work/moved.png"
check moved-oval-drawn 0 '^$' -- ellipse "$work/moved.json" "$work/moved-oval.png"
check text-clear-of-moved-oval 0 '^inside 0 lines ([4-9]|[1-9][0-9]) filled yes$' -- \
  "$python" "$checker" clear "$work/moved.png" "$work/moved-oval.png" "$work/moved.json"
# Where the oval was, text runs again.
check old-place-filled 0 '^inside [1-9]' -- \
  "$python" "$checker" clear "$work/moved.png" "$work/oval.png" "$work/moved.json"

# A text of an oval frame wraps inside its own oval; undo takes it off.
echo "[{\"select\": [$text]}, {\"menu\": [\"Links\", \"Inside Shape\"]}]" >"$work/inside.json"
check play-inside 0 'perform wrap' -- run play "$work/oval_frame.json" "$work/inside.json" "$work/inside_out.json"
check inside-wraps 0 '^kind 1 bands [0-9]+ wraps 0 members \[\]$' -- \
  "$python" "$checker" wrapped "$work/inside_out.json"
echo "[{\"select\": [$text]}, {\"menu\": [\"Links\", \"Inside Shape\"]}, {\"menu\": [\"Edit\", \"Undo\"]}]" \
  >"$work/inside_undo.json"
check play-inside-undo 0 'perform wrap' -- \
  run play "$work/oval_frame.json" "$work/inside_undo.json" "$work/inside_undone.json"
check undo-takes-wrap-off 0 '^shape None$' -- "$python" "$checker" plain "$work/inside_undone.json"

finish
