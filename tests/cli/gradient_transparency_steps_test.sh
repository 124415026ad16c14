#!/usr/bin/env bash
# Transparency sessions recorded and replayed on the red to blue rectangle
# (x 100..300, y 100..200), every module loaded:
# - laying a transparency where there was none is one transparency step
#   (ObFl 26317, read with json), which replayed on a fresh copy gives the
#   same document (Python) and render (ImageMagick compare, no pixel apart),
#   and is refused with nothing selected;
# - a stop added with the level pop-up in a transparency session is one
#   transparency step of three stops, replayed the same way;
# - with the rectangle holding both a colour gradient and a transparency,
#   an end handle dragged in a transparency session replays onto the
#   transparency, and the same drag in a Vector Gradient session onto the
#   colour gradient: each replay gives the document recorded, and each
#   differs from the other and from the one before; a target step out of
#   range is refused.
# usage: gradient_transparency_steps_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_handles_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
select='{"select": ["/pages/0/layers/0/objects/0"]}'
script() { printf '[%s]\n' "$1" >"$work/$2"; }
# The Gradient module's steps: owner, action and, for a descriptor, its
# stop count; for data, the values.
steps() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
for s in json.load(open(sys.argv[1])):
    if s["owner"] not in ("ObFl", "OPAQ"):
        continue
    if "descriptor" in s:
        items = {i["key"]: i["value"] for i in s["descriptor"]}
        print(s["owner"], s["action"], items[27906])
    else:
        data = base64.b64decode(s["data"])
        print(s["owner"], s["action"], *struct.unpack("<%d%s" % ((1, "h") if len(data) == 2 else (len(data) // 4, "i")), data))' "$1"
}
# replayed NAME FROM RECORDED: the steps of NAME replayed on FROM with the
# rectangle selected give RECORDED's document and render.
replayed() {
  local name=$1 from=$2 recorded=$3
  script "$select, {\"replay\": \"$work/$name-steps.json\"}" "$name-replay.json"
  check "$name-replay" 0 '^$' -- run play "$from" "$work/$name-replay.json" "$work/$name-replayed.json"
  check "$name-same-document" 0 '' -- same_drawing "$recorded" "$work/$name-replayed.json"
  check "$name-render-recorded" 0 '^$' -- run render "$recorded" "$work/$name-recorded.png"
  check "$name-render-replayed" 0 '^$' -- run render "$work/$name-replayed.json" "$work/$name-replayed.png"
  check "$name-same-render" 0 '^0$' -- /usr/bin/compare -metric AE "$work/$name-recorded.png" \
    "$work/$name-replayed.png" null:
}
record() {
  local name=$1 from=$2 actions=$3
  script "$select, {\"record\": \"start\"}, $actions, {\"tool\": \"RECT\"}, {\"record\": \"stop\"}" "$name.json"
  check "$name-record" 0 '' -- run play "$from" "$work/$name.json" "$work/$name-out.json" \
    --record "$work/$name-steps.json"
}
drag='{"press": [%s]}, {"move": [%s]}, {"release": [%s]}'

# A transparency laid on the rectangle, which had none.
record lay "$work/in.json" "{\"tool\": \"OBDc\"}, $(printf "$drag" 100,150 200,150 300,150)"
check lay-step 0 '^ObFl 26317 2$' -- joined steps "$work/lay-steps.json"
replayed lay "$work/in.json" "$work/lay-out.json"
check render-in 0 '^$' -- run render "$work/in.json" "$work/in.png"
check lay-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/in.png" "$work/lay-replayed.png" null:

# Replayed with nothing selected there is no object to give it to: refused.
printf '[{"replay": "%s"}]\n' "$work/lay-steps.json" >"$work/lay-none.json"
check lay-none-refused 1 'action 26317\) was refused' -- run play "$work/in.json" "$work/lay-none.json" \
  "$work/lay-none-out.json"

# A stop added half way with the level pop-up let go at 0.3.
record stop "$work/lay-out.json" '{"tool": "OBDc"}, {"context": [200, 150]}, {"dialog": [5603, 0.3]}'
check stop-step 0 '^ObFl 26317 3$' -- joined steps "$work/stop-steps.json"
replayed stop "$work/lay-out.json" "$work/stop-out.json"
check stop-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/lay-recorded.png" "$work/stop-replayed.png" null:

# The same end-handle drag (x 300 to 250, 75 % of the box) in either
# session on the rectangle holding both: the edit target step names the
# gradient the one extent step goes to.
back=$(printf "$drag" 300,150 275,150 250,150)
record clear "$work/lay-out.json" "{\"tool\": \"OBDc\"}, $back"
check clear-steps 0 '^ObFl 26318 1 1\|OPAQ 24424 75$' -- joined steps "$work/clear-steps.json"
replayed clear "$work/lay-out.json" "$work/clear-out.json"
record colour "$work/lay-out.json" "{\"tool\": \"ObVg\"}, $back"
check colour-steps 0 '^ObFl 26318 0 1\|OPAQ 24424 75$' -- joined steps "$work/colour-steps.json"
replayed colour "$work/lay-out.json" "$work/colour-out.json"
check both-differ 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/clear-replayed.png" "$work/colour-replayed.png" null:
check clear-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/lay-recorded.png" "$work/clear-replayed.png" null:
check colour-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/lay-recorded.png" "$work/colour-replayed.png" \
  null:

# A target step out of range is refused and the replay stops there.
/usr/bin/python3 -c 'import base64, json, struct, sys
steps = json.load(open(sys.argv[1]))
for s in steps:
    if s["action"] == 26318:
        s["data"] = base64.b64encode(struct.pack("<2i", 1, 99)).decode()
json.dump(steps, open(sys.argv[2], "w"))' "$work/clear-steps.json" "$work/far-steps.json"
script "$select, {\"replay\": \"$work/far-steps.json\"}" far-replay.json
check far-refused 1 'action 26318\) was refused' -- run play "$work/lay-out.json" "$work/far-replay.json" \
  "$work/far-replayed.json"
finish
