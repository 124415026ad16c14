#!/usr/bin/env bash
# Deleting a frame of a linked story, every module loaded: the story typed on
# over its three frames, the middle frame selected and deleted; the first
# frame now goes on in the last, which takes the deleted frame's text, so the
# story keeps every character in order and the page shows it in the two
# frames left. Edit > Undo gives back the three frames, each with its own
# text. A file that kept no chain attachment is repaired the same.
# Backspace at the start of the second frame takes the first frame's last
# character (the space between two words, which now make one) and pulls the
# story back: the joined word moves on whole into the second frame, nothing
# else is lost or moved out of order; the caret stands where the character
# was, so what is typed next takes its place; Edit > Undo gives every frame
# its text back. The flowed story exported to PDF shows each frame's own
# words in that frame, with or without the attachment. The documents are
# read with json, the rendering with Pillow and numpy, the PDF with poppler.
# usage: text_chain_delete_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_chain_delete_check.py
data=$root/modules/flowwrap/tests/data
story='The story starts in the first frame. Then the user types on at the end of the first paragraph, and every word that does not fit moves on into the next frame, with the second paragraph after it, frame by frame.|A second paragraph, indented, follows it.'

check play-type-on 0 '^$' -- run play "$data/story.json" "$data/type-on.json" "$work/typed.json"
check attach 0 '^$' -- "$python" "$checker" attach "$work/typed.json" "$work/story.json"
check story-before 0 "^72:128 180:102 288:21
$story$" -- "$python" "$checker" chain "$work/story.json"

# Typing at the head past its height, the flow on idle time, then one Undo:
# every frame has its text and its link of before the typing back; Redo
# gives the flowed story again.
steps() { "$python" -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1])) + json.loads(sys.argv[2])))' "$@"; }
steps "$data/type-on.json" '[{"menu": ["Edit", "Undo"]}, {"clock": 20000}]' >"$work/type-undo.json"
check play-type-undo 0 '^$' -- run play "$data/story.json" "$work/type-undo.json" "$work/type-undone.json"
check typing-and-flow-undone 0 "^0 text same link same
1 text same link same
2 text same link same$" -- "$python" "$checker" same "$work/type-undone.json" "$data/story.json"
steps "$work/type-undo.json" '[{"menu": ["Edit", "Redo"]}, {"clock": 20000}]' >"$work/type-redo.json"
check play-type-redo 0 '^$' -- run play "$data/story.json" "$work/type-redo.json" "$work/type-redone.json"
check typing-and-flow-redone 0 "^0 text same link same
1 text same link same
2 text same link same$" -- "$python" "$checker" same "$work/type-redone.json" "$work/typed.json"

delete='{"select": ["/pages/0/layers/0/objects/1"]}, {"key": "Delete"}'
echo "[$delete]" >"$work/delete.json"
check play-delete 0 '^$' -- run play "$work/story.json" "$work/delete.json" "$work/deleted.json"
check story-joined 0 "^72:128 288:123
$story$" -- "$python" "$checker" chain "$work/deleted.json"
check render-deleted 0 '^$' -- run render "$work/deleted.json" "$work/deleted.png"
check ink-deleted 0 '^ink in 72 288 outside no$' -- "$python" "$checker" ink "$work/deleted.json" "$work/deleted.png"

# A file that kept no chain attachment: the chain is given one when it is read.
check detach 0 '^$' -- "$python" "$checker" detach "$work/typed.json" "$work/bare.json"
check play-delete-bare 0 '^$' -- run play "$work/bare.json" "$work/delete.json" "$work/bare-deleted.json"
check bare-joined 0 "^72:128 288:123
$story$" -- "$python" "$checker" chain "$work/bare-deleted.json"
# The flowed story through the PDF writer, with and without its attachment:
# each frame shows its own words, read back by poppler.
for doc in typed bare; do
  check "pdf-$doc" 0 '^$' -- run convert "$work/$doc.json" "$work/$doc.pdf"
  check "pdf-$doc-frames" 0 '^72 own 180 own 288 own$' -- "$python" "$checker" pdf "$work/typed.json" "$work/$doc.pdf"
done

echo "[$delete, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undo.json"
check play-undo 0 '^$' -- run play "$work/story.json" "$work/undo.json" "$work/undone.json"
check story-back 0 "^72:128 180:102 288:21
$story$" -- "$python" "$checker" chain "$work/undone.json"

# Backspace at the start of the second frame: the first frame holds 128
# characters, and the 128th, a space, goes.
gone="${story:0:127}${story:128}"
replaced="${story:0:127}Q${story:128}"
backspace='{"edit": "/pages/0/layers/0/objects/1", "range": [0, -1]}, {"key": "Backspace"}'
echo "[$backspace, {\"clock\": 20000}, {\"clock\": 20000}]" >"$work/backspace.json"
check play-backspace 0 '^$' -- run play "$work/story.json" "$work/backspace.json" "$work/backspaced.json"
check story-pulled-back 0 "^72:124 180:105 288:21
$gone$" -- "$python" "$checker" chain "$work/backspaced.json"

echo "[$backspace, {\"type\": \"Q\"}, {\"clock\": 20000}, {\"clock\": 20000}]" >"$work/retype.json"
check play-retype 0 '^$' -- run play "$work/story.json" "$work/retype.json" "$work/retyped.json"
check typed-in-its-place 0 "^72:[0-9]+ 180:[0-9]+ 288:[0-9]+
$replaced$" -- "$python" "$checker" chain "$work/retyped.json"

echo "[$backspace, {\"menu\": [\"Edit\", \"Undo\"]}, {\"clock\": 20000}]" >"$work/backspace_undo.json"
check play-backspace-undo 0 '^$' -- run play "$work/story.json" "$work/backspace_undo.json" "$work/backspace_undone.json"
check backspace-undone 0 "^72:128 180:102 288:21
$story$" -- "$python" "$checker" chain "$work/backspace_undone.json"

# The flow that ran on idle time after the backspace is undone with it.
echo "[$backspace, {\"clock\": 20000}, {\"clock\": 20000}, {\"menu\": [\"Edit\", \"Undo\"]}, {\"clock\": 20000}]" \
  >"$work/backspace_idle_undo.json"
check play-backspace-idle-undo 0 '^$' -- run play "$work/story.json" "$work/backspace_idle_undo.json" \
  "$work/backspace_idle_undone.json"
check backspace-and-flow-undone 0 "^72:128 180:102 288:21
$story$" -- "$python" "$checker" chain "$work/backspace_idle_undone.json"

finish
