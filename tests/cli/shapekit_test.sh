#!/usr/bin/env bash
# shapekit: with every module loaded, the easy-shape and circle tools are in
# the toolbox; a play script draws a block arrow, a callout, a circle through
# three points and an arc by its radius; the SVG's circle and arc agree with
# the clicks (read by an independent parser), the picture with its golden
# one; each step's Undo gives back the document before it; the recorded
# creation replays; the template command writes the selection's outline;
# damaged shapes are drawn as their frames with one line.
# usage: shapekit_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls

if [ ! -e "$modules/shapekit.LMT" ]; then
  skip shapekit "the shapekit module is not built"
  exit 0
fi
fixture=$root/modules/shapekit/tests/data/shapekit_fixture.py
data=$root/modules/shapekit/tests/data
use_all_modules

count_tools() { run modules | grep -c "tool 'T[A-Z][A-Za-z0-9][A-Za-z0-9]' in '\(oval\|TEsy\|TG[A-Z] \)'"; }
check sixty-two-tools 0 '^62$' -- count_tools
check template-command 0 "menu 'Xtras' item 1 Easy Shape Template" -- run modules

py "$fixture" blank "$work/blank.json"
# The five steps of the road, each a script of its own so that a step's
# Undo can be set against the document before it.
steps=(
  '{"tool": "TB01"}, {"press": [100, 100]}, {"move": [200, 130]}, {"release": [300, 160]}'
  '{"double-click": [200, 130]}, {"press": [250, 115]}, {"move": [250, 120]}, {"release": [250, 125]}'
  '{"tool": "TC08"}, {"press": [340, 100]}, {"move": [400, 150]}, {"release": [500, 200]}, {"type": "Hello"}'
  '{"tool": "TCi3"}, {"press": [100, 300]}, {"release": [100, 300]}, {"move": [150, 300]},
   {"press": [200, 300]}, {"release": [200, 300]}, {"move": [160, 330]}, {"press": [150, 350]},
   {"release": [150, 350]}'
  '{"tool": "TArR"}, {"press": [400, 400]}, {"release": [400, 400]}, {"press": [450, 400]},
   {"release": [450, 400]}, {"move": [420, 440]}, {"press": [400, 450]}, {"release": [400, 450]}'
)
# The Undo steps each takes: the callout's typing is a step of its own.
undos=(1 1 2 1 1)
script=""
for n in 0 1 2 3 4; do
  before=$script
  script=${script:+$script, }${steps[$n]}
  printf '[%s]' "$script" > "$work/steps$n.json"
  printf '[%s, {"undo": %s}]' "$script" "${undos[$n]}" > "$work/undo$n.json"
  if [ -n "$before" ]; then printf '[%s]' "$before" > "$work/before$n.json"; else printf '[]' > "$work/before$n.json"; fi
