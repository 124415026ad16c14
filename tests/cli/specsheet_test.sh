#!/usr/bin/env bash
# The Object Specs road on the command line: a rectangle selected, F7, the
# Data page in Top/Bottom mode with Top 72, Left 72, Bottom 144, Right 216
# and Apply; with nothing selected the oval kind picked, its frame typed and
# Create; a second rectangle converted into a rounded rectangle. The
# document file, read by an independent reader, holds the typed geometry;
# each Apply is one undo step; the moved rectangle rendered at 72 dpi
# matches an ImageMagick drawing but for its edge pixels.
# usage: specsheet_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
if [ ! -e "$modules/specsheet.LMT" ]; then
  skip specsheet "the specsheet module is not built"
  finish
  exit 0
fi
use_all_modules
python=/usr/bin/python3
script() { printf '[%s]' "$1" >"$work/$2"; }
geometry() { "$python" "$here/specsheet_read.py" "$@"; }

check modules-lists-specsheet 0 "^'ObjM' +specsheet .*running$" -- run modules
check fixture 0 '' -- "$python" "$here/specsheet_fixture.py" "$work"
doc=$work/specs.json
first='"/pages/0/layers/0/objects/0"'
second='"/pages/0/layers/0/objects/1"'

move="{\"select\": [$first]}, {\"key\": \"F7\"}, {\"dialog\": [264, 1]}, {\"dialog\": [231, 72]},
 {\"dialog\": [233, 72]}, {\"dialog\": [235, 144]}, {\"dialog\": [237, 216]}, {\"dialog\": [3]}"
create='{"select": []}, {"dialog": [211]}, {"dialog": [933, {"row": 1}]}, {"dialog": [231, 10]}, {"dialog": [233, 20]},
 {"dialog": [235, 60]}, {"dialog": [237, 90]}, {"dialog": [306]}'
convert="{\"select\": [$second]}, {\"dialog\": [211]}, {\"dialog\": [9901, {\"row\": 3}]}, {\"dialog\": [3]}"
script "$move, $create, $convert" road.json
check road 0 '^$' -- run play "$doc" "$work/road.json" "$work/out.json" --snapshot "$work/snap"
check road-geometry 0 '' -- geometry "$work/out.json" --check 'rectangle 72 72 144 216' \
  'rounded 250 250 300 350 25 25' 'line 350 20 350 120' 'oval 10 20 60 90'
check road-palette-shown 0 '' -- test -e "$work/snap/02-specsheet-300.json"
# Asked who it is, the palette gives its title, its owner and its number:
# the host writes them beside the frame's last picture.
check road-palette-identity 0 '^Object Specs ObjM 1$' -- "$python" -c '
import glob, json, sys
frame = json.load(open(sorted(glob.glob(sys.argv[1] + "/*-specsheet-100-end.json"))[-1]))
print(frame["palette"]["title"], frame["palette"]["owner"], frame["palette"]["id"])' "$work/snap"

# The sample's rectangle made an oval: the kind button's panel and Apply
# change its kind; the button takes no typed kind name, and the run says
# so instead of going on as if the kind had changed.
kinds() {
  "$python" -c 'import json, sys
print(" ".join(str(o["kind"]) for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][:2]))' "$1"
}
script "{\"select\": [$first]}, {\"key\": \"F7\"}, {\"dialog\": [211]}, {\"dialog\": [9901, {\"row\": 1}]},
 {\"dialog\": [3]}" to-oval.json
check to-oval 0 '^$' -- run play "$sample" "$work/to-oval.json" "$work/to-oval-out.json"
check to-oval-kind 0 '^6 6$' -- kinds "$work/to-oval-out.json"
script "{\"select\": [$first]}, {\"key\": \"F7\"}, {\"dialog\": [211, \"Oval\"]}, {\"dialog\": [3]}" typed-oval.json
check typed-oval-refused 1 'action 2 \(dialog\): the user could not do typing "Oval" into button item 211 of dialog 300$' \
  -- run play "$sample" "$work/typed-oval.json" "$work/typed-oval-out.json"
check typed-oval-writes-nothing 1 '' -- test -e "$work/typed-oval-out.json"

# The kind button's panels as the road showed them: Pillow finds a column
# of 25-pixel cells, each holding a different outline (new objects: oval,
# rectangle, line, arc, polygon; conversions: oval, rectangle, rounded
# rectangle), the line's cell dark along its rising diagonal only.
panel_cells() {
  "$python" -c '
import glob, sys
import numpy as np
from PIL import Image
png = sorted(glob.glob(sys.argv[1] + "/*-specsheet-" + sys.argv[2] + ".png"))[0]
dark = np.asarray(Image.open(png).convert("L")) < 100
cells = [dark[r * 25:(r + 1) * 25, :25] for r in range(int(sys.argv[3]))]
distinct = all((a != b).any() for i, a in enumerate(cells) for b in cells[i + 1:])
print("cells", len(cells), "all-drawn" if all(c.sum() > 15 for c in cells) else "some-empty",
      "distinct" if distinct else "repeated")
if sys.argv[2] == "9229":
    ys, xs = np.nonzero(cells[2])
    print("line", "diagonal" if (abs(xs + ys - 24) <= 1).all() else "off")' "$@"
}
check kind-panel-pictures 0 '^cells 5 all-drawn distinct
line diagonal$' -- panel_cells "$work/snap" 9229 5
check convert-panel-pictures 0 '^cells 3 all-drawn distinct$' -- panel_cells "$work/snap" 9900 3

# In host mode 1 the four tabs are 43 pixels wide: their dark right edges,
# found in the frame's snapshot, stand 43 pixels apart; otherwise each tab
# is as wide as its label.
tab_edges() {
  "$python" -c '
import glob, sys
import numpy as np
from PIL import Image
png = sorted(glob.glob(sys.argv[1] + "/*-specsheet-100-end.png"))[-1]
band = np.asarray(Image.open(png).convert("L")).astype(int)[3:16]
print(" ".join(str(c) for c in np.flatnonzero((band < 110).all(axis=0))))' "$1"
}
script "{\"select\": [$first]}, {\"key\": \"F7\"}" tabs.json
for mode in 1 0; do
  check "tabs-mode-$mode" 0 '^$' -- run --host-mode $mode play "$doc" "$work/tabs.json" "$work/tabs-$mode.json" \
    --snapshot "$work/tabs-$mode"
done
check tabs-43-pixels-in-mode-1 0 '^42 85 128 171$' -- tab_edges "$work/tabs-1"
check tabs-by-label-in-mode-0 1 '' -- test "$(tab_edges "$work/tabs-0")" = '42 85 128 171'

# One undo step per Apply: the conversion goes back to a rectangle, then
# the oval goes, then the rectangle moves back to where it was.
for n in 1 2 3; do
  script "$move, $create, $convert, {\"undo\": $n}" "undo$n.json"
  check "undo-$n" 0 '^$' -- run play "$doc" "$work/undo$n.json" "$work/undo$n-out.json"
done
check undo-1-conversion 0 '' -- geometry "$work/undo1-out.json" --check 'rectangle 72 72 144 216' \
  'rectangle 250 250 300 350' 'line 350 20 350 120' 'oval 10 20 60 90'
check undo-2-creation 0 '' -- geometry "$work/undo2-out.json" --check 'rectangle 72 72 144 216' \
  'rectangle 250 250 300 350' 'line 350 20 350 120'
check undo-3-move 0 '' -- geometry "$work/undo3-out.json" --check 'rectangle 100 100 200 300' \
  'rectangle 250 250 300 350' 'line 350 20 350 120'

# Bad input, each a row: nothing changes and the run goes on.
bad_row() {
  local name=$1 steps=$2
  script "{\"select\": [$first]}, {\"key\": \"F7\"}, {\"dialog\": [264, 1]}, $steps" "bad-$name.json"
  check "bad-$name" 0 '' -- run play "$doc" "$work/bad-$name.json" "$work/bad-$name-out.json"
  check "bad-$name-unchanged" 0 '' -- geometry "$work/bad-$name-out.json" --check 'rectangle 100 100 200 300' \
    'rectangle 250 250 300 350' 'line 350 20 350 120'
}
# Bottom above Top, and a Right beyond the coordinate range: the fields refuse them.
bad_row bottom-above-top '{"dialog": [235, 50]}, {"dialog": [3]}'
bad_row right-beyond-range '{"dialog": [237, 40000]}, {"dialog": [3]}'
# A negative height is refused by its field; a height of 0 passes it but
# makes an empty rectangle: the alert (which the script answers), and
# nothing moves.
bad_row negative-height '{"dialog": [264, 2]}, {"dialog": [238, -50]}, {"dialog": [3]}'
bad_row empty '{"dialog": [264, 2]}, {"dialog": [238, 0]}, {"dialog": [3]}, {"alert": 1}'
check bad-empty-alert 0 '^lumaro: .*: The numbers selected are out of range. Legal values inserted.$' -- \
  run play "$doc" "$work/bad-empty.json" "$work/bad-empty-out.json"
# Another object selected between typing and Apply: the typed value goes
# with the object it was typed for, and Apply changes nothing.
bad_row selection-changed "{\"dialog\": [231, 10]}, {\"select\": [$second]}, {\"dialog\": [3]}"

# Recorded: the Data page's Apply of the rectangle and of the line (in
# Top/Bottom mode: no length or angle items), read in their stored form.
third='"/pages/0/layers/0/objects/2"'
line="{\"select\": [$third]}, {\"dialog\": [506, 1]}, {\"dialog\": [231, 340]}, {\"dialog\": [3]}"
script "{\"record\": \"start\"}, $move, $line, {\"record\": \"stop\"}" record.json
check record 0 '^$' -- run play "$doc" "$work/record.json" "$work/record-out.json" --record "$work/steps.json"
check recorded-steps 0 '' -- test "$("$python" "$here/specsheet_steps.py" "$work/steps.json")" = \
  'ObjM 26326 25116=8000010 28901=28920 28902=72,72,144,216 28903= 28904=72 28905=0 28906=0 28907=1 28908=144 28909=72 28942=1
ObjM 26326 25116=8000010 28901=28919 28902=340,120,350,20 28903= 28904=72 28905=0 28906=0 28907=1 28908=-100 28909=10 28942=1'
# Replayed on the other rectangle, the rectangle's step gives it the same frame.
script "{\"select\": [$second]}, {\"replay\": \"$work/first-step.json\"}" replay.json
check first-step 0 '' -- "$python" -c '
import json, sys
json.dump(json.load(open(sys.argv[1]))[:1], open(sys.argv[2], "w"))' "$work/steps.json" "$work/first-step.json"
check replay-other-object 0 '^$' -- run play "$doc" "$work/replay.json" "$work/replay-out.json"
check replay-same-values 0 '' -- geometry "$work/replay-out.json" --check 'rectangle 100 100 200 300' \
  'rectangle 72 72 144 216' 'line 350 20 350 120'
# With nothing selected the step is not done.
script "{\"select\": []}, {\"replay\": \"$work/first-step.json\"}" replay-none.json
check replay-nothing-selected 1 'action 26326\) was refused' -- \
  run play "$doc" "$work/replay-none.json" "$work/replay-none-out.json"
# A trap step with overprint and choke: both overprint bits and the choke bit.
steps_with() {
  "$python" -c '
import json, sys
step = json.load(open(sys.argv[1]))[0]
step["action"] = int(sys.argv[3])
step["descriptor"] = json.loads(sys.argv[4])
json.dump([step], open(sys.argv[2], "w"))' "$work/steps.json" "$work/$1" "$2" "$3"
}
stamp='{"key": 25116, "type": "long", "value": 8000010}'
steps_with trap.json 26328 "[$stamp, {\"key\": 28937, \"type\": \"bool\", \"value\": true},
  {\"key\": 28938, \"type\": \"enum\", \"value\": 28940}]"
script "{\"select\": [$second]}, {\"replay\": \"$work/trap.json\"}" trap-play.json
check replay-trap 0 '^$' -- run play "$doc" "$work/trap-play.json" "$work/trap-out.json"
check replay-trap-flags 0 "^\\['choke', 'overprintFill', 'overprintPen'\\]$" -- "$python" -c '
import json, sys
print(sorted(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][1]["flags"]))' "$work/trap-out.json"
# The Trap tab: Trap on picks Choke; recorded with the Data page's edit and
# replayed on the other rectangle, the same frame and the same flags.
flags_of() {
  "$python" -c '
import json, sys
obj = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][int(sys.argv[2])]
print(" ".join(sorted(obj.get("flags", []))))' "$@"
}
script "{\"record\": \"start\"}, $move, {\"dialog\": [1500, 3]}, {\"dialog\": [256, true]}, {\"dialog\": [3]},
 {\"record\": \"stop\"}" trap-road.json
check trap-road 0 '^$' -- run play "$doc" "$work/trap-road.json" "$work/trap-road-out.json" --record "$work/trap-steps.json"
check trap-road-choke 0 '^choke$' -- flags_of "$work/trap-road-out.json" 0
check trap-road-steps 0 '^ObjM 26326 .*
ObjM 26328 25116=8000010 28937=false 28938=28940$' -- "$python" "$here/specsheet_steps.py" "$work/trap-steps.json"
script "{\"select\": [$second]}, {\"replay\": \"$work/trap-steps.json\"}" trap-replay.json
check trap-replay 0 '^$' -- run play "$doc" "$work/trap-replay.json" "$work/trap-replay-out.json"
check trap-replay-same-values 0 '' -- geometry "$work/trap-replay-out.json" --check 'rectangle 100 100 200 300' \
  'rectangle 72 72 144 216' 'line 350 20 350 120'
check trap-replay-same-flags 0 '^choke$' -- flags_of "$work/trap-replay-out.json" 1

# Steps with another stamp, an unknown key or a missing key: refused, nothing written.
bad_step() {
  steps_with "bad-$1.json" "$2" "$3"
  script "{\"select\": [$second]}, {\"replay\": \"$work/bad-$1.json\"}" "bad-$1-play.json"
  check "bad-step-$1" 1 'was refused' -- run play "$doc" "$work/bad-$1-play.json" "$work/bad-$1-out.json"
  check "bad-step-$1-nothing-written" 0 '' -- test ! -e "$work/bad-$1-out.json"
}
bad_step stamp 26328 '[{"key": 25116, "type": "long", "value": 8000011}, {"key": 28937, "type": "bool", "value": true},
  {"key": 28938, "type": "enum", "value": 28940}]'
