#!/usr/bin/env bash
# A page's lock reaches the frames of a linked story on it, every module
# loaded: on the layout sample's page "Intro", a story of three linked
# frames beside a plain text; the Document Layout palette's lock picture of
# Intro locks the story's first two frames (the last keeps its state) and
# leaves the plain text alone, and its second click frees them again. The
# documents are read with json.
# usage: text_chain_lock_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_chain_lock_check.py
"$python" "$checker" fixture "$root/samples/layout.json" "$root/modules/flowwrap/tests/data/story.json" \
  "$work/chain.json"
# Rows with Intro opened: 1 Master, 2 Intro; x 202 is the lock picture.
open_intro='{"menu": ["Palettes", "Document Layout..."]}, {"dialog": [100, {"row": 2, "x": 5}]}'
lock='{"dialog": [100, {"row": 2, "x": 202}]}'

check unlocked-before 0 '^\.\.\.\.$' -- "$python" "$checker" locks "$work/chain.json"
echo "[$open_intro, $lock]" >"$work/lock.json"
check play-lock 0 '^$' -- run play "$work/chain.json" "$work/lock.json" "$work/locked.json"
check chain-locked 0 '^LL\.\.$' -- "$python" "$checker" locks "$work/locked.json"
echo "[$open_intro, $lock, $lock]" >"$work/unlock.json"
check play-unlock 0 '^$' -- run play "$work/chain.json" "$work/unlock.json" "$work/unlocked.json"
check chain-unlocked 0 '^\.\.\.\.$' -- "$python" "$checker" locks "$work/unlocked.json"

finish
