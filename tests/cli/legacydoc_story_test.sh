#!/usr/bin/env bash
# Version 3 documents with a story of three linked text frames (the middle
# frame's link with points, the others without) open, every module loaded,
# as three frames each keeping its own text, linked in order and kept
# together by one text-flow attachment; saved again, the file's links name
# the same neighbours (read back with struct by lms_text_links.py) and open
# as the same story. A link whose tail runs past its block drops that frame
# with one warning, its neighbours opening unlinked from it; a frame naming
# itself is not its own neighbour. Scaled texts are saved with the scale in
# their sizes, characters and frames; a slanted one is saved unslanted with a
# warning that says so.
# usage: legacydoc_story_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
links=$here/lms_text_links.py
use_all_modules

# story DOC: each frame of layer "Story": its text, then its neighbours' texts; the attachments' members.
cat >"$work/story.py" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
layer = [l for l in doc["pages"][0]["layers"] if l["name"] == "Story"][0]
frames = {o.get("id"): o for o in layer["objects"]}
name = lambda i: frames[i]["content"]["chars"] if i is not None and i in frames else "-"
for o in layer["objects"]:
    link = o["content"].get("shape", {}).get("link")
    if link is None:
        print(o["content"]["chars"], "unlinked")
    else:
        print(o["content"]["chars"], "<", name(link.get("previous")), ">", name(link.get("next")))
print("attached", "; ".join(", ".join(sorted(name(m) for m in a["members"]))
                            for a in doc.get("attachments", []) if a["owner"] == "TexU"))
PY
chain='^First frame < - > second frame
second frame < First frame > third frame
third frame < second frame > -$'
json_chain="$chain
attached First frame, second frame, third frame\$"

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$make_v3" "$work/story.LMS" --story $option
  [ $order = windows ] && check fixture-links 0 "$chain" -- /usr/bin/python3 "$links" "$work/story.LMS" Story
  check "$order-opens" 0 '^$' -- run convert "$work/story.LMS" "$work/story.json"
  check "$order-linked" 0 "$json_chain" -- /usr/bin/python3 "$work/story.py" "$work/story.json"
  check "$order-saves" 0 '^$' -- run convert "$work/story.json" "$work/saved.LMS"
  check "$order-saved-links" 0 "$chain" -- /usr/bin/python3 "$links" "$work/saved.LMS" Story
  check "$order-opens-again" 0 '^$' -- run convert "$work/saved.LMS" "$work/again.json"
  check "$order-linked-again" 0 "$json_chain" -- /usr/bin/python3 "$work/story.py" "$work/again.json"
done

# The frames render their own texts, each inside its frame.
check render 0 '^$' -- run render "$work/again.json" "$work/story.png"
check frames-inked 0 '^ink in 3 frames$' -- /usr/bin/python3 - "$work/story.png" <<'PY'
import sys
import numpy
from PIL import Image
ink = numpy.asarray(Image.open(sys.argv[1]).convert("L")) < 128
frames = [(40, 400, 80, 560), (100, 400, 140, 560), (160, 400, 200, 560)]
inked = sum(1 for t, l, b, r in frames if ink[t:b, l:r].sum() > 30)
print("ink in %d frames" % inked)
PY

warning='^lumaro: .*: One or more objects could not be loaded because of unrecognizable data.$'
/usr/bin/python3 "$make_v3" "$work/tail.LMS" --story --bad storytail
check tail-past-block-warns 0 "$warning" -- run convert "$work/tail.LMS" "$work/tail.json"
check tail-past-block-drops-the-frame 0 '^First frame < - > -
third frame < - > -
attached $' -- /usr/bin/python3 "$work/story.py" "$work/tail.json"
/usr/bin/python3 "$make_v3" "$work/self.LMS" --story --bad storyself
check self-named-warns 0 "$warning" -- run convert "$work/self.LMS" "$work/self.json"
check self-named-is-no-neighbour 0 '^First frame < - > -
second frame < First frame > third frame
third frame < second frame > -
attached First frame, second frame, third frame$' -- /usr/bin/python3 "$work/story.py" "$work/self.json"

