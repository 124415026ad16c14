#!/usr/bin/env bash
# The host's side of the text flow, every module loaded. Edit > Duplicate of
# a whole linked story gives copies linked among themselves while the
# originals keep their chain; a copy of one frame alone stands alone. A file
# whose frame names a neighbour that does not name it back opens with its
# chain set right. Text > Wrap Around lays the selected text around the
# other selected object (no text pixel on it), as one undo step. Text > Flow
# When Idle has typed text wait for idle time before it flows on into the
# next frames, and flow then. The documents are read with json, the
# rendering with Pillow and numpy against the oval drawn by ImageMagick.
# usage: text_flow_doors_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
data=$root/modules/flowwrap/tests/data
story=$data/story.json
frame='/pages/0/layers/0/objects'

# links DOC: each text frame of the page, top to bottom: its frame's top and
# its neighbours by index ("-" for none); then whether every link is named
# back by its neighbour, and the chain attachments' members by index.
links() {
  "$python" - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
objects = d["pages"][0]["layers"][0]["objects"]
ids = {o["id"]: i for i, o in enumerate(objects) if "id" in o}
link = lambda o: o.get("content", {}).get("shape", {}).get("link")
name = lambda ref: str(ids[ref]) if ref in ids else "-"
sound = True
for i, o in enumerate(objects):
    l = link(o)
    if l is None:
        print(i, int(o["frame"][0]), "alone")
        continue
    print(i, int(o["frame"][0]), name(l.get("previous")), name(l.get("next")))
    for side, back in (("next", "previous"), ("previous", "next")):
        if l.get(side) is not None:
            other = link(objects[ids[l[side]]]) if l[side] in ids else None
            sound = sound and other is not None and other.get(back) == o.get("id")
print("sound" if sound else "one-sided")
chains = [a for a in d.get("attachments", []) if a["owner"] == "TexU" and a.get("key") == 1 and not a.get("detached")]
print("chains", sorted(sorted(int(name(m)) for m in a["members"]) for a in chains))
PY
}

# A whole story duplicated: the copies (each above its original, at the odd
# places) form a chain of their own; the originals keep theirs.
echo "[{\"select\": [\"$frame/0\", \"$frame/1\", \"$frame/2\"]}, {\"menu\": [\"Edit\", \"Duplicate\"]}]" >"$work/dup3.json"
check play-duplicate-story 0 '^$' -- run play "$story" "$work/dup3.json" "$work/dup3.out.json"
check copies-own-chain 0 "^0 72 - 2
1 72 - 3
2 180 0 4
3 180 1 5
4 288 2 -
5 288 3 -
sound
chains \[\[0, 2, 4\], \[1, 3, 5\]\]$" -- links "$work/dup3.out.json"
# One frame duplicated: its copy names no frame of the story.
echo "[{\"select\": [\"$frame/1\"]}, {\"menu\": [\"Edit\", \"Duplicate\"]}]" >"$work/dup1.json"
check play-duplicate-frame 0 '^$' -- run play "$story" "$work/dup1.json" "$work/dup1.out.json"
check copy-alone 0 "^0 72 - 1
1 180 0 3
2 180 alone
3 288 1 -
sound
chains \[\[0, 1, 3\]\]$" -- links "$work/dup1.out.json"
# Undo takes the copies away and leaves the story as it was.
echo "[{\"select\": [\"$frame/0\", \"$frame/1\", \"$frame/2\"]}, {\"menu\": [\"Edit\", \"Duplicate\"]},
 {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/dup-undo.json"
check play-duplicate-undo 0 '^$' -- run play "$story" "$work/dup-undo.json" "$work/dup-undo.out.json"
check undo-leaves-story 0 "^0 72 - 1
1 180 0 2
2 288 1 -
sound
chains \[\[0, 1, 2\]\]$" -- links "$work/dup-undo.out.json"

# The last frame of a file names no previous frame, though the middle one
# names it as its next: opened, the chain is sound again. The last frame
# counts as the head of a story of its own, so it leaves the chain, and the
# middle frame goes on in a new frame off the page that takes what it cannot
# hold.
"$python" - "$story" "$work/one-sided.json" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
d["pages"][0]["layers"][0]["objects"][2]["content"]["shape"]["link"].pop("previous")
json.dump(d, open(sys.argv[2], "w"))
PY
check one-sided-before 0 '^one-sided$' -- links "$work/one-sided.json"
check open-one-sided 0 '^$' -- run convert "$work/one-sided.json" "$work/one-sided.out.json"
check one-sided-set-right 0 "^0 72 - 1
1 180 0 3
2 288 - -
3 -1000 1 -
sound
chains \[\[0, 1, 3\]\]$" -- links "$work/one-sided.out.json"

# Wrap Around: the text and the oval beside it selected.
"$python" "$here/text_wrap_fixture.py" "$root/samples/styled-text.json" "$work"
wrap_checker=$here/text_wrap_check.py
echo '[{"select": ["/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/0"]},
 {"menu": ["Text", "Wrap Around"]}]' >"$work/wrap.json"
