#!/usr/bin/env bash
# Text colours: chosen with the Type palette's colour buttons from the
# host's ink picker, recorded, and replayed from the recording on a fresh
# copy; the box frame chosen from the host's frame picker, the same way;
# colour steps replayed from a written recording: the characters' fill,
# the box's background and its frame take the recorded ink (read back from
# the written document and seen in the render); a step without its ink
# changes nothing and one with another step's key stops the replay.
# usage: type_colour_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_colour "the type module is not built"
  exit 0
fi
data=$root/modules/fontstyler/tests/data
doc=$data/kerning-doc.json # "WAVE TYPE" in black on no fill
text=/pages/0/layers/0/objects/0

# steps NAME STEPS...: a recording of colour steps, each ACTION:KEY (KEY 0:
# the stamp alone), all of one red ink, and a script that selects the text
# and replays it.
steps() {
  /usr/bin/python3 -c '
import base64, json, struct, sys
color = struct.pack("<I6sHHHHHI", 0, b"\0" * 6, 65535, 60000, 5000, 0, 0, int.from_bytes(b"rgb ", "big"))
block = lambda b: struct.pack("<I", len(b)) + b
ink = struct.pack("<i", 1) + block(color) + block(b"Signal Red") + struct.pack("<i", 0)
steps = []
for spec in sys.argv[3:]:
    action, key = (int(part) for part in spec.split(":"))
    items = [{"key": 25116, "type": "long", "value": 8000010}]
    if key:
        items.append({"key": key, "type": "ink ", "value": base64.b64encode(ink).decode(), "size": len(ink)})
    steps.append({"owner": "type", "tool": "type", "action": action, "dialog": "none", "descriptor": items})
json.dump(steps, open(sys.argv[1] + "-steps.json", "w"))
json.dump([{"select": [sys.argv[2]]}, {"replay": sys.argv[1] + "-steps.json"}], open(sys.argv[1] + ".json", "w"))
' "$work/$1" "$text" "${@:2}"
}
# "characters box-fill pen" as the colours' RGB of the written text object.
colours_of() {
  /usr/bin/python3 -c '
import json, sys
doc = json.load(open(sys.argv[1]))
obj = doc["pages"][0]["layers"][0]["objects"][0]
rgb = lambda c: "%d,%d,%d" % tuple(c["components"][:3]) if c.get("model") == "rgb " else "?"
ink = lambda i: rgb(doc["inks"][i]["color"]) if isinstance(i, int) and i >= 0 else "none"
chars = {rgb(s["ink"]) if "ink" in s else "default" for s in obj["content"]["styles"]}
print(" ".join(sorted(chars)), ink(obj.get("fill", -1)), ink(obj.get("pen", -1)))' "$1"
}
red=60000,5000,0

steps all 26396:29911 26398:29913 26397:29912
check all-play 0 '^$' -- run play "$doc" "$work/all.json" "$work/all-out.json"
check all-colours 0 "^$red $red $red$" -- colours_of "$work/all-out.json"
steps fill 26396:29911
check fill-play 0 '^$' -- run play "$doc" "$work/fill.json" "$work/fill-out.json"
check fill-only-characters 0 "^$red 0,0,0 none$" -- colours_of "$work/fill-out.json"
steps empty 26396:0
check empty-play 0 '^$' -- run play "$doc" "$work/empty.json" "$work/empty-out.json"
check empty-unchanged 0 '^default 0,0,0 none$' -- colours_of "$work/empty-out.json"
steps wrong-key 26396:29913
check wrong-key-refused 1 'replay' -- run play "$doc" "$work/wrong-key.json" "$work/wrong-key-out.json"

# The palette: the fill and background buttons each pick the red, the ink
# palette's second entry (its first is the black; the picker lists the
# entries in order, and a document without style sheets has only the inks
# its objects use: the red is a rectangle's);
# the fill button once more with the same ink changes and records nothing.
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
d["text"]["characterStyles"] = []
d["inks"].append({"color": {"components": [60000, 5000, 0, 0], "model": "rgb ", "tint": 65535}, "name": "Signal Red", "type": "solid"})
d["pages"][0]["layers"][0]["objects"].append({"kind": 4, "frame": [300, 72, 320, 120], "bounds": [300, 72, 320, 120],
    "fill": len(d["inks"]) - 1, "flags": ["closed"]})
json.dump(d, open(sys.argv[2], "w"))' "$doc" "$work/two-inks.json"
last=2
cat >"$work/palette.json" <<JSON
[{"select": ["$text"]}, {"menu": ["Palettes", "Type Palette"]}, {"record": "start"},
 {"dialog": [2302, 1150]}, {"dialog": [10, $last]}, {"dialog": [2302, 1151]}, {"dialog": [10, $last]},
 {"dialog": [2302, 1150]}, {"dialog": [10, $last]}, {"record": "stop"}]
