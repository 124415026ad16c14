#!/usr/bin/env bash
# Blends on the command line: a script that selects a red square and a blue
# circle and applies the Blend palette with 4 steps writes a live blend group
# whose rendered steps step evenly in colour; the blend survives save,
# reload and the other byte order; a document whose blend data is damaged
# is refused with the JSON path of the data. The palette opens the next run
# where it was closed, unless the stored place is not valid or off the
# screen; the Blend command is recorded and replayed; the steps of a live
# blend follow a key that the Align command moves, a key deleted with the
# Delete key (undone to the pixel) and a key scaled; a pair whose path is
# gone or whose step is another's loads as static shapes; a key of a blend
# whose start points were chosen, moved, spaces the steps again, and two
# undos give the page back. The blend's
# pictures match kept ones and what rsvg draws of their SVG export.
# usage: morphsteps_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
use_modules morphsteps
python=/usr/bin/python3

members() {
  "$python" -c 'import json, sys
g = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(" ".join(str(o["kind"]) for o in g) + " | " + " ".join(str(m["kind"]) for m in g[0].get("members", [])))' "$1"
}

check modules-lists-blend 0 "'BLND' +morphsteps .*running" -- run modules
check fixture 0 '' -- "$python" "$here/morphsteps_fixture.py" "$work"
check convert-shapes 0 '^$' -- run convert "$work/shapes.json" "$work/canon.json"
check play-blend 0 '^$' -- run play "$work/canon.json" "$work/blend.json" "$work/live.json"
check live-group-holds-keys-and-steps 0 '' -- test "$(members "$work/live.json")" = "99 | 4 10 10 10 10 6"
check render 0 '^$' -- run render "$work/live.json" "$work/live.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check rendered-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/live.json" "$work/live.png" 6
else
  skip rendered-colours-step-evenly "python3-pil is not installed"
fi
check play-static-blend 0 '^$' -- run play "$work/canon.json" "$work/blend-static.json" "$work/static.json"
check static-steps-beside-keys 0 '' -- test "$(members "$work/static.json")" = "4 10 10 10 10 6 | "
# Recorded, undone and replayed: the same blend. The step keeps no wheel
# direction for plain colours, and the replay's pair records read it as
# counter-clockwise (byte 14), which draws the same.
check record-undo-replay 0 '^$' -- run play "$work/canon.json" "$work/blend-record.json" "$work/replayed.json" \
  --record "$work/blend-steps.json"
check replay-same-blend 0 '' -- "$python" -c 'import base64, json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
def records(doc, wheel=None):
    out = []
    for at in doc["attachments"]:
        data = bytearray(base64.b64decode(at.get("data", "")))
        if len(data) == 28 and wheel is not None:
            data[14] = wheel
        out.append((dict(at, data=None), bytes(data)))
    return out
sys.exit(0 if a["pages"] == b["pages"] and records(a, 1) == records(b) else 1)' "$work/live.json" "$work/replayed.json"
check recorded-blend-step 0 '' -- "$python" -c 'import json, sys
step, = json.load(open(sys.argv[1]))
items = [(i["key"], i["value"]) for i in step["descriptor"]]
sys.exit(0 if (step["action"], items[:3]) == (26329, [(25116, 8000010), (29101, 6), (29102, 29106)]) else 1)' \
  "$work/blend-steps.json"
# The palette's place, kept in the preferences file between runs.
prefs=$work/palette-settings/preferences.lmp
place() { "$python" "$here/prefs_block.py" "$prefs" BLND 0 4 "$@"; }
check palette-placed 0 '^$' -- run --settings "$work/palette-settings" play "$work/canon.json" \
  "$work/palette-place.json" "$work/placed.json"
check palette-place-stored 0 '^300 200 570 364 1$' -- place
check palette-reopened 0 '^$' -- run --settings "$work/palette-settings" play "$work/canon.json" \
  "$work/palette-reopen.json" "$work/reopened.json"