check play-wrap-around 0 '^$' -- run play "$work/wraps_below.json" "$work/wrap.json" "$work/wrapped.json"
check wrap-attached 0 '^kind [0-9]+ bands [1-9][0-9]* wraps 1 members \[1, 0\]$' -- \
  "$python" "$wrap_checker" wrapped "$work/wrapped.json"
read -r _ t l b r < <("$python" "$wrap_checker" oval "$work/wrapped.json")
/usr/bin/convert -size 612x792 xc:black -fill white \
  -draw "ellipse $(((l + r) / 2)),$(((t + b) / 2)) $(((r - l) / 2 - 1)),$(((b - t) / 2 - 1)) 0,360" "$work/oval.png"
check render-wrapped 0 '^$' -- run render "$work/wrapped.json" "$work/wrapped.png"
check text-around-oval 0 '^inside 0 lines ([4-9]|[1-9][0-9]) filled yes$' -- \
  "$python" "$wrap_checker" clear "$work/wrapped.png" "$work/oval.png" "$work/wrapped.json"
echo '[{"select": ["/pages/0/layers/0/objects/1", "/pages/0/layers/0/objects/0"]},
 {"menu": ["Text", "Wrap Around"]}, {"menu": ["Edit", "Undo"]}]' >"$work/wrap-undo.json"
check play-wrap-undo 0 '^$' -- run play "$work/wraps_below.json" "$work/wrap-undo.json" "$work/unwrapped.json"
check wrap-undone 0 '^kind None bands 0 wraps 0 members \[\]$' -- \
  "$python" "$wrap_checker" wrapped "$work/unwrapped.json"
echo '[{"select": ["/pages/0/layers/0/objects/1"]}, {"menu": ["Text", "Wrap Around"]}]' >"$work/wrap-alone.json"
check wrap-needs-objects 1 'has no enabled item "Wrap Around": select a text and the objects' -- \
  run play "$work/wraps_below.json" "$work/wrap-alone.json" "$work/alone.json"

# Flow When Idle: what is typed into the story's first frame stays there
# until the host idles, then flows on; chosen again, the flow goes on at once
# as before (the second frame overflowing until idle time, as a flow that
# comes while another runs waits for it).
chain_checker=$here/text_chain_delete_check.py
typed=$("$python" -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))[:2])[1:-1])' "$data/type-on.json")
whole='The story starts in the first frame. Then the user types on at the end of the first paragraph, and every word that does not fit moves on into the next frame, with the second paragraph after it, frame by frame.|A second paragraph, indented, follows it.'
idle='{"menu": ["Text", "Flow When Idle"]}'
echo "[$idle, $typed]" >"$work/idle-type.json"
check play-idle-type 0 '^$' -- run play "$story" "$work/idle-type.json" "$work/idle-typed.json"
check flow-waits 0 "^72:251 180:0 288:0
$whole$" -- "$python" "$chain_checker" chain "$work/idle-typed.json"
echo "[$idle, $typed, {\"clock\": 20000}, {\"clock\": 20000}, {\"clock\": 20000}]" >"$work/idle-flow.json"
check play-idle-flow 0 '^$' -- run play "$story" "$work/idle-flow.json" "$work/idle-flowed.json"
check flow-when-idle 0 "^72:128 180:102 288:21
$whole$" -- "$python" "$chain_checker" chain "$work/idle-flowed.json"
echo "[$idle, $idle, $typed]" >"$work/idle-off.json"
check play-idle-off 0 '^$' -- run play "$story" "$work/idle-off.json" "$work/idle-off.out.json"
check flow-at-once-again 0 "^72:128 180:123 288:0
$whole$" -- "$python" "$chain_checker" chain "$work/idle-off.out.json"

finish
