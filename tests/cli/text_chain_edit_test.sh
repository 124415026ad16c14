#!/usr/bin/env bash
# The chains of a linked story kept sound when its frames are edited or
# copied, every module loaded: a frame duplicated stands alone at once, and
# still once the user has edited it (opened it, then chosen other objects),
# while the story keeps its three frames in order; editing a frame of the
# story itself leaves the story as it was. A
# shadow made of a frame of the story is a copy too, which the Shadow
# module tells the tools of: it stands alone once the text flow's deferred
# check has run. The documents are read with json.
# usage: text_chain_edit_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
story=$root/modules/flowwrap/tests/data/story.json
frame='/pages/0/layers/0/objects'

# links DOC: every object of the page, top to bottom, with its links (the
# objects named by their index, "-" for none), and the chain attachments'
# members.
links() {
  "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
objects = d["pages"][0]["layers"][0]["objects"]
index = {o.get("id"): i for i, o in enumerate(objects) if "id" in o}
def name(ref):
    return str(index[ref]) if ref in index else "-"
for i, o in enumerate(objects):
    link = o.get("content", {}).get("shape", {}).get("link")
    if link is None:
        print(i, int(o["frame"][0]), "alone")
    else:
        print(i, int(o["frame"][0]), name(link.get("previous")), name(link.get("next")))
chains = [a for a in d.get("attachments", []) if a["owner"] == "TexU" and a.get("key") == 1 and not a.get("detached")]
print("chains", [[name(m) for m in a["members"]] for a in chains])' "$1"
}

# The duplicate of the middle frame lies under it (index 2), naming none of
# the story's frames; the story keeps its chain.
echo "[{\"select\": [\"$frame/1\"]}, {\"menu\": [\"Edit\", \"Duplicate\"]}]" >"$work/dup.json"
check play-duplicate 0 '^$' -- run play "$story" "$work/dup.json" "$work/dup.out.json"
check duplicate-stands-alone-at-once 0 "^0 72 - 1
1 180 0 3
2 180 alone
3 288 1 -
chains \[\['0', '1', '3'\]\]$" -- links "$work/dup.out.json"

# Edited, the duplicate leaves the story; the story keeps its frames.
echo "[{\"select\": [\"$frame/1\"]}, {\"menu\": [\"Edit\", \"Duplicate\"]},
 {\"edit\": \"$frame/2\", \"range\": [0, -1]}, {\"select\": []}]" >"$work/dup-edit.json"
check play-duplicate-edit 0 '^$' -- run play "$story" "$work/dup-edit.json" "$work/dup-edit.out.json"
check duplicate-stands-alone 0 "^0 72 - 1
1 180 0 3
2 180 alone
3 288 1 -
chains \[\['0', '1', '3'\]\]$" -- links "$work/dup-edit.out.json"

# A sound story's middle frame edited: nothing of the story changes.
echo "[{\"edit\": \"$frame/1\", \"range\": [0, -1]}, {\"select\": []}]" >"$work/edit.json"
check play-edit 0 '^$' -- run play "$story" "$work/edit.json" "$work/edit.out.json"
check story-stays 0 "^0 72 - 1
1 180 0 2
2 288 1 -
chains \[\['0', '1', '2'\]\]$" -- links "$work/edit.out.json"

# A shadow of the story's first frame, an Object shadow behind it: the copy
# the shadow is made of stands alone once the text flow's check has run.
if [ -e "$modules/Shadow.LMT" ]; then
  echo "[{\"select\": [\"$frame/0\"]}, {\"menu\": [1185, \"Shadow...\"]}, {\"dialog\": [6511]}, {\"dialog\": [1]},
 {\"clock\": 20000}]" >"$work/shadow.json"
  check play-shadow 0 'apply a shadow effect' -- run play "$story" "$work/shadow.json" "$work/shadow.out.json"
  check shadow-stands-alone 0 "^0 90 alone
1 72 - 2
2 180 1 3
3 288 2 -
chains \[\['1', '2', '3'\]\]$" -- links "$work/shadow.out.json"
fi

finish