check palette-opens-where-it-was 0 '^300 200 570 364 1$' -- place
for stored in "300 200 480 301 0" "5000 4000 5180 4101 1"; do
  check "palette-stored-$stored" 0 '' -- place $stored
  check "palette-reopened-$stored" 0 '^$' -- run --settings "$work/palette-settings" play "$work/canon.json" \
    "$work/palette-reopen.json" "$work/reopened.json"
  check "palette-at-its-default-after-$stored" 0 '^100 100 370 264 1$' -- place
done
check reload 0 '^$' -- run convert "$work/live.json" "$work/live-again.json"
check reload-same-bytes 0 '' -- cmp "$work/live.json" "$work/live-again.json"
check big-endian-fixture 0 '' -- "$python" "$here/morphsteps_fixture.py" "$work" big
check big-endian-reads 0 '^$' -- run convert "$work/live-big.json" "$work/live-from-big.json"
check big-endian-same-blend 0 '' -- cmp "$work/live.json" "$work/live-from-big.json"
read -r path pair other < <("$python" "$here/morphsteps_fixture.py" "$work" damaged)
for name in long-record missing-key; do
  check "$name-refused" 1 "$path.*refused its data" -- run convert "$work/$name.json" "$work/$name-out.json"
  check "$name-writes-nothing" 0 '' -- test ! -e "$work/$name-out.json"
done
# A pair whose path is gone, or whose step is another pair's, loads as
# static shapes with one line naming it; the other pair stays live, and
# every shape stays where it was.
pairs() {
  "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
print(sum(1 for a in doc["attachments"] if "data" in a), len(doc["pages"][0]["layers"][0]["objects"][0]["members"]))' "$1"
}
check lost-path-loads 0 "^lumaro: .*lost-path.json: The blend of attachment $pair is kept as static shapes: its path is not in the document\.\$" \
  -- run convert "$work/lost-path.json" "$work/lost-path-out.json"
check lost-path-static 0 '^0 6$' -- pairs "$work/lost-path-out.json"
check shared-step-loads 0 "^lumaro: .*shared-step.json: The blend of attachment $other is kept as static shapes: one of its steps belongs to another blend\.\$" \
  -- run convert "$work/shared-step.json" "$work/shared-step-out.json"
check shared-step-first-pair-live 0 '^1 6$' -- pairs "$work/shared-step-out.json"
check lost-path-renders 0 '^$' -- run render "$work/lost-path-out.json" "$work/lost-path.png"
check lost-path-same-picture 0 '^0$' -- compare -metric AE "$work/live.png" "$work/lost-path.png" null:

# The square deleted with the Delete key: the first step becomes the key,
# the four shapes left colour evenly from it to the circle; undone, the
# blend is as it was, to the pixel.
members=/pages/0/layers/0/objects/0/members
printf '[{"select": ["%s/0"]}, {"key": "Delete"}]' "$members" >"$work/delete-key.json"
printf '[{"select": ["%s/0"]}, {"key": "Delete"}, {"undo": 1}]' "$members" >"$work/delete-key-undo.json"
check play-delete-key 0 '^$' -- run play "$work/live.json" "$work/delete-key.json" "$work/deleted.json"
check render-deleted 0 '^$' -- run render "$work/deleted.json" "$work/deleted.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check deleted-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/deleted.json" \
    "$work/deleted.png" 5