JSON
check palette-play 0 '^$' -- run --snapshot "$work/shots" play "$work/two-inks.json" "$work/palette.json" "$work/palette-out.json" --record "$work/palette-steps.json"
check palette-colours 0 "^$red $red none$" -- colours_of "$work/palette-out.json"
check palette-picker-shown 0 'host-30900' -- ls "$work/shots"
recorded() { /usr/bin/python3 -c '
import json, sys
for step in json.load(open(sys.argv[1])): print(step["owner"], step["action"], [i["key"] for i in step["descriptor"]])' "$1"; }
check palette-recorded 0 '^type 26396 \[25116, 29911\]
type 26398 \[25116, 29913\]$' -- recorded "$work/palette-steps.json"
echo '[{"select": ["'"$text"'"]}, {"replay": "'"$work/palette-steps.json"'"}]' >"$work/palette-replay.json"
check palette-replay 0 '^$' -- run play "$work/two-inks.json" "$work/palette-replay.json" "$work/palette-replay-out.json"
check palette-replay-colours 0 "^$red $red none$" -- colours_of "$work/palette-replay-out.json"

# The box frame button: the host's frame picker lists the document's strokes
# by width; the 3-point one picked is the text box's stroke, recorded with
# the stroke and replayed on a fresh copy.
/usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
d["strokes"] = [{"cap": "butt", "dash": 0, "join": "miter", "miterLimit": 4.0, "type": 1, "width": w} for w in (1.0, 3.0)]
objects = d["pages"][0]["layers"][0]["objects"]
objects[0].update({"pen": 0, "stroke": 0})
objects.append({"kind": 4, "frame": [300, 72, 320, 120], "bounds": [300, 72, 320, 120], "pen": 0, "stroke": 1,
                "flags": ["closed"]})
json.dump(d, open(sys.argv[2], "w"))' "$doc" "$work/strokes.json"
cat >"$work/frame.json" <<JSON
[{"select": ["$text"]}, {"menu": ["Palettes", "Type Palette"]}, {"record": "start"},
 {"dialog": [2302, 1153]}, {"dialog": [10, 2]}, {"record": "stop"}]
JSON
check frame-play 0 '^$' -- run --snapshot "$work/frame-shots" play "$work/strokes.json" "$work/frame.json" \
  "$work/frame-out.json" --record "$work/frame-steps.json"
check frame-picker-shown 0 'host-30901' -- ls "$work/frame-shots"
box_width() { /usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
print(d["strokes"][d["pages"][0]["layers"][0]["objects"][0]["stroke"]]["width"])' "$1"; }
check frame-stroke 0 '^3.0$' -- box_width "$work/frame-out.json"
check frame-recorded 0 "^type 26399 \[25116, 29914\]$" -- recorded "$work/frame-steps.json"
echo '[{"select": ["'"$text"'"]}, {"replay": "'"$work/frame-steps.json"'"}]' >"$work/frame-replay.json"
check frame-replay 0 '^$' -- run play "$work/strokes.json" "$work/frame-replay.json" "$work/frame-replay-out.json"
check frame-replay-stroke 0 '^3.0$' -- box_width "$work/frame-replay-out.json"

# With nothing selected the box frame and the frame colour are those new
# text boxes take: the document file keeps them.
cat >"$work/defaults.json" <<JSON
[{"menu": ["Palettes", "Type Palette"]},
 {"dialog": [2302, 1153]}, {"dialog": [10, 2]}, {"dialog": [2302, 1152]}, {"dialog": [10, 1]}]
JSON
check defaults-play 0 '^$' -- run play "$work/strokes.json" "$work/defaults.json" "$work/defaults-out.json"
check defaults-kept 0 '^frame 3.0 ink 0,0,0
text stroke 0 pen 0$' -- /usr/bin/python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
defaults = d["text"]["defaults"]
print("frame", defaults["textBoxFrame"]["width"], "ink", ",".join(map(str, defaults["textBoxFrameInk"]["components"][:3])))
o = d["pages"][0]["layers"][0]["objects"][0]
print("text stroke", o["stroke"], "pen", o["pen"])' "$work/defaults-out.json"

# The frame is drawn: across the middle of the text box's left edge the
# render holds as much black as the frame is wide (3 points at 72 dpi, the
# edge's grey pixels counted by their share), the 1-point frame one, a text
# box without a frame none.
edge_width() { /usr/bin/python3 -c '
import json, sys
from PIL import Image
d = json.load(open(sys.argv[1]))
top, left, bottom, right = d["pages"][0]["layers"][0]["objects"][0]["frame"]
img = Image.open(sys.argv[2]).convert("L")
y = int((top + bottom) / 2)
print(round(sum((255 - img.getpixel((x, y))) / 255 for x in range(int(left) - 6, int(left) + 6))))' "$1" "$2"; }
check render-framed 0 '^$' -- run render "$work/frame-out.json" "$work/framed.png"
check render-thin 0 '^$' -- run render "$work/strokes.json" "$work/thin.png"
check render-unframed 0 '^$' -- run render "$doc" "$work/unframed.png"
check frame-drawn 0 '^3$' -- edge_width "$work/frame-out.json" "$work/framed.png"
check thin-frame-drawn 0 '^1$' -- edge_width "$work/strokes.json" "$work/thin.png"
check no-frame-drawn 0 '^0$' -- edge_width "$doc" "$work/unframed.png"

if [ -x /usr/bin/convert ]; then
  # The characters drawn in the red: many pixels red, none left black.
  check render-plain 0 '^$' -- run render "$doc" "$work/plain.png"
  check render-red 0 '^$' -- run render "$work/fill-out.json" "$work/red.png"
  count() { /usr/bin/convert "$1" -alpha off -fx "$2" -format '%[fx:mean*w*h]' info: | cut -d. -f1; }
  reds() { count "$1" 'r>0.8 && g<0.3 && b<0.2 ? 1 : 0'; }
  darks() { count "$1" 'r<0.2 && g<0.2 && b<0.2 ? 1 : 0'; }
  check plain-has-no-red 0 '^0$' -- reds "$work/plain.png"
  enough() { [ "$(reds "$work/red.png")" -gt 200 ] && [ "$(darks "$work/red.png")" -lt 5 ] && echo yes; }
  check characters-red 0 '^yes$' -- enough
fi
finish
