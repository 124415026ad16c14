#!/usr/bin/env bash
# Type steps replayed on a text: kerning and leading within their ranges
# reach every selected character (read back from the written document and
# seen in the rendered width), values outside them change nothing, and a
# locked selection gets the host's alert and keeps its text as it was.
# usage: type_steps_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_steps "the type module is not built"
  exit 0
fi
data=$root/modules/fontstyler/tests/data
doc=$data/kerning-doc.json  # "WAVE TYPE" in 36 pt: kerning from -18
text=/pages/0/layers/0/objects/0

# step ACTION VALUE NAME [FORMAT]: a play script that selects the text and
# replays one step of owner 'type' carrying the value as an 8-byte double
# (FORMAT d) or a 32-bit word (i).
step() {
  /usr/bin/python3 -c '
import base64, json, struct, sys
kind = sys.argv[5]
value = struct.pack("<" + kind, float(sys.argv[2]) if kind == "d" else int(sys.argv[2]))
steps = [{"owner": "type", "action": int(sys.argv[1]), "dialog": "none",
          "data": base64.b64encode(value).decode(), "size": len(value)}]
json.dump(steps, open(sys.argv[3] + "-steps.json", "w"))
json.dump([{"select": [sys.argv[4]]}, {"replay": sys.argv[3] + "-steps.json"}], open(sys.argv[3] + ".json", "w"))
' "$1" "$2" "$work/$3" "$text" "${4:-d}"
}
# The shift and style word of every run, "shift/style" each.
style_of() {
  /usr/bin/python3 -c '
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
print(" ".join("%s/%s" % (s.get("shift", 0), s.get("style", 0)) for s in content["styles"]))' "$1"
}
kerning_of() { /usr/bin/python3 "$data/kerning_of.py" "$1" "$text" | sort -u | tr '\n' ' '; }
leading_of() {
  /usr/bin/python3 -c '
import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
f = content["formats"][content["paragraphs"][0]["format"]]
print(f.get("leading", 0), f.get("leadingRatio", 0))' "$1"
}
width_of() { /usr/bin/convert "$1" -trim -format '%w' info:; }

step 26402 14 kern14
check kern-play 0 '^$' -- run play "$doc" "$work/kern14.json" "$work/kern14-out.json"
check kern-every-character 0 '^14.0 $' -- kerning_of "$work/kern14-out.json"
step 26402 -18 kern-least
check kern-least-play 0 '^$' -- run play "$doc" "$work/kern-least.json" "$work/kern-least-out.json"
check kern-least-applied 0 '^-18.0 $' -- kerning_of "$work/kern-least-out.json"
step 26402 -18.5 kern-too-tight
check kern-too-tight-play 0 '^$' -- run play "$doc" "$work/kern-too-tight.json" "$work/kern-too-tight-out.json"
check kern-too-tight-unchanged 0 '^0.0 $' -- kerning_of "$work/kern-too-tight-out.json"
step 26402 1000 kern-too-wide
check kern-too-wide-play 0 '^$' -- run play "$doc" "$work/kern-too-wide.json" "$work/kern-too-wide-out.json"
check kern-too-wide-unchanged 0 '^0.0 $' -- kerning_of "$work/kern-too-wide-out.json"

if [ -x /usr/bin/convert ]; then
  # Kerning 4 keeps the text on one line: its eight pairs come 4 points
  # further apart each, at one pixel per point.
  step 26402 4 kern4
  check kern4-play 0 '^$' -- run play "$doc" "$work/kern4.json" "$work/kern4-out.json"
  check render-plain 0 '^$' -- run render "$doc" "$work/plain.png"
  check render-kerned 0 '^$' -- run render "$work/kern4-out.json" "$work/kerned.png"
  wider() { echo $(($(width_of "$work/kerned.png") - $(width_of "$work/plain.png"))); }
  check kerned-wider 0 '^(29|3[0-5])$' -- wider
  # Kerning 14 pushes the second word onto a line of its own.
  check render-kerned-wide 0 '^$' -- run render "$work/kern14-out.json" "$work/wrapped.png"
  taller() { echo $(($(/usr/bin/convert "$work/wrapped.png" -trim -format '%h' info:) > 2 * $(/usr/bin/convert "$work/plain.png" -trim -format '%h' info:))); }
  check kerned-wraps 0 '^1$' -- taller
fi

step 26401 14 lead14
check lead-play 0 '^$' -- run play "$doc" "$work/lead14.json" "$work/lead14-out.json"
check lead-fixed 0 '^14.0 ' -- leading_of "$work/lead14-out.json"
step 26401 1000 lead-too-much
check lead-too-much-play 0 '^$' -- run play "$doc" "$work/lead-too-much.json" "$work/lead-too-much-out.json"
check lead-too-much-unchanged 0 '^0 0$' -- leading_of "$work/lead-too-much-out.json"

# Superscript is a third of the size up, subscript as far down; plain takes
# either away; raise lifts by a point; a mixed bold (2) changes nothing.
step 26393 1 super i
check super-play 0 '^$' -- run play "$doc" "$work/super.json" "$work/super-out.json"
check super-shift 0 '^-12.0/0$' -- style_of "$work/super-out.json"
step 26394 1 sub i
check sub-play 0 '^$' -- run play "$work/super-out.json" "$work/sub.json" "$work/sub-out.json"
check sub-shift 0 '^12.0/0$' -- style_of "$work/sub-out.json"
step 26384 0 plain i
check plain-play 0 '^$' -- run play "$work/sub-out.json" "$work/plain.json" "$work/plain-out.json"
check plain-no-shift 0 '^0/0$' -- style_of "$work/plain-out.json"
step 26395 0 raise i
check raise-play 0 '^$' -- run play "$doc" "$work/raise.json" "$work/raise-out.json"
check raise-shift 0 '^-1.0/0$' -- style_of "$work/raise-out.json"
step 26385 2 bold-mixed i
check bold-mixed-play 0 '^$' -- run play "$doc" "$work/bold-mixed.json" "$work/bold-mixed-out.json"
check bold-mixed-unchanged 0 '^0/0$' -- style_of "$work/bold-mixed-out.json"
step 26385 1 bold i
check bold-play 0 '^$' -- run play "$doc" "$work/bold.json" "$work/bold-out.json"
check bold-style 0 '^0/1$' -- style_of "$work/bold-out.json"

# A locked text: the alert, and the document as it was.
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
d["pages"][0]["layers"][0]["objects"][0]["flags"] = ["locked"]
json.dump(d, open(sys.argv[2], "w"))' "$doc" "$work/locked.json"
check locked-play 0 'The selection contains locked objects' -- run play "$work/locked.json" "$work/kern14.json" "$work/locked-out.json"
check locked-unchanged 0 '^0.0 $' -- kerning_of "$work/locked-out.json"
finish