fi
check play-delete-key-undo 0 '^$' -- run play "$work/live.json" "$work/delete-key-undo.json" "$work/undeleted.json"
check undeleted-same-blend 0 '' -- same_drawing "$work/live.json" "$work/undeleted.json"
check render-undeleted 0 '^$' -- run render "$work/undeleted.json" "$work/undeleted.png"
check undeleted-same-picture 0 '^0$' -- compare -metric AE "$work/live.png" "$work/undeleted.png" null:
# Red let go over the second step: the pair splits there, the first half
# all red, the second stepping evenly from red to blue; undone, one pair
# again.
printf '[{"ink": [1, [250, 130]]}]' >"$work/recolour-step.json"
printf '[{"ink": [1, [250, 130]]}, {"undo": 1}]' >"$work/recolour-step-undo.json"
check play-recolour-step 0 '^$' -- run play "$work/live.json" "$work/recolour-step.json" "$work/recoloured.json"
check recoloured-step-splits 0 '^2 pairs sharing the step$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
pairs = [a["members"] for a in doc["attachments"] if "data" in a]
ok = len(pairs) == 2 and sorted(len(p) for p in pairs) == [3, 4] and len(set(pairs[0]) & set(pairs[1])) == 1
print("2 pairs sharing the step" if ok else pairs)' "$work/recoloured.json"
check render-recoloured 0 '^$' -- run render "$work/recoloured.json" "$work/recoloured.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check recoloured-half-steps-evenly 0 '^\(255, 0, 0\) ' -- "$python" "$here/morphsteps_pixels.py" "$work/recoloured.json" \
    "$work/recoloured.png" 4 from=2
  check recoloured-first-half-red 0 '^(\(255, 0, 0\) ){3}' -- "$python" -c '
import json, sys
from PIL import Image
image = Image.open(sys.argv[2]).convert("RGB")
members = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["members"]
centre = lambda b: (int((b[1] + b[3]) / 2), int((b[0] + b[2]) / 2))
print(" ".join(str(image.getpixel(centre(m["bounds"]))) for m in members) + " ")' "$work/recoloured.json" \
    "$work/recoloured.png"
fi
check play-recolour-step-undo 0 '^$' -- run play "$work/live.json" "$work/recolour-step-undo.json" "$work/unrecoloured.json"
check unrecoloured-one-pair 0 '^1 6$' -- pairs "$work/unrecoloured.json"
check render-unrecoloured 0 '^$' -- run render "$work/unrecoloured.json" "$work/unrecoloured.png"
check unrecoloured-same-picture 0 '^0$' -- compare -metric AE "$work/live.png" "$work/unrecoloured.png" null:
# The circle scaled by half again through the selection: the steps take
# the outlines of a blend made afresh from the scaled circle (their bounds
# within 0.02 pt).
printf '[{"select": ["%s/5"]}, {"transform": {"scale": [1.5, 1.5]}}]' "$members" >"$work/scale-key.json"
"$python" -c '
import json, sys
blend = json.load(open(sys.argv[1]))
scaled = [{"select": ["/pages/0/layers/0/objects/1"]}, {"transform": {"scale": [1.5, 1.5]}}]
json.dump(scaled + blend, open(sys.argv[2], "w"))' "$work/blend.json" "$work/blend-scaled.json"
check play-scale-key 0 '^$' -- run play "$work/live.json" "$work/scale-key.json" "$work/key-scaled.json"
check play-blend-scaled 0 '^$' -- run play "$work/canon.json" "$work/blend-scaled.json" "$work/blended-scaled.json"
check scaled-key-remakes-steps 0 '^6 shapes as blended afresh$' -- "$python" -c '
import json, sys
bounds = [[m["bounds"] for m in json.load(open(f))["pages"][0]["layers"][0]["objects"][0]["members"]]
          for f in sys.argv[1:3]]
same = len(bounds[0]) == len(bounds[1]) and all(abs(a - b) <= 0.02 for p, q in zip(*bounds) for a, b in zip(p, q))
moved = bounds[0][2] != json.load(open(sys.argv[3]))["pages"][0]["layers"][0]["objects"][0]["members"][2]["bounds"]
print(f"{len(bounds[0])} shapes as blended afresh" if same and moved else f"differ: {bounds}")' \
  "$work/key-scaled.json" "$work/blended-scaled.json" "$work/live.json"