# Scaled and slanted texts saved: "Hello world" stretched twice as wide from
# its left edge, "Old style" one and a half times as large from its top-left
# corner; the file keeps the stretch as the characters' horizontal scale and
# the frame's width, the enlargement in the size and the frame. A slant has
# no place in a text block: the text is saved unslanted and the save says so.
/usr/bin/python3 "$make_v3" "$work/text.LMS" --text
check texts-open 0 '^$' -- run convert "$work/text.LMS" "$work/text.json"
cat >"$work/scale.py" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
words = [l for l in doc["pages"][0]["layers"] if l["name"] == "Words"][0]["objects"]
matrices = {"Hello world": [2, 0, 0, 0, 1, 0, -20, 0, 1], "Old style": [1.5, 0, 0, 0, 1.5, 0, -10, -335, 1]}
if sys.argv[3] == "slant":
    matrices = {"Hello world": [1, 0, 0, 0.5, 1, 0, -315, 0, 1]}
for o in words:
    if o["content"]["chars"] in matrices:
        o["transform"] = matrices[o["content"]["chars"]]
json.dump(doc, open(sys.argv[2], "w"))
PY
cat >"$work/scaled.py" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for o in [l for l in doc["pages"][0]["layers"] if l["name"] == "Words"][0]["objects"]:
    c = o["content"]
    print(c["chars"], [round(v) for v in o["frame"]], "turned" if "transform" in o else "plain",
          [("%g" % s["size"], s.get("scale")) for s in c["styles"]])
PY
/usr/bin/python3 "$work/scale.py" "$work/text.json" "$work/scaled.json" scale
check scaled-saves 0 '^$' -- run convert "$work/scaled.json" "$work/scaled.LMS"
check scaled-opens 0 '^$' -- run convert "$work/scaled.LMS" "$work/scaled-again.json"
check scale-kept 0 "^Hello world \[630, 20, 660, 580\] plain \[\('24', \[2000, 1, 1000, 1\]\), \('18', \[2000, 1, 1000, 1\]\)\]
Turned \[630, 320, 650, 400\] turned
Old style \[670, 20, 700, 290\] plain \[\('21', None\)\]$" -- /usr/bin/python3 "$work/scaled.py" "$work/scaled-again.json"
# The renders of the scaled document and of the one read back ink alike.
check scaled-render 0 '^$' -- run render "$work/scaled.json" "$work/scaled.png"
check scaled-render-again 0 '^$' -- run render "$work/scaled-again.json" "$work/scaled-again.png"
check scaled-renders-alike 0 '^alike$' -- /usr/bin/python3 - "$work/scaled.png" "$work/scaled-again.png" <<'PY'
import sys
import numpy
from PIL import Image
a, b = (numpy.asarray(Image.open(p).convert("L")) < 128 for p in sys.argv[1:3])
for top, bottom in ((625, 665), (665, 705)):
    cols = [numpy.nonzero(x[top:bottom].any(axis=0))[0] for x in (a, b)]
    rows = [numpy.nonzero(x[top:bottom].any(axis=1))[0] for x in (a, b)]
    assert all(len(c) for c in cols), (top, "no ink")
    for i in (0, -1):
        assert abs(int(cols[0][i]) - int(cols[1][i])) <= 4, (top, cols[0][[0, -1]], cols[1][[0, -1]])
        assert abs(int(rows[0][i]) - int(rows[1][i])) <= 3, (top, rows[0][[0, -1]], rows[1][[0, -1]])
print("alike")
PY
/usr/bin/python3 "$work/scale.py" "$work/text.json" "$work/slanted.json" slant
check slant-named 0 '^lumaro: .*: The Lumaro 3.5 file leaves out the slant of 1 text object.$' -- run convert "$work/slanted.json" "$work/slanted.LMS"
check slant-left-out 0 '^Hello world \[630, 2[78], 660, 30[78]\] plain' -- sh -c "'$lumaro' --quiet --modules '$modules' convert '$work/slanted.LMS' '$work/slanted-again.json' && /usr/bin/python3 '$work/scaled.py' '$work/slanted-again.json'"

finish