bad_step unknown-key 26328 "[$stamp, {\"key\": 28937, \"type\": \"bool\", \"value\": true},
  {\"key\": 28938, \"type\": \"enum\", \"value\": 28940}, {\"key\": 28999, \"type\": \"long\", \"value\": 1}]"
bad_step missing-key 26328 "[$stamp, {\"key\": 28937, \"type\": \"bool\", \"value\": true}]"
bad_step missing-rect 26326 "[$stamp, {\"key\": 28901, \"type\": \"enum\", \"value\": 28920}]"

# The moved rectangle at 72 dpi against ImageMagick's drawing of it: only
# the pixels of its right and bottom edges differ (ImageMagick fills them).
if [ -x /usr/bin/convert ] && [ -x /usr/bin/compare ]; then
  check one-box 0 '' -- "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
layer = d["pages"][0]["layers"][0]
layer["objects"] = layer["objects"][:1]
json.dump(d, open(sys.argv[2], "w"))' "$doc" "$work/one.json"
  script "$move" move.json
  check render-moved 0 '' -- run play "$work/one.json" "$work/move.json" "$work/moved.json"
  check render 0 '' -- run render "$work/moved.json" "$work/moved.png" --dpi 72
  /usr/bin/convert -size 400x400 xc:white -fill blue -stroke none -draw "rectangle 72,72 216,144" "$work/ref.png"
  edge_pixels=$(((216 - 72 + 1) * 2 + (144 - 72 + 1) * 2))
  check render-matches-imagemagick 0 '' -- eval \
    'differ=$(/usr/bin/compare -metric AE -fuzz 1% "$work/moved.png" "$work/ref.png" null: 2>&1); [ "$differ" -le '"$edge_pixels"' ]'
else
  skip render-matches-imagemagick "ImageMagick is not installed"
fi

# Object styles: on the Style tab a style "Heading box" is made from the
# blue rectangle's fill, given to the green rectangle and the line, then
# edited to a 6-point pen: both carriers follow, in one undo step. The
# document file's style list is read by an independent reader.
styles() { "$python" "$here/specsheet_styles.py" "$@"; }
define="{\"select\": [$first]}, {\"key\": \"F7\"}, {\"dialog\": [1500, 4]}, {\"dialog\": [269]},
 {\"dialog\": [282, \"Heading box\"]}, {\"dialog\": [272, true]}, {\"dialog\": [281]}"
apply_style="{\"select\": [$second, $third]}, {\"dialog\": [3]}"
edit_style='{"dialog": [299]}, {"dialog": [276, true]}, {"dialog": [296, 6]}, {"dialog": [281]}'
style_run() {
  script "$2" "styles-$1.json"
  check "styles-$1" 0 '^$' -- run play "$doc" "$work/styles-$1.json" "$work/styles-$1-out.json" "${@:4}"
  check "styles-$1-kept" 0 "$3" -- styles "$work/styles-$1-out.json"
}
style_run road "$define, $apply_style, $edit_style" '^style Heading box attributes=6 fill=Blue pen=- width=6 deleted=0
object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Blue width=6 style=1 bits=6
object 2 fill=Blue width=6 style=1 bits=6$' --snapshot "$work/styles-snap"
check styles-described 0 '^Fill Ink: Blue;' -- grep -ah '^Fill Ink' "$work"/styles-snap/*-specsheet-200-end.txt
# The page's preview of the chosen style: its fill inside the item less 5
# points each side, in the item's black frame; for no style the frame alone.
preview_of() {
  "$python" -c '
import glob, sys
import numpy as np
from PIL import Image
png = sorted(glob.glob(sys.argv[1] + "/*-specsheet-200-end.png"))[-1]
page = np.asarray(Image.open(png).convert("RGB")).astype(int)
item = page[26:66, 4:170]
blue = np.argwhere((item == [0, 0, 255]).all(axis=2))
frame = all((item[edge] == 0).all() for edge in (np.s_[0, :], np.s_[-1, :], np.s_[:, 0], np.s_[:, -1]))
inside = " ".join(str(v) for v in (*blue.min(axis=0), *blue.max(axis=0), len(blue))) if len(blue) else "none"
print(inside, "framed" if frame else "unframed")' "$1"
}
check styles-preview 0 '^5 5 34 160 4680 framed$' -- preview_of "$work/styles-snap"
style_run undo-edit "$define, $apply_style, $edit_style, {\"undo\": 1}" '^style Heading box attributes=2 fill=Blue pen=- width=- deleted=0
object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Blue width=- style=1 bits=2
object 2 fill=Blue width=- style=1 bits=2$'
style_run undo-apply "$define, $apply_style, $edit_style, {\"undo\": 2}" '^style Heading box attributes=2 fill=Blue pen=- width=- deleted=0
object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Green width=- style=0 bits=0
object 2 fill=- width=- style=0 bits=0$'
# Deleting leaves the carriers their fill and no style; undo gives both back.
style_run delete "$define, $apply_style, {\"dialog\": [270]}" '^style Heading box attributes=2 fill=Blue pen=- width=- deleted=1
object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Blue width=- style=0 bits=0
object 2 fill=Blue width=- style=0 bits=0$' --snapshot "$work/styles-deleted-snap"
check styles-preview-no-style 0 '^none framed$' -- preview_of "$work/styles-deleted-snap"
style_run undo-delete "$define, $apply_style, {\"dialog\": [270]}, {\"undo\": 1}" '^style Heading box attributes=2 fill=Blue pen=- width=- deleted=0
object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Blue width=- style=1 bits=2
object 2 fill=Blue width=- style=1 bits=2$'
# The edit dialog's fill swatch opens the host's ink picker: the green
# picked is the style's fill, and its carriers follow. Ticking the pen box
# of a rectangle without a pen gives the style the ink palette's pen, none
# here, so the box stays off. Pillow sees the swatch blue as the dialog
# opened, inside its black frame, and the pen swatch empty.
edit_ink='{"dialog": [299]}, {"dialog": [294]}, {"dialog": [10, 2]}, {"dialog": [273, true]}, {"dialog": [281]}'
style_run edit-ink "$define, $apply_style, $edit_ink" '^style Heading box attributes=2 fill=Green pen=- width=- deleted=0
object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Green width=- style=1 bits=2
object 2 fill=Green width=- style=1 bits=2$' --snapshot "$work/edit-ink-snap"
check edit-ink-swatches 0 '^fill blue framed pen white$' -- "$python" -c '
import glob, sys
import numpy as np
from PIL import Image
png = sorted(glob.glob(sys.argv[1] + "/*-specsheet-800.png"))[0]
d = np.asarray(Image.open(png).convert("RGB")).astype(int)
def colour(area):
    values = {tuple(v) for v in area.reshape(-1, 3)}
    return {(0, 0, 255): "blue", (255, 255, 255): "white"}.get(values.pop(), "other") if len(values) == 1 else "mixed"
frame = all((d[edge] == 0).all() for edge in (np.s_[30, 60:84], np.s_[45, 60:84], np.s_[30:46, 60], np.s_[30:46, 83]))
print("fill", colour(d[32:44, 62:82]), "framed" if frame else "unframed", "pen", colour(d[50:62, 62:82]))' \
  "$work/edit-ink-snap"
# The edit dialog's dash and arrowhead buttons open the host's frame picker:
# the dashed stroke (of the blue rectangle) and the one with an end
# arrowhead (of the green one) picked, the style's one stroke has both, and
# so has each carrier's, as Python reads the strokes and dashes of the file.
"$python" -c '
import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
shape = struct.pack("<2i6i", 2, 3, 0, 0, 5 * 65536, 10 * 65536, 10 * 65536, 0)
head = base64.b64encode(struct.pack("<I3i2BHI", len(shape), 0, 0, 0, 0, 0, 0, 0) + shape).decode()
pen = {"cap": "butt", "join": "miter", "miterLimit": 4.0, "type": 1, "width": 1.0}
d["dashes"] = [{"scale": 1.0, "lengths": [4.0, 2.0]}]
d["strokes"] = [dict(pen, dash=1), dict(pen, dash=0, arrowheads={"end": head, "mode": 0})]
objects = d["pages"][0]["layers"][0]["objects"]
objects[0]["stroke"], objects[1]["stroke"] = 0, 1
json.dump(d, open(sys.argv[2], "w"))' "$doc" "$work/parts.json"
edit_parts='{"dialog": [299]}, {"dialog": [278, true]}, {"dialog": [297]}, {"dialog": [10, 1]},
 {"dialog": [279, true]}, {"dialog": [298]}, {"dialog": [10, 2]}, {"dialog": [281]}'
script "$define, $apply_style, $edit_parts" styles-parts.json
check styles-parts 0 '^$' -- run play "$work/parts.json" "$work/styles-parts.json" "$work/styles-parts-out.json" \
  --snapshot "$work/parts-snap"
check styles-parts-kept 0 '^style Heading box attributes=26 ' -- eval "styles '$work/styles-parts-out.json' | grep '^style'"
check styles-parts-carried 0 '^1 dash 4,2 heads end
2 dash 4,2 heads end$' -- "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
for i, o in enumerate(d["pages"][0]["layers"][0]["objects"][1:], 1):
    s = d["strokes"][o["stroke"]]
    dash = ",".join("%g" % v for v in d["dashes"][s["dash"] - 1]["lengths"]) if s["dash"] else "solid"
    print(i, "dash", dash, "heads", " ".join(sorted(k for k in s.get("arrowheads", {}) if k in ("start", "end"))) or "none")' \
  "$work/styles-parts-out.json"
check styles-parts-shown 0 "^\[\[297, 'Solid', False\], \[298, 'No arrowheads', False\]\]$" -- "$python" -c '
import glob, json, sys
d = json.load(open(sorted(glob.glob(sys.argv[1] + "/*-specsheet-800.json"))[0]))
print([[i["id"], i["text"], i["enabled"]] for i in d["items"] if i["id"] in (297, 298)])' "$work/parts-snap"
# Create-style needs one object that is not a group: greyed with nothing selected.
create_style_enabled() {
  "$python" -c '
import glob, json, sys
bar = json.load(open(sorted(glob.glob(sys.argv[1] + "/*-specsheet-600-end.json"))[-1]))
print([i["enabled"] for i in bar["items"] if i["id"] == 269][0])' "$1"
}
for pick in none first; do
  [ $pick = none ] && chosen='[]' || chosen="[$first]"
  script "{\"select\": $chosen}, {\"key\": \"F7\"}, {\"dialog\": [1500, 4]}" "style-bar-$pick.json"
  check "style-bar-$pick" 0 '^$' -- run play "$doc" "$work/style-bar-$pick.json" "$work/style-bar-$pick-out.json" \
    --snapshot "$work/style-bar-$pick"
done
check create-style-greyed-without-selection 0 '^False$' -- create_style_enabled "$work/style-bar-none"
check create-style-with-an-object 0 '^True$' -- create_style_enabled "$work/style-bar-first"
# A name another style has is refused (the dialog stays, Cancel ends it);
# one that differs in case is a name of its own.
again() { printf '{"dialog": [269]}, {"dialog": [282, "%s"]}, {"dialog": [272, true]}, {"dialog": [281]}' "$1"; }
script "$define, $(again 'Heading box'), {\"dialog\": [280]}" styles-duplicate.json
check styles-duplicate-refused 0 'Duplicate style name\.' -- \
  run play "$doc" "$work/styles-duplicate.json" "$work/styles-duplicate-out.json"
check styles-duplicate-one 0 '^style Heading box attributes=2 fill=Blue pen=- width=- deleted=0$' -- eval "styles '$work/styles-duplicate-out.json' | grep '^style'"
style_run other-case "$define, $(again 'heading box')" '^style Heading box attributes=2 fill=Blue pen=- width=- deleted=0
style heading box attributes=2 fill=Blue pen=- width=- deleted=0
object 0'
# Dash alone, from a rectangle without a stroke: a style with no pen.
script "$define, {\"dialog\": [269]}, {\"dialog\": [282, \"Dashed\"]}, {\"dialog\": [278, true]}, {\"dialog\": [281]}" \
  styles-dash.json
check styles-dash 0 '^$' -- run play "$doc" "$work/styles-dash.json" "$work/styles-dash-out.json" --snapshot "$work/dash-snap"
check styles-dash-no-pen 0 '^Stroke Ink: No Frame Ink;.No pen for this style\.' -- \
  eval "grep -ah -A1 '^Stroke Ink' '$work'/dash-snap/*-specsheet-200-end.txt | tr -d '\\r' | paste -sd ' '"
check styles-dash-kept 0 '^style Dashed attributes=16 fill=- pen=- width=- deleted=0$' -- \
  eval "styles '$work/styles-dash-out.json' | grep '^style Dashed'"
# A damaged style list (its count past the block) is dropped with one
# logged line; the objects open as they were written.
check styles-damaged 0 '' -- "$python" -c '
import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
d["objectStyles"] = base64.b64encode(struct.pack("<I", 5) + base64.b64decode(d["objectStyles"])[4:]).decode()
json.dump(d, open(sys.argv[2], "w"))' "$work/styles-road-out.json" "$work/styles-damaged.json"
check styles-damaged-opens 0 '^lumaro: the document.s object styles were dropped: 5 styles counted past the block$' -- \
  run convert "$work/styles-damaged.json" "$work/styles-damaged-out.json"
check styles-damaged-objects 0 '^object 0 fill=Blue width=- style=0 bits=0
object 1 fill=Blue width=6 style=1 bits=6
object 2 fill=Blue width=6 style=1 bits=6$' -- styles "$work/styles-damaged-out.json"
# Both rectangles rendered at 72 dpi in one colour: their insides match an
# ImageMagick drawing of the same rectangles in that colour.
rectangles_match() {
  local name=$1 doc=$2 colour=$3 rgb=$4
  if [ ! -x /usr/bin/convert ]; then
    skip "$name-render-matches-imagemagick" "ImageMagick is not installed"
    return
  fi
  check "$name-render" 0 '' -- run render "$doc" "$work/$name.png" --dpi 72
  /usr/bin/convert -size 400x400 xc:white -fill "$colour" -stroke none \
    -draw "rectangle 100,100 300,200" -draw "rectangle 250,250 350,300" "$work/$name-ref.png"
  check "$name-render-matches-imagemagick" 0 '^0 1$' -- "$python" -c '
import sys
import numpy as np
from PIL import Image
ours = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
ref = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
inside = np.zeros(ours.shape[:2], bool)
inside[105:196, 105:296] = True
inside[255:296, 255:346] = True
print(int((abs(ours - ref)[inside] > 1).sum()), int((ours[260, 300] == [int(v) for v in sys.argv[3].split(",")]).all()))' \
    "$work/$name.png" "$work/$name-ref.png" "$rgb"
}
# The restyled rectangles are blue.
rectangles_match styles "$work/styles-road-out.json" blue 0,0,255

# The Info tab: with both rectangles selected a green fill and a blue pen
# go to both, the line keeps its own; undo takes back the pen alone. The
# page shows the one selected object's inks; its mode popup is the host's
# transfer modes. The document file and the snapshot are read by Python.
inks_of() {
  "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
names = [i["name"] for i in d["inks"]]
for o in d["pages"][0]["layers"][0]["objects"]:
    ink = lambda key: names[o[key]] if isinstance(o.get(key), int) and o[key] >= 0 else "-"
    print(ink("fill"), ink("pen"))' "$1"
}
info="{\"select\": [$first, $second]}, {\"key\": \"F7\"}, {\"dialog\": [1500, 2]}, {\"dialog\": [401]},
 {\"dialog\": [10, 2]}, {\"dialog\": [402]}, {\"dialog\": [10, 1]}"
script "$info" info.json
check info-road 0 '^$' -- run play "$doc" "$work/info.json" "$work/info-out.json"
check info-inks 0 '^Green Blue
Green Blue
- -$' -- inks_of "$work/info-out.json"
script "$info, {\"undo\": 1}" info-undo.json
check info-undo 0 '^$' -- run play "$doc" "$work/info-undo.json" "$work/info-undo-out.json"
check info-undo-pen-only 0 '^Green -
Green -
- -$' -- inks_of "$work/info-undo-out.json"
script "{\"select\": [$second]}, {\"key\": \"F7\"}, {\"dialog\": [1500, 2]}" info-shown.json
check info-shown 0 '^$' -- run play "$work/info-out.json" "$work/info-shown.json" "$work/info-shown-out.json" \
  --snapshot "$work/info-snap"
rectangles_match info "$work/info-out.json" lime 0,255,0
# The page shows the object's inks by name and in its swatches (Pillow
# finds them filled green and blue), its opacity and its mode.
check info-shows-object 0 '^Green Blue 1.0 Normal 11 swatches lime blue$' -- "$python" -c '
import glob, json, sys
import numpy as np
from PIL import Image
snap = sorted(glob.glob(sys.argv[1] + "/*-specsheet-350-end.json"))[-1]
items = {i["id"]: i for i in json.load(open(snap))["items"] if i["id"]}
name = lambda n: items[n]["entries"][int(items[n]["value"]) - 1]
page = np.asarray(Image.open(snap[:-5] + ".png").convert("RGB")).astype(int)
def colour(area):
    values = {tuple(v) for v in area.reshape(-1, 3)}
    return {(0, 255, 0): "lime", (0, 0, 255): "blue"}.get(values.pop(), "other") if len(values) == 1 else "mixed"
print(items[403]["text"], items[404]["text"], items[408]["value"], name(409), len(items[409]["entries"]),
      "swatches", colour(page[8:20, 62:82]), colour(page[28:40, 62:82]))' "$work/info-snap"
# The dash and arrowhead buttons pick from the host's frame picker for the
# selected green rectangle (its own end arrowhead) and line: both take the
# blue rectangle's dash, then the arrowhead stroke's ends, as one undo step
# each; the blue rectangle keeps its stroke.
parts_road="{\"select\": [$second, $third]}, {\"key\": \"F7\"}, {\"dialog\": [1500, 2]},
 {\"dialog\": [406]}, {\"dialog\": [10, 1]}, {\"dialog\": [407]}, {\"dialog\": [10, 2]}"
strokes_of() {
  "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
for i, o in enumerate(d["pages"][0]["layers"][0]["objects"]):
    s = d["strokes"][o["stroke"]] if isinstance(o.get("stroke"), int) else {"dash": 0}
    dash = ",".join("%g" % v for v in d["dashes"][s["dash"] - 1]["lengths"]) if s["dash"] else "solid"
    print(i, "dash", dash, "heads", " ".join(sorted(k for k in s.get("arrowheads", {}) if k in ("start", "end"))) or "none")' "$1"
}
for undo in 0 1 2; do
  undone=""
  [ $undo -gt 0 ] && undone=", {\"undo\": $undo}"
  script "$parts_road$undone" "info-parts-$undo.json"
  check "info-parts-$undo" 0 '^$' -- run play "$work/parts.json" "$work/info-parts-$undo.json" "$work/info-parts-$undo-out.json"
done
check info-parts-taken 0 '^0 dash 4,2 heads none
1 dash 4,2 heads end
2 dash 4,2 heads end$' -- strokes_of "$work/info-parts-0-out.json"
check info-parts-undo-heads 0 '^0 dash 4,2 heads none
1 dash 4,2 heads end
2 dash 4,2 heads none$' -- strokes_of "$work/info-parts-1-out.json"
check info-parts-undo-both 0 '^0 dash 4,2 heads none
1 dash solid heads end
2 dash solid heads none$' -- strokes_of "$work/info-parts-2-out.json"

# As users run it, every module of the build loaded.
use_all_modules
check all-modules-road 0 '^$' -- run play "$doc" "$work/road.json" "$work/all-out.json"
check all-modules-geometry 0 '' -- geometry "$work/all-out.json" --check 'rectangle 72 72 144 216' \
  'rounded 250 250 300 350 25 25' 'line 350 20 350 120' 'oval 10 20 60 90'
# With the importers loaded: on the Info tab opacity and mode go to the
# paint objects of a selected group (layers of an imported image): opacity
# 0 is kept as 1 of 255, one half as 127; the Darken entry gives mode 8;
# each is one undo step.
/usr/bin/python3 "$here/psd_layers_fixture.py" "$work"
check info-paint-doc 0 '^$' -- run convert "$work/blend.psd" "$work/blend.json"
paint_looks() {
  "$python" -c '
import json, sys
group = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
print(" ".join("%d/%d" % (m["content"].get("opacity", 255), m["content"].get("blendMode", 1)) for m in group["members"]))' "$1"
}
look='{"select": ["/pages/0/layers/0/objects/0"]}, {"key": "F7"}, {"dialog": [1500, 2]}'
paint=0
half='{"dialog": [408, 0.5]}, {"dialog": [409, 9]}'
for case in '{"dialog": [408, 0]}|1/1 1/2 1/3 1/9 1/12' "$half|127/8 127/8 127/8 127/8 127/8" \
  "$half, {\"undo\": 1}|127/1 127/2 127/3 127/9 127/12" "$half, {\"undo\": 2}|255/1 255/2 128/3 255/9 255/12"; do
  paint=$((paint + 1))
  script "$look, ${case%%|*}" "info-paint-$paint.json"
  check "info-paint-$paint" 0 '^$' -- run play "$work/blend.json" "$work/info-paint-$paint.json" \
    "$work/info-paint-$paint-out.json"
  check "info-paint-$paint-looks" 0 "^${case#*|}\$" -- paint_looks "$work/info-paint-$paint-out.json"
done
# Creation with the drawing tools' typed values, beside the fixture's
# objects: the polygon row of the kind popup with X 40 and Y 30 and Create
# has the host's polygon tool make its hexagon there (filled green on the
# Info tab); the rectangle tool's entry takes X 300, Y 40, width 60, height
# 30 and Create (filled blue); a click with the oval tool makes its 72-point
# oval at the click. The document file, read by Python, holds the typed
# geometry; each shape is one undo step; the render matches ImageMagick's
# drawing of the filled shapes away from their edges.
polygon='{"select": []}, {"key": "F7"}, {"dialog": [211]}, {"dialog": [933, {"row": 5}]}, {"dialog": [231, 40]}, {"dialog": [233, 30]},
 {"dialog": [3]}, {"dialog": [1500, 2]}, {"dialog": [401]}, {"dialog": [10, 2]}'
rect_tool='{"tool": "RECT"}, {"dialog": [1500, 1]}, {"dialog": [231, 300]}, {"dialog": [233, 40]},
 {"dialog": [235, 60]}, {"dialog": [237, 30]}, {"dialog": [3]}, {"dialog": [1500, 2]}, {"dialog": [401]}, {"dialog": [10, 1]}'
oval_click='{"tool": "OVAL"}, {"press": [20, 300]}, {"release": [20, 300]}'
fixture_objects=('rectangle 100 100 200 300' 'rectangle 250 250 300 350' 'line 350 20 350 120')
hexagon='polygon 30 40 102 112 58 30 94 30 112 66 94 102 58 102 40 66'
script "$polygon, $rect_tool, $oval_click" creation.json
check creation-road 0 '^$' -- run play "$doc" "$work/creation.json" "$work/creation-out.json" \
  --snapshot "$work/creation-snap"
check creation-geometry 0 '' -- geometry "$work/creation-out.json" --check "${fixture_objects[@]}" "$hexagon" \
  'rectangle 40 300 70 360' 'oval 300 20 372 92'
check creation-fills 0 '^Green - Green Blue -$' -- "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
names = [i["name"] for i in d["inks"]]
objects = d["pages"][0]["layers"][0]["objects"]
print(" ".join(names[o["fill"]] if isinstance(o.get("fill"), int) else "-" for o in objects[1:]))' \
  "$work/creation-out.json"
# While the polygon entry waits for its Create, the page shows its title
# and only the X and Y fields, and the bar's Apply reads "Create": the
# texts drawn in the palette's snapshots.
script '{"select": []}, {"key": "F7"}, {"dialog": [211]}, {"dialog": [933, {"row": 5}]}, {"dialog": [231, 40]}' creation-waiting.json
check creation-waiting 0 '^$' -- run play "$doc" "$work/creation-waiting.json" "$work/creation-waiting-out.json" \
  --snapshot "$work/creation-waiting"
check creation-waiting-page 0 '^X
Y
Create Polygon$' -- grep -axE 'Create Polygon|X|Y|Top *|Left *|Width|Height' "$work"/creation-waiting/*-specsheet-300-end.txt
check creation-waiting-bar 0 '^Create$' -- grep -axE 'Create|Apply|Delete' "$work"/creation-waiting/*-specsheet-600-end.txt
for n in 1 2 4; do
  script "$polygon, $rect_tool, $oval_click, {\"undo\": $n}" "creation-undo$n.json"
  check "creation-undo-$n" 0 '^$' -- run play "$doc" "$work/creation-undo$n.json" "$work/creation-undo$n-out.json"
done
check creation-undo-1-oval 0 '' -- geometry "$work/creation-undo1-out.json" --check "${fixture_objects[@]}" \
  "$hexagon" 'rectangle 40 300 70 360'
check creation-undo-2-fill 0 '' -- geometry "$work/creation-undo2-out.json" --check "${fixture_objects[@]}" \
  "$hexagon" 'rectangle 40 300 70 360'
check creation-undo-4-rectangle 0 '' -- geometry "$work/creation-undo4-out.json" --check "${fixture_objects[@]}" \
  "$hexagon"
if [ -x /usr/bin/convert ]; then
  check creation-render 0 '' -- run render "$work/creation-out.json" "$work/creation.png" --dpi 72
  /usr/bin/convert -size 400x400 xc:white -stroke none -fill blue -draw "rectangle 100,100 300,200" \
    -draw "rectangle 300,40 360,70" -fill lime -draw "rectangle 250,250 350,300" \
    -draw "polygon 58,30 94,30 112,66 94,102 58,102 40,66" "$work/creation-ref.png"
  check creation-render-matches-imagemagick 0 '^0 1 1$' -- "$python" -c '
import sys
import numpy as np
from PIL import Image
ours = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
ref = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
# Away from the edges: no pixel within 2 of one of another colour; the
# unfilled oval and line are left out with their outlines.
grey = ref.sum(axis=2)
edge = np.zeros(grey.shape, bool)
for dy in range(-2, 3):
    for dx in range(-2, 3):
        edge |= np.roll(np.roll(grey, dy, 0), dx, 1) != grey
edge[296:376, 16:96] = True
edge[346:354, 16:124] = True
print(int((abs(ours - ref)[~edge] > 1).sum()), int((ours[66, 76] == [0, 255, 0]).all()),
      int((ours[55, 330] == [0, 0, 255]).all()))' "$work/creation.png" "$work/creation-ref.png"
else
  skip creation-render-matches-imagemagick "ImageMagick is not installed"
fi
finish