# With every module loaded, as users run it.
use_all_modules
# The blend, its key deleted and its key scaled, each drawn as the kept
# picture (within 0.5 % of pixels beyond 10 %) and as rsvg draws the
# document's SVG export.
source "$here/extrude_pictures.sh"
golden() {
  local doc=$1 name=$2
  check "$name-as-kept" 0 '^close$' -- within "$work/$name.png" "$root/modules/morphsteps/tests/data/$name.png" 0.005 10%
  check "$name-svg" 0 '^$' -- run convert "$doc" "$work/$name.svg"
  check "$name-svg-well-formed" 0 '' -- xmllint --noout "$work/$name.svg"
  check "$name-svg-renders" 0 '' -- rsvg-convert -d 72 -p 72 -b white -o "$work/$name-svg.png" "$work/$name.svg"
  check "$name-as-rsvg-draws-it" 0 '^close$' -- within "$work/$name.png" "$work/$name-svg.png" 0.005 10%
}
if [ -x /usr/bin/compare ] && command -v rsvg-convert >/dev/null && command -v xmllint >/dev/null; then
  cp "$work/live.png" "$work/blend-live.png"
  golden "$work/live.json" blend-live
  cp "$work/deleted.png" "$work/blend-key-deleted.png"
  golden "$work/deleted.json" blend-key-deleted
  check render-key-scaled 0 '^$' -- run render "$work/key-scaled.json" "$work/blend-key-scaled.png"
  golden "$work/key-scaled.json" blend-key-scaled
else
  skip blend-pictures "ImageMagick, rsvg-convert or xmllint is not installed"
fi
check all-modules-play-blend 0 '^$' -- run play "$work/canon.json" "$work/blend.json" "$work/all-live.json"
check all-modules-same-blend 0 '' -- same_drawing "$work/live.json" "$work/all-live.json"
# A key moved by aligning it with the other: the steps follow, evenly
# between the keys' centres, and their colours still step evenly.
check convert-apart 0 '^$' -- run convert "$work/apart.json" "$work/apart-canon.json"
check play-blend-align 0 '^$' -- run play "$work/apart-canon.json" "$work/blend-align.json" "$work/aligned.json"
check steps-follow-the-moved-key 0 '' -- "$python" -c 'import json, sys
group = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
centres = [((m["bounds"][1] + m["bounds"][3]) / 2, (m["bounds"][0] + m["bounds"][2]) / 2) for m in group["members"]]
(h0, v0), (h1, v1) = centres[0], centres[-1]
n = len(centres) - 1
even = all(abs(h - (h0 + (h1 - h0) * i / n)) < 0.01 and abs(v - (v0 + (v1 - v0) * i / n)) < 0.01
           for i, (h, v) in enumerate(centres))
sys.exit(0 if len(centres) == 6 and v1 == 130 and even else 1)' "$work/aligned.json"
check render-aligned 0 '^$' -- run render "$work/aligned.json" "$work/aligned.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check aligned-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/aligned.json" "$work/aligned.png" 6
else
  skip aligned-colours-step-evenly "python3-pil is not installed"
fi
# Bound to a path clicked after Apply: the keys and steps stand evenly
# along the curve (a NumPy model of it), their colours still step evenly;
# Esc instead of the click builds nothing.
check convert-on-path 0 '^$' -- run convert "$work/on-path.json" "$work/on-path-canon.json"
check play-blend-bind 0 '^$' -- run play "$work/on-path-canon.json" "$work/blend-bind.json" "$work/bound.json"
if "$python" -c 'import numpy' 2>/dev/null; then
  check bound-steps-along-the-curve 0 '^6 shapes along' -- "$python" "$here/morphsteps_path_check.py" on-path \
    "$work/bound.json" 6
else
  skip bound-steps-along-the-curve "python3-numpy is not installed"
fi
check render-bound 0 '^$' -- run render "$work/bound.json" "$work/bound.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check bound-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/bound.json" "$work/bound.png" 6 \
    filled
else
  skip bound-colours-step-evenly "python3-pil is not installed"
fi
check play-blend-bind-cancelled 0 '^$' -- run play "$work/on-path-canon.json" "$work/blend-bind-cancel.json" \
  "$work/bind-cancelled.json"
check bind-cancelled-builds-nothing 0 '' -- cmp "$work/on-path-canon.json" "$work/bind-cancelled.json"
# A plain blend group bound to the curve clicked after Apply: its shapes
# stand evenly along the curve as a bound blend's do, the curve in the
# group and the pair; one undo gives the plain blend back.
check play-bind-group 0 '^$' -- run play "$work/on-path-canon.json" "$work/bind-group.json" "$work/group-bound.json"
if "$python" -c 'import numpy' 2>/dev/null; then
  check group-bound-along-the-curve 0 '^6 shapes along' -- "$python" "$here/morphsteps_path_check.py" on-path \
    "$work/group-bound.json" 6
