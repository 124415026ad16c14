#!/usr/bin/env bash
# Copies of a linked story on another page get a chain of their own, every
# module loaded: the three frames dropped as copies on a page's row of the
# Document Layout palette, or copied with their layer onto another page
# (Duplicate Layer...), link copy to copy, and the originals keep their
# chain. Text >
# Link Frames links three unlinked frames in the order they were selected,
# as one undo step. The documents are read with json.
# usage: text_chain_copies_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_chain_copies_check.py
story=$root/modules/flowwrap/tests/data/story.json

check story 0 '^chain 0>1>2$' -- "$python" "$checker" "$story"
# The story on Intro's layer "Notes A" of the layout sample, the layer then
# duplicated onto Body (palette rows with Intro opened: 4 Notes A; the
# chooser's row 3 is Body): the copy on Body holds a chain of its own.
check convert-story 0 '^$' -- run convert "$story" "$work/story-now.json"
"$python" - "$work/story-now.json" "$root/samples/layout.json" "$work/layout-story.json" <<'PY'
import json, sys
story, layout = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
notes = next(l for l in layout["pages"][1]["layers"] if l.get("name") == "Notes A")
notes["objects"] = story["pages"][0]["layers"][0]["objects"]
layout["attachments"] = layout.get("attachments", []) + story.get("attachments", [])
json.dump(layout, open(sys.argv[3], "w"))
PY
check layout-story 0 '^chain 3>4>5$' -- "$python" "$checker" "$work/layout-story.json"
cat >"$work/layer-copy.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]}, {"dialog": [100, {"row": 2, "x": 5}]}, {"dialog": [100, {"row": 4}]},
 {"dialog": [101, {"menu": "Duplicate Layer..."}]}, {"dialog": [100, {"row": 3}]}, {"dialog": [1]}]
JSON
check play-layer-copy 0 '^$' -- run play "$work/layout-story.json" "$work/layer-copy.json" "$work/layer-copied.json"
# The three frames dropped as copies (the control key held) on Body's row.
cat >"$work/drop.json" <<'JSON'
[{"menu": ["Palettes", "Document Layout..."]},
 {"select": ["/pages/1/layers/3/objects/0", "/pages/1/layers/3/objects/1", "/pages/1/layers/3/objects/2"]},
 {"drop": [100, 3], "modifiers": ["control"]}]
JSON
check play-drop-copies 0 '^$' -- run play "$work/layout-story.json" "$work/drop.json" "$work/dropped.json"
while read -r name doc; do
  check "$name-own-chain" 0 '^chain 3>4>5
chain 10>11>12
attachment 3 4 5
attachment 10 11 12$' -- "$python" "$checker" "$work/$doc"
done <<EOF2
layer-copy layer-copied.json
drop-copies dropped.json
EOF2

# Text > Link Frames on the frames unlinked, chosen last to first.
"$python" - "$story" "$work/loose.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
for o in d["pages"][0]["layers"][0]["objects"]:
    del o["content"]["shape"]
    o["content"]["flags"] = 0
json.dump(d, open(sys.argv[2], "w"))
PY
check loose 0 '^$' -- "$python" "$checker" "$work/loose.json"
reverse='{"select": ["/pages/0/layers/0/objects/2", "/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/0"]}'
echo "[$reverse, {\"menu\": [\"Text\", \"Link Frames\"]}]" >"$work/link.json"
check play-link 0 '^$' -- run play "$work/loose.json" "$work/link.json" "$work/linked.json"
# The story runs on past the last frame into one the chain makes for it.
check linked-in-selection-order 0 '^chain 2>1>0>3
attachment 0 1 2 3$' -- "$python" "$checker" "$work/linked.json"
check linked-story 0 '^288:0 180:0 72:[0-9]+ -1000:[0-9]+
 \|The story starts in the first frame\.\|A second paragraph, indented, follows it\.$' -- \
  "$python" "$here/text_chain_delete_check.py" chain "$work/linked.json"
echo "[$reverse, {\"menu\": [\"Text\", \"Link Frames\"]}, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/link-undo.json"
check play-link-undo 0 '^$' -- run play "$work/loose.json" "$work/link-undo.json" "$work/link-undone.json"
check link-undone 0 '^$' -- "$python" "$checker" "$work/link-undone.json"
echo '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Text", "Link Frames"]}]' >"$work/link-one.json"
check link-one-frame 1 'fewer than two text frames are selected' -- \
  run play "$work/loose.json" "$work/link-one.json" "$work/link-one-out.json"

finish