done
check play-road 0 '^$' -- run play "$work/blank.json" "$work/steps4.json" "$work/out.json"
objects() { py -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(" ".join("%s:%s" % (o["kind"], o.get("owner", "")) for o in objects))' "$1"; }
check road-objects 0 '^52:Tech 52:Tech 2: 6: 7:$' -- objects "$work/out.json"
# What was typed after the callout went into its text area.
typed() { py -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
callout, text = objects[1]["frame"], objects[2]
inside = callout[0] <= text["frame"][0] and text["frame"][2] <= callout[2] and callout[1] <= text["frame"][1] and text["frame"][3] <= callout[3]
print(text["content"]["chars"], "inside" if inside else "outside")' "$1"; }
check typed-in-callout 0 '^Hello inside$' -- typed "$work/out.json"
for n in 0 1 2 3 4; do
  check "undo-$n" 0 '' -- run play "$work/blank.json" "$work/undo$n.json" "$work/undone$n.json"
  check "before-$n" 0 '' -- run play "$work/blank.json" "$work/before$n.json" "$work/before$n-out.json"
  check "undo-$n-restores" 0 '' -- same_drawing "$work/before$n-out.json" "$work/undone$n.json"
done
# The double click's edit: control 1 dragged down reshapes the arrow in its
# frame.
edited() { py -c '
import json, sys
a, b = (json.load(open(f))["pages"][0]["layers"][0]["objects"][0] for f in sys.argv[1:3])
print("frame kept" if a["frame"] == b["frame"] else "frame moved", "reshaped" if a["plugin"] != b["plugin"] else "same")' "$1" "$2"; }
check edit-control-1 0 '^frame kept reshaped$' -- edited "$work/before1-out.json" "$work/before2-out.json"

check convert-svg 0 '^$' -- run convert "$work/out.json" "$work/out.svg"
check svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/out.svg"
check svg-renders 0 '' -- /usr/bin/rsvg-convert -d 72 -p 72 -o "$work/out-svg.png" "$work/out.svg"
# The circle through (100, 300), (200, 300), (150, 350): centre (150, 300),
# radius 50; the arc round (400, 400) through (450, 400).
check svg-circle 0 '^ok$' -- py "$fixture" circle "$work/out.svg" 150 300 50
check svg-arc 0 '^ok$' -- py "$fixture" circle "$work/out.svg" 400 400 50 arc
check render 0 '^$' -- run render "$work/out.json" "$work/out.png"
if [ -x /usr/bin/compare ]; then
  within() {  # within A B: at most 0.5 % of the pixels differ by more than 10 %
    local pixels total
    pixels=$(/usr/bin/compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1)
    total=$(/usr/bin/identify -format '%[fx:w*h]' "$1")
    py -c "import sys; d = float(sys.argv[1].split()[0]); print('ok' if d <= 0.005 * float(sys.argv[2]) else 'differ %s' % d)" \
      "$pixels" "$total"
  }
  check render-golden 0 '^ok$' -- within "$work/out.png" "$data/road_golden.png"
fi

# The recorded creation, played again in this run and from its file.
printf '[{"record": "start"}, %s, {"record": "stop"}, {"replay": true}]' "${steps[0]}" > "$work/record.json"
check record-and-replay 0 '^$' -- run play "$work/blank.json" "$work/record.json" "$work/replayed.json" \
  --record "$work/steps.rec"
same_frames() { py -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(len(objects), "same" if objects[0]["frame"] == objects[-1]["frame"] and objects[0]["plugin"] == objects[-1]["plugin"] else "differ")' "$1"; }
check replayed-shape 0 '^2 same$' -- same_frames "$work/replayed.json"
printf '[{"replay": "%s"}]' "$work/steps.rec" > "$work/from-file.json"
check replay-from-file 0 '^$' -- run play "$work/blank.json" "$work/from-file.json" "$work/from-file-out.json"
check replayed-from-file 0 '^1 ' -- same_frames "$work/from-file-out.json"

# The template text of two selected polygons of 5 and 7 points.
py "$fixture" polygons "$work/polygons.json" 5 7
printf '[{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]},
  {"menu": ["Xtras", "Easy Shape Template"]}, {"file": "%s"}]' "$work/TEMPLATE.TXT" > "$work/template.json"
check template-text 0 '^$' -- run play "$work/polygons.json" "$work/template.json" "$work/template-out.json"
check template-numbers 0 '^ok$' -- py "$fixture" template "$work/TEMPLATE.TXT" 5 7
# A file that cannot be written: the error said, nothing left behind.
printf '[{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]},
  {"menu": ["Xtras", "Easy Shape Template"]}, {"file": "%s"}]' "$work/no-folder/TEMPLATE.TXT" > "$work/unwritable.json"
check template-unwritable 1 'action 1 \(menu\): Could not generate easy shape template' -- \
  run play "$work/polygons.json" "$work/unwritable.json" "$work/unwritable-out.json"
check template-nothing-left 0 '^$' -- bash -c "ls -A '$work' | grep -i 'template.*tmp\|no-folder' || true"
# Objects that give no points: an empty file, and the failure said.
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Xtras", "Easy Shape Template"]},
  {"file": "%s"}]' "$work/EMPTY.TXT" > "$work/empty.json"
check template-no-points 1 'action 1 \(menu\): Could not generate easy shape template' -- \
  run play "$work/out.json" "$work/empty.json" "$work/empty-out.json"
check template-empty-file 0 '' -- test -e "$work/EMPTY.TXT" -a ! -s "$work/EMPTY.TXT"
# Nothing selected: the command is not there to choose.
printf '[{"menu": ["Xtras", "Easy Shape Template"]}]' > "$work/unselected.json"
check template-disabled 1 'no enabled item|not enabled|disabled' -- \
  run play "$work/polygons.json" "$work/unselected.json" "$work/unselected-out.json"

# Damaged shapes: drawn as their frames, said in one line, no crash.
for damage in no-subpaths huge-count; do
  py "$fixture" damaged "$work/$damage.json" "$damage"
  check "damaged-$damage" 0 'lumaro: .*damaged-[a-z-]*.svg: An easy shape whose outline is damaged' -- \
    run convert "$work/$damage.json" "$work/damaged-$damage.svg"
  check "damaged-$damage-one-line" 0 '^1$' -- bash -c \
    "'$lumaro' --quiet --modules '$modules' convert '$work/$damage.json' '$work/again-$damage.svg' 2>&1 | wc -l"
  check "damaged-$damage-renders" 0 '^$' -- run render "$work/$damage.json" "$work/$damage.png"
done

finish