else
  skip group-bound-along-the-curve "python3-numpy is not installed"
fi
check group-bound-pairs 0 '^7 1 7$' -- "$python" -c 'import json, sys
d = json.load(open(sys.argv[1]))
print(*[len(x["members"]) for x in d["attachments"] if x["owner"] == "BLND"],
      len(d["pages"][0]["layers"][0]["objects"][0]["members"]))' "$work/group-bound.json"
check play-plain-on-path 0 '^$' -- run play "$work/on-path-canon.json" "$work/blend.json" "$work/plain-on-path.json"
check play-bind-group-undo 0 '^$' -- run play "$work/on-path-canon.json" "$work/bind-group-undo.json" \
  "$work/group-bind-undone.json"
check bind-group-undone-plain 0 '' -- "$python" -c 'import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
pairs = lambda d: [len(x["members"]) for x in d["attachments"] if x["owner"] == "BLND"]
sys.exit(0 if a["pages"] == b["pages"] and pairs(a) == pairs(b) == [6, 1] else 1)' "$work/plain-on-path.json" \
  "$work/group-bind-undone.json"
# Unbound from the curve: the path stays in the group but leaves the pair,
# the six shapes stand evenly on the line between the keys and their
# colours still step evenly; undone, bound along the curve as before.
check play-unbind 0 '^$' -- run play "$work/on-path-canon.json" "$work/unbind.json" "$work/unbound.json"
check unbound-steps-on-the-line 0 '' -- "$python" -c 'import json, sys
doc = json.load(open(sys.argv[1]))
members = doc["pages"][0]["layers"][0]["objects"][0]["members"]
shapes = [m for m in members if "fill" in m]
pairs = [len(a["members"]) for a in doc["attachments"] if a["owner"] == "BLND"]
c = [((m["bounds"][1] + m["bounds"][3]) / 2, (m["bounds"][0] + m["bounds"][2]) / 2) for m in shapes]
even = all(abs(h - (c[0][0] + (c[-1][0] - c[0][0]) * i / 5)) < 0.01 and
           abs(v - (c[0][1] + (c[-1][1] - c[0][1]) * i / 5)) < 0.01 for i, (h, v) in enumerate(c))
sys.exit(0 if len(members) == 7 and len(shapes) == 6 and pairs == [6, 1] and even else 1)' "$work/unbound.json"
check render-unbound 0 '^$' -- run render "$work/unbound.json" "$work/unbound.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check unbound-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/unbound.json" \
    "$work/unbound.png" 6 filled
else
  skip unbound-colours-step-evenly "python3-pil is not installed"
fi
check play-unbind-undo 0 '^$' -- run play "$work/on-path-canon.json" "$work/unbind-undo.json" "$work/unbind-undone.json"
check unbind-undone-bound-again 0 '' -- "$python" -c 'import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
pairs = lambda d: [len(x["members"]) for x in d["attachments"] if x["owner"] == "BLND"]
sys.exit(0 if a["pages"] == b["pages"] and pairs(a) == pairs(b) == [7, 1] else 1)' "$work/bound.json" \
  "$work/unbind-undone.json"
# The start points clicked on the circle, then on the square: every step's
# outline starts on the line between them.
check play-blend-points 0 '^$' -- run play "$work/canon.json" "$work/blend-points.json" "$work/points.json"
if "$python" -c 'import numpy' 2>/dev/null; then
  check steps-start-at-the-chosen-points 0 '^4 steps start' -- "$python" "$here/morphsteps_path_check.py" points \
    "$work/points.json" 100 100 430 160
else
  skip steps-start-at-the-chosen-points "python3-numpy is not installed"
