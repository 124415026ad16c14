#!/usr/bin/env bash
# A curve text bound to a circle, every module loaded, as the host's object
# commands treat the pair: grouped together the binding goes (undo brings it
# back), the circle grouped without the text leaves the text a hidden copy
# of it; the circle deleted alone stays, hidden, for the text (Pillow finds
# the text drawn as before and the circle gone; undo shows it again);
# deleted together both go; duplicated together the copy of the text runs
# along the copy of the circle.
# usage: curve_text_members_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
bound=$root/modules/pathglyph/tests/data/bound.json
text=/pages/0/layers/0/objects/0
circle=/pages/0/layers/0/objects/1
both="{\"select\": [\"$text\", \"$circle\"]}"
alone="{\"select\": [\"$circle\"]}"
undo='{"menu": ["Edit", "Undo"]}'
play() { # NAME STEPS...
  local name=$1
  shift
  local IFS=,
  echo "[$*]" >"$work/$name.json"
  check "play-$name" 0 '^$' -- run play "$bound" "$work/$name.json" "$work/$name-out.json"
}
# The document as one line: the bindings (owner, members), then the top
# level objects (kind, id, flags), a group with its members in brackets.
shape() {
  "$python" - "$work/$1-out.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def show(objects):
    return " ".join(
        "%d:%s%s" % (o["kind"], o.get("id", "-"), "/" + "+".join(o["flags"]) if o.get("flags") else "")
        + ("[" + show(o["members"]) + "]" if "members" in o else "")
        for o in objects)
bindings = " ".join("%s%s" % (a["owner"], a["members"]) for a in doc.get("attachments", []))
print((bindings or "unbound") + " | " + show(doc["pages"][0]["layers"][0]["objects"]))
PY
}

play grouped "$both" '{"menu": ["Arrange", "Group"]}'
check grouped-unbound 0 '^unbound \| 99:-\[52:- 6:-/closed\]$' -- shape grouped
play group-undone "$both" '{"menu": ["Arrange", "Group"]}' "$undo"
check group-undone-bound 0 '^LmTe\[0, 1\] \| 52:0 6:1/closed$' -- shape group-undone
# The circle grouped with a copy of itself, without the text: the text
# keeps a hidden copy of the circle below it and runs along that; undo ties
# it to the circle again.
copied="$alone, {\"menu\": [\"Edit\", \"Duplicate\"]}, {\"select\": [\"$circle\", \"/pages/0/layers/0/objects/2\"]}"
play path-grouped "$copied" '{"menu": ["Arrange", "Group"]}'
check text-keeps-a-hidden-circle 0 '^LmTe\[1, 0\] \| 6:0/closed\+busy\+hidden 52:1 99:-\[6:-/closed 6:-/closed\]$' -- shape path-grouped
check still-on-the-circle 0 '' -- "$python" "$here/curve_text_check.py" on-circle "$work/path-grouped-out.json" circle 1.0
play path-group-undone "$copied" '{"menu": ["Arrange", "Group"]}' "$undo"
check rebound-to-the-circle 0 '^LmTe\[0, 1\] \| 52:0 6:1/closed 6:-/closed$' -- shape path-group-undone

play cleared "$alone" '{"menu": ["Edit", "Clear"]}'
check cleared-kept-hidden 0 '^LmTe\[0, 1\] \| 52:0 6:1/closed\+busy\+hidden$' -- shape cleared
check render-bound 0 '^$' -- run render "$bound" "$work/bound.png"
check render-cleared 0 '^$' -- run render "$work/cleared-out.json" "$work/cleared.png"
check text-drawn-circle-gone 0 '^text kept, circle gone$' -- "$python" -c '
import sys
import numpy
from PIL import Image
ink = lambda name: numpy.asarray(Image.open(name).convert("L")) < 128
before, after = ink(sys.argv[1]), ink(sys.argv[2])
# Nothing new is drawn; what goes is the circle outside the characters.
assert after.sum() > 1000 and not (after & ~before).any(), (after.sum(), (after & ~before).sum())
assert before.sum() - after.sum() > 300, (before.sum(), after.sum())
print("text kept, circle gone")' "$work/bound.png" "$work/cleared.png"
check characters-still-on-circle 0 '' -- "$python" "$here/curve_text_check.py" on-circle "$work/cleared-out.json" circle 1.0
play clear-undone "$alone" '{"menu": ["Edit", "Clear"]}' "$undo"
check clear-undone-shown 0 '^LmTe\[0, 1\] \| 52:0 6:1/closed$' -- shape clear-undone
play both-cleared "$both" '{"menu": ["Edit", "Clear"]}'
check both-gone 0 '^unbound \| $' -- shape both-cleared

play duplicated "$both" '{"menu": ["Edit", "Duplicate"]}'
check copies-bound-to-each-other 0 '^LmTe\[0, 2\] LmTe\[1, 3\] \| 52:0 52:1 6:2/closed 6:3/closed$' -- shape duplicated

finish
