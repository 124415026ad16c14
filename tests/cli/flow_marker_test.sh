#!/usr/bin/env bash
# Flow markers, every module loaded: in a story of two frames whose text goes
# on past the first, a press on the marker under the first frame picks it;
# the view picture then shows the marker and the printed page does not. The
# next press places a new frame of the chain there, between the first frame
# and its old next one, every character kept. With the first frame turned
# half round, the marker is drawn and picked where the turn took its band,
# not where the band lay before. Pictures are read with Pillow, documents
# with json.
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
# While the marker is picked, the pointer over the page is the module's
# cursor 1999 of the frame about to be placed.
echo "[$pick, {\"move\": [400, 420]}]" >"$work/pick-move.json"
mkdir -p "$work/moved"
check play-pick-move 0 '' -- run --snapshot "$work/moved" play "$work/marked.json" "$work/pick-move.json" "$work/moved.json"
check marker-cursor 0 '^flowwrap 1999$' -- "$python" -c '
import glob, json, sys
print(*(lambda c: (c["module"], c["id"]))(json.load(open(sorted(glob.glob(sys.argv[1] + "/*-pointer.json"))[-1]))[-1]["cursor"]))' \
  "$work/moved"
check play-place 0 '' -- run play "$work/marked.json" "$work/place.json" "$work/placed.json"
check new-frame-in-chain 0 '^$' -- "$python" "$checker" "$work/marked.json" "$work/placed.json" 400 420

# The first frame turned half round about its centre: its marker band lies
# above it now, mirrored, about (122, 68). A press there picks the marker and
# the next press places the new frame; a press where the band lay before the
# turn picks nothing, and the press after it makes no frame.
turn='{"select": ["/pages/0/layers/0/objects/0"]}, {"transform": {"rotate": 180}}, {"select": []}'
place='{"press": [400, 420]}, {"release": [400, 420]}'
echo "[$turn, {\"press\": [122, 68]}, {\"release\": [122, 68]}, $place]" >"$work/turned.json"
check play-turned 0 '' -- run play "$work/marked.json" "$work/turned.json" "$work/turned-placed.json"
check turned-marker-picked 0 '^$' -- "$python" "$checker" "$work/marked.json" "$work/turned-placed.json" 400 420
# While picked, the view shows the marker where the turn took it: above the
# frame, pointing up, and nothing below it.
echo "[$turn, {\"press\": [122, 68]}, {\"release\": [122, 68]}]" >"$work/turned-pick.json"
mkdir -p "$work/turned-snapshots"
check play-turned-pick 0 '' -- run --snapshot "$work/turned-snapshots" play "$work/marked.json" "$work/turned-pick.json" \
  "$work/turned-picked.json"
check turned-marker-drawn 0 '^above [1-9][0-9]+ below 0$' -- "$python" -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("L")
dark = lambda box: sum(1 for p in image.crop(box).getdata() if p < 128)
print("above", dark((112, 63, 133, 72)), "below", dark((212, 133, 233, 141)))' "$work/turned-snapshots/01-view.png"
echo "[$turn, $pick, $place]" >"$work/turned-beside.json"
check play-turned-beside 0 '' -- run play "$work/marked.json" "$work/turned-beside.json" "$work/turned-beside-out.json"
check old-band-picks-nothing 0 '^3$' -- "$python" -c '
import json, sys
print(len(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]))' "$work/turned-beside-out.json"

finish