fi
# The circle of that blend moved down 100 pt: the steps are spaced evenly
# again between the keys; undone twice (the move, the blend), the page is
# the one the blend began from, to the pixel.
printf '[{"select": ["%s/5"]}, {"transform": {"move": [0, 100]}}]' "$members" >"$work/points-move.json"
# The whole road in one run: the points chosen, the circle moved, undone twice.
"$python" -c 'import json, sys
json.dump(json.load(open(sys.argv[1])) + json.load(open(sys.argv[2])) + [{"undo": 2}], open(sys.argv[3], "w"))' \
  "$work/blend-points.json" "$work/points-move.json" "$work/points-move-undo.json"
check play-points-move 0 '^$' -- run play "$work/points.json" "$work/points-move.json" "$work/points-moved.json"
check play-points-move-undo 0 '^$' -- run play "$work/canon.json" "$work/points-move-undo.json" \
  "$work/points-undone.json"
check points-circle-moved 0 '' -- "$python" -c 'import json, sys
a, b = (json.load(open(p))["pages"][0]["layers"][0]["objects"][0]["members"][5]["bounds"] for p in sys.argv[1:3])
sys.exit(0 if [round(y - x, 3) for x, y in zip(a, b)] == [100, 0, 100, 0] else 1)' "$work/points.json" \
  "$work/points-moved.json"
if "$python" -c 'import numpy' 2>/dev/null; then
  check points-moved-one-even-pair 0 '^6$' -- "$python" "$here/morphsteps_path_check.py" pairs \
    "$work/points-moved.json"
fi
check render-points-undone 0 '^$' -- run render "$work/points-undone.json" "$work/points-undone.png"
check render-canon 0 '^$' -- run render "$work/canon.json" "$work/canon.png"
check points-undone-same-picture 0 '^0$' -- compare -metric AE "$work/canon.png" "$work/points-undone.png" null:
# A step moved (aligned with the square's top) splits the pair in two that
# share it, each spaced evenly; undone, one pair of six again, drawn as the
# blend was before.
check play-blend-split 0 '^$' -- run play "$work/apart-canon.json" "$work/blend-split.json" "$work/split.json"
check play-blend-apart 0 '^$' -- run play "$work/apart-canon.json" "$work/blend.json" "$work/apart-live.json"
check play-blend-split-undo 0 '^$' -- run play "$work/apart-canon.json" "$work/blend-split-undo.json" \
  "$work/split-undone.json"
if "$python" -c 'import numpy' 2>/dev/null; then
  check split-into-two-even-pairs 0 '^3 4$' -- "$python" "$here/morphsteps_path_check.py" pairs "$work/split.json"
  check split-undone-one-even-pair 0 '^6$' -- "$python" "$here/morphsteps_path_check.py" pairs \
    "$work/split-undone.json"
else
  skip split-into-two-even-pairs "python3-numpy is not installed"
  skip split-undone-one-even-pair "python3-numpy is not installed"
fi
check render-split 0 '^$' -- run render "$work/split.json" "$work/split.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check split-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/split.json" "$work/split.png" 6
else
  skip split-colours-step-evenly "python3-pil is not installed"
fi
check split-undone-drawn-as-before 0 '' -- "$python" -c 'import json, sys
a, b = (json.load(open(p))["pages"] for p in sys.argv[1:3])
sys.exit(0 if a == b else 1)' "$work/apart-live.json" "$work/split-undone.json"
# The blend group re-blended with eight steps: ten shapes in the group and in
# its pair, spaced and coloured evenly; undone, the blend of six as it was;
# redone, the ten again.
check play-reblend 0 '^$' -- run play "$work/canon.json" "$work/reblend.json" "$work/reblended.json"
check play-reblend-undo 0 '^$' -- run play "$work/canon.json" "$work/reblend-undo.json" "$work/reblend-undone.json"
check play-reblend-redo 0 '^$' -- run play "$work/canon.json" "$work/reblend-redo.json" "$work/reblend-redone.json"
check reblend-pair-of-ten 0 '' -- "$python" -c 'import json, sys
doc = json.load(open(sys.argv[1]))
group = doc["pages"][0]["layers"][0]["objects"][0]
pairs = [a for a in doc["attachments"] if a["owner"] == "BLND" and len(a["members"]) > 1]
centres = [(m["bounds"][1] + m["bounds"][3]) / 2 for m in group["members"]]
even = all(abs(c - (centres[0] + (centres[-1] - centres[0]) * i / 9)) < 0.01 for i, c in enumerate(centres))
sys.exit(0 if len(centres) == 10 and len(pairs) == 1 and len(pairs[0]["members"]) == 10 and even else 1)' \
  "$work/reblended.json"
