#!/usr/bin/env bash
# Transparency edits recorded: the box over the red rectangle gets a
# directional transparency; then, recording, the Rectangular Transparency
# Tool is chosen, which makes it rectangular. The step (read with json) is
# the kind; replayed onto a fresh copy of the first document it gives the
# same document (Python compares the two) and the same render (ImageMagick
# compare counts no differing pixel).
# usage: gradient_transparency_recording_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/gradient_transparency_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/drawing.json" "$work/in.json"
box='{"select": ["/pages/0/layers/0/objects/1"]}'
printf '[%s, {"tool": "OBDc"}, {"press": [100, 150]}, {"move": [200, 150]}, {"release": [300, 150]}]\n' "$box" \
  >"$work/lay.json"
check lay 0 '^$' -- run play "$work/in.json" "$work/lay.json" "$work/laid.json"
printf '[%s, {"record": "start"}, {"tool": "OBRc"}, {"tool": "RECT"}, {"record": "stop"}]\n' \
  "$box" >"$work/record.json"
check record 0 '' -- run play "$work/laid.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check steps 0 '^OPAQ 24399 5$' -- /usr/bin/python3 -c 'import base64, json, struct, sys
for s in json.load(open(sys.argv[1])):
    if s["owner"] == "OPAQ":
        data = base64.b64decode(s["data"])
        print(s["owner"], s["action"], struct.unpack("<h" if len(data) == 2 else "<i", data)[0])' "$work/steps.json"

printf '[%s, {"replay": "%s"}]\n' "$box" "$work/steps.json" >"$work/replay.json"
check replay 0 '^$' -- run play "$work/laid.json" "$work/replay.json" "$work/replayed.json"
check replay-same-document 0 '' -- same_drawing "$work/recorded.json" "$work/replayed.json"
check render-laid 0 '^$' -- run render "$work/laid.json" "$work/laid.png"
check render-recorded 0 '^$' -- run render "$work/recorded.json" "$work/recorded.png"
check render-replayed 0 '^$' -- run render "$work/replayed.json" "$work/replayed.png"
check same-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/recorded.png" "$work/replayed.png" null:
check render-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/laid.png" "$work/replayed.png" null:

# A handle dragged in a transparency session: the end handle of the laid
# directional transparency (x 100 to 300 over the 200-pt box) pulled back
# to x 250 is one step, the extent 75 % of the box; replayed it gives the
# same document and render, and differs from the one laid.
printf '[%s, {"record": "start"}, {"tool": "OBDc"}, {"press": [300, 150]}, {"move": [275, 150]}, {"release": [250, 150]}, {"tool": "RECT"}, {"record": "stop"}]\n' \
  "$box" >"$work/drag.json"
check record-drag 0 '' -- run play "$work/laid.json" "$work/drag.json" "$work/dragged.json" --record "$work/drag-steps.json"
check drag-steps 0 '^OPAQ 24424 75$' -- /usr/bin/python3 -c 'import base64, json, struct, sys
for s in json.load(open(sys.argv[1])):
    if s["owner"] == "OPAQ":
        data = base64.b64decode(s["data"])
        print(s["owner"], s["action"], struct.unpack("<h" if len(data) == 2 else "<i", data)[0])' "$work/drag-steps.json"
printf '[%s, {"replay": "%s"}]\n' "$box" "$work/drag-steps.json" >"$work/replay-drag.json"
check replay-drag 0 '^$' -- run play "$work/laid.json" "$work/replay-drag.json" "$work/drag-replayed.json"
check replay-drag-same-document 0 '' -- same_drawing "$work/dragged.json" "$work/drag-replayed.json"
check render-dragged 0 '^$' -- run render "$work/dragged.json" "$work/dragged.png"
check render-drag-replayed 0 '^$' -- run render "$work/drag-replayed.json" "$work/drag-replayed.png"
check same-drag-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/dragged.png" "$work/drag-replayed.png" null:
check drag-changed 1 '^[1-9]' -- /usr/bin/compare -metric AE "$work/laid.png" "$work/drag-replayed.png" null:

# A recording that lost a step says so in its file; replayed, the user is
# told before the steps play.
/usr/bin/python3 -c 'import json, sys
json.dump({"incomplete": True, "steps": json.load(open(sys.argv[1]))}, open(sys.argv[2], "w"))' \
  "$work/drag-steps.json" "$work/lost-steps.json"
printf '[%s, {"replay": "%s"}]\n' "$box" "$work/lost-steps.json" >"$work/replay-lost.json"
check replay-incomplete 0 'This recording is incomplete: a step could not be recorded' -- \
  run play "$work/laid.json" "$work/replay-lost.json" "$work/lost-replayed.json"
check replay-incomplete-plays 0 '' -- same_drawing "$work/dragged.json" "$work/lost-replayed.json"
finish
