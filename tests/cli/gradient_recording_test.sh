#!/usr/bin/env bash
# Gradient edits recorded: with the recording on, the Vector Gradient tool
# drags a rectangle's end handle from the right edge to mid width and the
# session ends with a change of tool. The run's steps (read with json) are
# one horizontal extent of 50 percent; replayed on a fresh copy they give
# the same document (Python compares the two) and the same render
# (ImageMagick compare counts no differing pixel). A step whose stored
# value is out of range, or of the wrong size, is refused in one line and
# leaves the copy as it was.
# usage: gradient_recording_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_handles_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
script() { printf '[%s]' "$1" >"$work/$2"; }
select='{"select": ["/pages/0/layers/0/objects/0"]}'
drag='{"press": [300, 150]}, {"move": [250, 150]}, {"release": [200, 150]}'
script "$select, {\"record\": \"start\"}, {\"tool\": \"ObVg\"}, $drag, {\"tool\": \"RECT\"}, {\"record\": \"stop\"}" \
  record.json
check record 0 '' -- run play "$work/in.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
steps() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
for s in json.load(open(sys.argv[1])):
    if s["owner"] == "OPAQ":
        print(s["owner"], s["action"], s.get("tool"), struct.unpack("<i", base64.b64decode(s["data"]))[0])' "$1"
}
check one-extent-step 0 '^OPAQ 24424 ObFl 50$' -- steps "$work/steps.json"
check only-one-step 0 '^1$' -- sh -c "$(declare -f steps); steps '$work/steps.json' | wc -l"

script "$select, {\"replay\": \"$work/steps.json\"}" replay.json
check replay 0 '^$' -- run play "$work/in.json" "$work/replay.json" "$work/replayed.json"
check replay-same-document 0 '' -- same_drawing "$work/recorded.json" "$work/replayed.json"
check render-recorded 0 '^$' -- run render "$work/recorded.json" "$work/recorded.png"
check render-replayed 0 '^$' -- run render "$work/replayed.json" "$work/replayed.png"
check render-in 0 '^$' -- run render "$work/in.json" "$work/in.png"
check same-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/recorded.png" "$work/replayed.png" null:
check render-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/in.png" "$work/replayed.png" null:

# Tampered steps: an extent far outside the box, a value of two bytes.
tamper() {
  /usr/bin/python3 -c 'import base64, json, sys
steps = [s for s in json.load(open(sys.argv[1])) if s["owner"] == "OPAQ"]
data = bytes.fromhex(sys.argv[2])
steps[0]["data"], steps[0]["size"] = base64.b64encode(data).decode(), len(data)
json.dump(steps, open(sys.argv[3], "w"))' "$@"
}
while read -r name data; do
  check "$name-file" 0 '' -- tamper "$work/steps.json" "$data" "$work/$name-steps.json"
  script "$select, {\"replay\": \"$work/$name-steps.json\"}" "$name.json"
  check "$name-refused" 1 'action 24424\) was refused' -- run play "$work/in.json" "$work/$name.json" "$work/$name-out.json"
  check "$name-unchanged" 0 '^0$' -- sh -c "[ ! -e '$work/$name-out.json' ] && echo 0 || /usr/bin/python3 -c '
import json, sys; print(0 if json.load(open(sys.argv[1]))[\"inks\"] == json.load(open(sys.argv[2]))[\"inks\"] else 1)' '$work/in.json' '$work/$name-out.json'"
done <<'CASES'
far-extent 10270000
short-value 3200
CASES
# A gradient applied from the ink palette's panel while recording is one
# fill step of the gradient's module (its name and stop count read from the
# descriptor); replayed on a fresh copy with the rectangle selected it gives
# the same document and render.
mkdir -p "$work/panel"
check panel-fixture 0 '' -- /usr/bin/python3 "$here/gradient_panel_fixture.py" "$work/panel" "$sample"
check panel-convert-in 0 '^$' -- run convert "$work/panel/drawing.json" "$work/panel/in.json"
box='{"select": ["/pages/0/layers/0/objects/0"]}'
script "$box, {\"record\": \"start\"}, {\"ink\": 2}, {\"dialog\": [39, 2]}, {\"dialog\": [38, 90]}, {\"dialog\": [22, \"Sunrise\"]}, {\"dialog\": [25, {\"double-click\": [20, 20]}]}, {\"record\": \"stop\"}" \
  panel-record.json
check panel-record 0 '^$' -- run play "$work/panel/in.json" "$work/panel-record.json" "$work/panel/recorded.json" \
  --record "$work/panel/steps.json"
check panel-fill-step 0 '^ObFl 26315 Sunrise 2$' -- /usr/bin/python3 -c 'import json, sys
for s in json.load(open(sys.argv[1])):
    if s["owner"] == "ObFl":
        items = {i["key"]: i["value"] for i in s["descriptor"]}
        print(s["owner"], s["action"], items[25053], items[27906])' \
  "$work/panel/steps.json"
script "$box, {\"replay\": \"$work/panel/steps.json\"}" panel-replay.json
check panel-replay 0 '^$' -- run play "$work/panel/in.json" "$work/panel-replay.json" "$work/panel/replayed.json"
check panel-replay-same-document 0 '' -- same_drawing "$work/panel/recorded.json" "$work/panel/replayed.json"
check panel-render-recorded 0 '^$' -- run render "$work/panel/recorded.json" "$work/panel/recorded.png"
check panel-render-replayed 0 '^$' -- run render "$work/panel/replayed.json" "$work/panel/replayed.png"
check panel-same-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/panel/recorded.png" "$work/panel/replayed.png" null:

# A stop added on the drawing (a right click a quarter along, green from
# the colour pop-up) is no property step: the session's whole gradient is
# one fill step of three stops, which replays to the same document and
# render.
script "$select, {\"record\": \"start\"}, {\"tool\": \"ObVg\"}, {\"pick-color\": [0, 65535, 0]}, {\"context\": [150, 150]}, {\"tool\": \"RECT\"}, {\"record\": \"stop\"}" \
  insert-record.json
check insert-record 0 '^$' -- run play "$work/in.json" "$work/insert-record.json" "$work/inserted.json" \
  --record "$work/insert-steps.json"
check insert-step 0 '^ObFl 26315 3$' -- /usr/bin/python3 -c 'import json, sys
for s in json.load(open(sys.argv[1])):
    items = {i["key"]: i["value"] for i in s.get("descriptor", [])}
    print(s["owner"], s["action"], items.get(27906))' "$work/insert-steps.json"
script "$select, {\"replay\": \"$work/insert-steps.json\"}" insert-replay.json
check insert-replay 0 '^$' -- run play "$work/in.json" "$work/insert-replay.json" "$work/insert-replayed.json"
check insert-replay-same-document 0 '' -- same_drawing "$work/inserted.json" "$work/insert-replayed.json"
check insert-render-recorded 0 '^$' -- run render "$work/inserted.json" "$work/inserted.png"
check insert-render-replayed 0 '^$' -- run render "$work/insert-replayed.json" "$work/insert-replayed.png"
check insert-same-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/inserted.png" "$work/insert-replayed.png" null:
check insert-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/in.png" "$work/insert-replayed.png" null:
finish