check render-reblended 0 '^$' -- run render "$work/reblended.json" "$work/reblended.png"
if "$python" -c 'import PIL' 2>/dev/null; then
  check reblend-colours-step-evenly 0 '' -- "$python" "$here/morphsteps_pixels.py" "$work/reblended.json" \
    "$work/reblended.png" 10
else
  skip reblend-colours-step-evenly "python3-pil is not installed"
fi
check reblend-undone-as-before 0 '' -- "$python" -c 'import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
pairs = lambda d: [len(x["members"]) for x in d["attachments"] if x["owner"] == "BLND"]
sys.exit(0 if a["pages"] == b["pages"] and pairs(a) == pairs(b) == [6, 1] else 1)' "$work/live.json" \
  "$work/reblend-undone.json"
check reblend-redone-as-reblended 0 '' -- "$python" -c 'import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
sys.exit(0 if a["pages"] == b["pages"] and a["attachments"] == b["attachments"] else 1)' "$work/reblended.json" \
  "$work/reblend-redone.json"
# A replayed Blend step whose shape count lies outside the palette's 5 to
# 1001 is refused with the place of the count in its step, and nothing is
# written.
for shapes in 70000 30000 4; do
  "$python" -c 'import json, sys
steps = json.load(open(sys.argv[1]))
steps[0]["descriptor"][1]["value"] = int(sys.argv[3])
json.dump(steps, open(sys.argv[2], "w"))' "$work/blend-steps.json" "$work/shapes-$shapes.json" "$shapes"
  printf '[{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}, {"replay": "%s"}]' \
    "$work/shapes-$shapes.json" >"$work/replay-$shapes.json"
  check "replay-$shapes-shapes-refused" 1 \
    "step 0 of .*shapes-$shapes.json \\(owner 'BLND', action 26329\\) was refused: /descriptor/1/value: the number of shapes $shapes is not from 5 to 1001\\.$" \
    -- run play "$work/canon.json" "$work/replay-$shapes.json" "$work/replayed-$shapes.json"
  check "replay-$shapes-writes-nothing" 1 '' -- test -e "$work/replayed-$shapes.json"
done
# Replayed on a selection it cannot blend (nothing, or one shape), the
# Blend step fails the play with the reason and nothing is written.
for selected in '' '"/pages/0/layers/0/objects/0"'; do
  printf '[{"select": [%s]}, {"replay": "%s"}]' "$selected" "$work/blend-steps.json" >"$work/replay-unblendable.json"
  rm -f "$work/unblended.json"
  check "replay-unblendable-${#selected}" 1 \
    "action 26329\) was refused: Could not blend because the selection is neither two or more objects that can be blended nor a blend group\.$" \
    -- run play "$work/canon.json" "$work/replay-unblendable.json" "$work/unblended.json"
  check "replay-unblendable-${#selected}-writes-nothing" 1 '' -- test -e "$work/unblended.json"
done
# The steps between the square and the circle do not turn: each step's
# outline starts in the top left quarter of its box, where the square's
# outline starts.
check play-static-all 0 '^$' -- run play "$work/canon.json" "$work/blend-static.json" "$work/static-all.json"
check steps-start-top-left 0 '^4 steps$' -- "$python" -c 'import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
steps = [o for o in objects if o["kind"] == 10]
for o in steps:
    top, left, bottom, right = o["bounds"]
    h, v = o["points"][0]
    if (h - left) / (right - left) > 0.25 or (v - top) / (bottom - top) > 0.25:
        sys.exit("a step starts at %.1f, %.1f of %s" % (h, v, o["bounds"]))
print(len(steps), "steps")' "$work/static-all.json"
finish
