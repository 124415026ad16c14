#!/usr/bin/env bash
# The Wand on the command line with every module loaded, on a plasma
# picture made by ImageMagick: a click, set in the options dialog, and
# Delete clear exactly the pixels of a NumPy flood-fill model (contiguous,
# 4-connected, with and without the anti-aliased fringe; throughout the
# image; Shift adds a second region). On flat squares a click with
# tolerance 0 equals ImageMagick's flood fill, the diagonal square of the
# same colour left alone. In a 1000 x 1000 maze a click selects the whole
# winding corridor that scipy labels, and not the stretch shut off from it.
# A click beside the image drops the selection; a
# recorded click replays to the same picture; bad replayed steps are
# refused and change nothing.
# usage: wand_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL, scipy' 2>/dev/null; then
  skip wand "the paint module, ImageMagick, NumPy, Pillow or SciPy is missing"
  exit 0
fi
use_all_modules
model=$(dirname "$0")/wand_model.py
convert -seed 7 -size 200x150 plasma: PNG24:"$work/photo.png"
convert -size 100x75 'xc:rgb(200,40,40)' 'xc:rgb(40,200,40)' +append \
  \( -size 100x75 'xc:rgb(40,40,200)' 'xc:rgb(200,40,40)' +append \) -append PNG24:"$work/squares.png"
convert "$work/squares.png" -fill white -draw 'color 30,30 floodfill' PNG24:"$work/filled.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}'

# wand TOLERANCE ANTI_ALIAS THROUGHOUT: the tool chosen and its options set.
wand() { printf '{"tool": "wand"}, {"dialog": [101, %s]}, {"dialog": [102, %s]}, {"dialog": [103, %s]}, {"dialog": [1]}' "$@"; }
click() { printf '{"press": [%s, %s]%s}, {"release": [%s, %s]}' "$1" "$2" "${3:+, \"modifiers\": [\"$3\"]}" "$1" "$2"; }
play() { # NAME PICTURE STEPS
  printf '[%s, %s, {"key": "Delete"}]\n' "$edit" "$3" >"$work/$1.json"
  check "$1-plays" 0 '^$' -- run play "$work/$2.png" "$work/$1.json" "$work/$1.png"
}

play contiguous photo "$(wand 32 0 0), $(click 60 40)"
check contiguous-is-the-model 0 '^0$' -- "$python" "$model" "$work/contiguous.png" "$work/photo.png" 32 0 0 60,40
check contiguous-clears-something 1 '' -- compare -metric AE "$work/contiguous.png" "$work/photo.png" null:
play fringe photo "$(wand 32 1 0), $(click 60 40)"
check fringe-is-the-model 0 '^0$' -- "$python" "$model" "$work/fringe.png" "$work/photo.png" 32 1 0 60,40
check fringe-is-not-the-hard-edge 1 '' -- test "$("$python" "$model" "$work/fringe.png" "$work/photo.png" 32 0 0 60,40)" = 0
play throughout photo "$(wand 20 1 1), $(click 60 40)"
check throughout-is-the-model 0 '^0$' -- "$python" "$model" "$work/throughout.png" "$work/photo.png" 20 0 1 60,40
play added photo "$(wand 32 0 0), $(click 60 40), $(click 150 120 shift)"
check shift-adds-the-second-region 0 '^0$' -- "$python" "$model" "$work/added.png" "$work/photo.png" 32 0 0 60,40 150,120

play exact squares "$(wand 0 0 0), $(click 30 30)"
check tolerance-0-is-the-flood-fill 0 '^0$' -- compare -metric AE "$work/exact.png" "$work/filled.png" null:

maze_at=$("$python" "$(dirname "$0")/wand_maze.py" make "$work/maze.png" 1000)
play maze-cleared maze "$(wand 32 0 0), $(click "${maze_at%,*}" "${maze_at#*,}")"
check maze-is-the-labelled-corridor 0 '^0$' -- "$python" "$(dirname "$0")/wand_maze.py" check "$work/maze-cleared.png" "$work/maze.png" "$maze_at"

marquee='{"tool": "marq"}, {"press": [20, 10]}, {"move": [50, 30]}, {"release": [80, 50]}'
play outside photo "$marquee, $(wand 32 0 0), $(click 250 40)"
check outside-drops-the-selection 0 '^0$' -- compare -metric AE "$work/outside.png" "$work/photo.png" null:

# Clicks at each corner and just outside each, one after the other.
corners="$(wand 32 1 0)"
for at in 0,0 199,0 0,149 199,149 -1,-1 200,0 0,150 200,150; do corners="$corners, $(click "${at%,*}" "${at#*,}")"; done
play corners photo "$corners"

# Recorded with --record, replayed on the picture: the same clearing.
printf '[%s, {"record": "start"}, %s, {"record": "stop"}]\n' "$edit" "$(wand 32 1 0), $(click 60 40)" >"$work/record.json"
check record-plays 0 '^$' -- run play "$work/photo.png" "$work/record.json" "$work/recorded.png" --record "$work/steps.json"
play replayed photo "{\"replay\": \"$work/steps.json\"}"
check replay-is-the-click 0 '^0$' -- compare -metric AE "$work/replayed.png" "$work/fringe.png" null:

# A step whose tolerance, mode or items are out of range or of the wrong
# type is refused with the "cannot run" alert: the play fails at the
# replay and writes nothing.
bad() { # NAME PYTHON-EDIT
  "$python" -c 'import json, sys
steps = json.load(open(sys.argv[1]))
d = steps[0]["descriptor"]
exec(sys.argv[3])
json.dump(steps, open(sys.argv[2], "w"))' "$work/steps.json" "$work/$1-steps.json" "$2"
  printf '[%s, {"replay": "%s"}, {"key": "Delete"}]\n' "$edit" "$work/$1-steps.json" >"$work/$1.json"
  # The refused step ends the play at the replay: nothing is written.
  check "$1-is-refused" 1 'action [0-9]+ \(replay\): This step cannot run here\.$' -- run play "$work/photo.png" "$work/$1.json" "$work/$1.png"
  check "$1-writes-nothing" 1 '' -- test -e "$work/$1.png"
}
bad tolerance-256 'd[7]["value"] = 256'
bad mode-5 'd[10]["value"] = 35830'
bad missing-mode 'd.pop()'
bad tolerance-as-long 'd[7]["type"] = "long"'
finish
