#!/usr/bin/env bash
# Flow markers, every module loaded: in a story of two frames whose text goes
# on past the first, a press on the marker under the first frame picks it;
# the view picture then shows the marker and the printed page does not. The
# next press places a new frame of the chain there, between the first frame
# and its old next one, every character kept. Pictures are read with Pillow,
# documents with json.
# usage: flow_marker_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
data=$root/modules/flowwrap/tests/data
checker=$data/check_marker.py
"$python" - "$data/story.json" "$work/marked.json" <<'PY'
import json, sys
story = json.load(open(sys.argv[1]))
story["pages"][0]["layers"][0]["objects"][1]["content"]["chars"] = "Later words."
json.dump(story, open(sys.argv[2], "w"))
PY
pick='{"press": [222, 136]}, {"release": [222, 136]}'
echo "[$pick]" >"$work/pick.json"
echo "[$pick, {\"press\": [400, 420]}, {\"release\": [400, 420]}]" >"$work/place.json"
mkdir -p "$work/snapshots"

check play-pick 0 '' -- run --snapshot "$work/snapshots" play "$work/marked.json" "$work/pick.json" "$work/picked.json"
check render-picked 0 '' -- run render "$work/picked.json" "$work/picked.png"
check marker-in-view-only 0 '^$' -- "$python" "$checker" "$work/snapshots/01-view.png" "$work/picked.png"
check play-place 0 '' -- run play "$work/marked.json" "$work/place.json" "$work/placed.json"
check new-frame-in-chain 0 '^$' -- "$python" "$checker" "$work/marked.json" "$work/placed.json" 400 420

finish
