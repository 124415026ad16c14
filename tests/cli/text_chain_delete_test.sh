#!/usr/bin/env bash
# Deleting a frame of a linked story, every module loaded: the story typed on
# over its three frames, the middle frame selected and deleted; the first
# frame now goes on in the last, which takes the deleted frame's text, so the
# story keeps every character in order and the page shows it in the two
# frames left. Edit > Undo gives back the three frames, each with its own
# text. A file that kept no chain attachment is repaired the same. The
# documents are read with json; the rendering with Pillow and numpy.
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

echo "[$delete, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undo.json"
check play-undo 0 '^$' -- run play "$work/story.json" "$work/undo.json" "$work/undone.json"
check story-back 0 "^72:128 180:102 288:21
$story$" -- "$python" "$checker" chain "$work/undone.json"

finish
