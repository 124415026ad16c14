#!/usr/bin/env bash
# connector: a Fixed Length smart line drawn from one box to another with
# its tool follows the boxes: moving the first pulls the second along; the
# line's ends lie on the boxes' sites in the SVG and the picture (read by an
# XML parser and PIL); undo puts everything back; links survive reopening.
# usage: connector_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/connector.LMT" ]; then
  skip connector "the connector module is not built"
  exit 0
fi
data=$root/modules/connector/tests/data
checker=$data/smart_line_check.py
/usr/bin/python3 "$data/two_boxes.py" "$sample" "$work/two-boxes.json"
echo '[{"tool": "OLn2"}, {"press": [195, 150]}, {"move": [300, 150]}, {"release": [405, 150]}]' >"$work/connect.json"
echo '[{"press": [150, 150]}, {"move": [200, 150]}, {"release": [250, 150]}]' >"$work/move.json"
echo '[{"press": [150, 150]}, {"move": [200, 150]}, {"release": [250, 150]}, {"undo": 1}]' >"$work/undo.json"

check draw 0 '^$' -- run play "$work/two-boxes.json" "$work/connect.json" "$work/drawn.json"
check drawn-svg 0 '^$' -- run convert "$work/drawn.json" "$work/drawn.svg"
check drawn-on-sites 0 '^ok$' -- /usr/bin/python3 "$checker" svg "$work/drawn-Shapes.svg" 100 400
check move-a 0 '^$' -- run play "$work/drawn.json" "$work/move.json" "$work/moved.json"
check a-moved 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/moved.json" A 200
check b-pulled-along 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/moved.json" B 500
check moved-svg 0 '^$' -- run convert "$work/moved.json" "$work/moved.svg"
check moved-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/moved-Shapes.svg"
check moved-on-sites 0 '^ok$' -- /usr/bin/python3 "$checker" svg "$work/moved-Shapes.svg" 200 500
check moved-render 0 '^$' -- run render "$work/moved.json" "$work/moved.png"
check moved-picture 0 '^ok$' -- /usr/bin/python3 "$checker" png "$work/moved.png" 200 500

# Reopened, the links still hold: a second move pulls B again, and a
# document written twice is the same file.
check reopen 0 '^$' -- run convert "$work/moved.json" "$work/reopened.json"
check reopen-again 0 '^$' -- run convert "$work/reopened.json" "$work/reopened2.json"
check reopened-same 0 '' -- cmp "$work/reopened.json" "$work/reopened2.json"
echo '[{"press": [250, 150]}, {"move": [300, 150]}, {"release": [350, 150]}]' >"$work/move2.json"
check move-again 0 '^$' -- run play "$work/reopened2.json" "$work/move2.json" "$work/moved2.json"
check b-pulled-again 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/moved2.json" B 600

check move-undone 0 '^$' -- run play "$work/drawn.json" "$work/undo.json" "$work/undone.json"
check a-back 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/undone.json" A 100
check b-back 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/undone.json" B 400
check undone-svg 0 '^$' -- run convert "$work/undone.json" "$work/undone.svg"
check undone-on-sites 0 '^ok$' -- /usr/bin/python3 "$checker" svg "$work/undone-Shapes.svg" 100 400

# The manager, opened by a double click on the line, makes it Locked: B
# moved 100 points down takes A along rigidly; undone, A stays where it was.
lock='{"double-click": [300, 150]}, {"dialog": [1400, "Locked"]}, {"dialog": [1]}'
drag_b='{"press": [450, 150]}, {"move": [450, 200]}, {"release": [450, 250]}'
printf '[%s, %s]' "$lock" "$drag_b" >"$work/lock.json"
printf '[%s, %s, {"undo": 1}]' "$lock" "$drag_b" >"$work/lock-undo.json"
check lock-and-move-b 0 '^$' -- run play "$work/drawn.json" "$work/lock.json" "$work/locked.json"
check a-follows-rigidly 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/locked.json" A 100 200
check locked-svg 0 '^$' -- run convert "$work/locked.json" "$work/locked.svg"
check locked-on-sites 0 '^ok$' -- /usr/bin/python3 "$checker" svg "$work/locked-Shapes.svg" 100 400 250
check lock-undo 0 '^$' -- run play "$work/drawn.json" "$work/lock-undo.json" "$work/lock-undone.json"
check a-back-after-undo 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/lock-undone.json" A 100 100
check b-back-after-undo 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/lock-undone.json" B 400 100

# A transform step of the script turns the selected box A by 45 degrees: the
# line's start goes to the right middle of A's new bounds and, keeping its
# length of 200, pulls B along; undone, everything is back.
turn='{"press": [150, 150]}, {"release": [150, 150]}, {"transform": {"rotate": 45}}'
printf '[%s]' "$turn" >"$work/turn.json"
printf '[%s, {"undo": 1}]' "$turn" >"$work/turn-undo.json"
check turn-a 0 '^$' -- run play "$work/drawn.json" "$work/turn.json" "$work/turned.json"
check turned-svg 0 '^$' -- run convert "$work/turned.json" "$work/turned.svg"
check turned-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/turned-Shapes.svg"
check line-follows-turned-box 0 '^ok$' -- /usr/bin/python3 "$checker" turned "$work/turned-Shapes.svg" 200
check turn-undone 0 '^$' -- run play "$work/drawn.json" "$work/turn-undo.json" "$work/turn-undone.json"
check turn-undone-svg 0 '^$' -- run convert "$work/turn-undone.json" "$work/turn-undone.svg"
check turn-undone-on-sites 0 '^ok$' -- /usr/bin/python3 "$checker" svg "$work/turn-undone-Shapes.svg" 100 400
# A flip and a scale of A are transform steps too; a bad one is one line.
printf '[%s]' '{"press": [150, 150]}, {"release": [150, 150]}, {"transform": {"scale": [2, 1]}}' >"$work/scale.json"
check scale-a 0 '^$' -- run play "$work/drawn.json" "$work/scale.json" "$work/scaled.json"
check scaled-a-wider 0 '^ok$' -- /usr/bin/python3 -c '
import json, sys
a = next(o for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"] if o.get("name") == "A")
print("ok" if abs((a["frame"][3] - a["frame"][1]) - 200) < 0.01 else a["frame"])' "$work/scaled.json"
printf '[%s]' '{"transform": {"flip": "sideways"}}' >"$work/bad-flip.json"
check bad-flip 1 'transform' -- run play "$work/drawn.json" "$work/bad-flip.json" "$work/bad-flip-out.json"

# A hub tied to the left and right boxes by two Fixed Angle lines along one
# horizontal and to a box above by a slanting Fixed Length line: the three
# boxes, selected and dragged 30 right and 40 down, take the hub along, and
# every line's ends stay on the sites of the boxes they join.
/usr/bin/python3 "$data/two_boxes.py" "$sample" "$work/hub.json" L:400:100 R:400:500 T:100:200 H:400:300
printf '[%s, %s, %s]' '{"tool": "OLn3"}, {"press": [195, 450]}, {"move": [250, 450]}, {"release": [305, 450]}' \
  '{"press": [505, 450]}, {"move": [450, 450]}, {"release": [395, 450]}' \
  '{"tool": "OLn2"}, {"press": [250, 195]}, {"move": [300, 300]}, {"release": [350, 405]}' >"$work/hub-tie.json"
shift_click() { printf '{"press": [%s], "modifiers": ["shift"]}, {"release": [%s], "modifiers": ["shift"]}' "$1" "$1"; }
printf '[{"press": [150, 450]}, {"release": [150, 450]}, %s, %s, %s]' "$(shift_click '550, 450')" \
  "$(shift_click '250, 150')" '{"press": [150, 450]}, {"move": [165, 470]}, {"release": [180, 490]}' >"$work/hub-move.json"
check hub-tie 0 '^$' -- run play "$work/hub.json" "$work/hub-tie.json" "$work/hub-tied.json"
check hub-tied-svg 0 '^$' -- run convert "$work/hub-tied.json" "$work/hub-tied.svg"
check hub-tied-on-sites 0 '^ok$' -- /usr/bin/python3 "$checker" hub "$work/hub-tied-Shapes.svg" 300 400
check hub-move 0 '^$' -- run play "$work/hub-tied.json" "$work/hub-move.json" "$work/hub-moved.json"
check hub-moved-svg 0 '^$' -- run convert "$work/hub-moved.json" "$work/hub-moved.svg"
check hub-moved-svg-well-formed 0 '' -- /usr/bin/xmllint --noout "$work/hub-moved-Shapes.svg"
check hub-follows-with-every-end-on-it 0 '^ok$' -- /usr/bin/python3 "$checker" hub "$work/hub-moved-Shapes.svg" 330 440

# Damaged documents load with one line each: a line whose record is of an
# unknown kind is kept as stored (written back the same) but not drawn; links
# naming an object the document does not hold leave the lines unlinked.
damage() {  # damage IN OUT KIND|LINK|INVISIBLE
  /usr/bin/python3 - "$@" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
if sys.argv[3] in ("KIND", "INVISIBLE"):
    line = next(o for o in doc["pages"][0]["layers"][0]["objects"] if "plugin" in o)
    data = bytearray(base64.b64decode(line["plugin"]))
    struct.pack_into("<ii", data, 48, 9 if sys.argv[3] == "KIND" else 6, 0)
    line["plugin"] = base64.b64encode(bytes(data)).decode()
else:
    stream = next(s for s in doc["streams"] if s["owner"] == "OLnk")
    data = bytearray(base64.b64decode(stream["data"]))
    struct.pack_into("<i", data, 20, 99999)  # the first link's first object, after the tag and version
    stream["data"] = base64.b64encode(bytes(data)).decode()
json.dump(doc, open(sys.argv[2], "w"))
PY
}
plugin_of() { /usr/bin/python3 -c 'import json,sys; print(next(o["plugin"] for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"] if "plugin" in o))' "$1"; }
damage "$work/drawn.json" "$work/bad-kind.json" KIND
check bad-kind-loads 0 'is kept but neither drawn nor linked' -- run convert "$work/bad-kind.json" "$work/bad-kind-out.json"
check bad-kind-kept 0 '' -- cmp <(plugin_of "$work/bad-kind.json") <(plugin_of "$work/bad-kind-out.json")
check bad-kind-svg 0 '' -- run convert "$work/bad-kind.json" "$work/bad-kind.svg"
check bad-kind-not-drawn 1 '' -- grep -q '<line' "$work/bad-kind-Shapes.svg"
# The links' stream begins with the owner's code and version 2.
check stream-version 0 '^ok$' -- /usr/bin/python3 -c '
import base64, json, struct, sys
stream = next(s for s in json.load(open(sys.argv[1]))["streams"] if s["owner"] == "OLnk")
tag, version = struct.unpack_from("<II", base64.b64decode(stream["data"]))
print("ok" if (tag, version) == (0x4F4C6E6B, 2) else "tag %x version %d" % (tag, version))' "$work/drawn.json"
damage "$work/drawn.json" "$work/bad-link.json" LINK
check bad-link-loads 0 'the lines are left unlinked' -- run convert "$work/bad-link.json" "$work/bad-link-out.json"
check bad-link-move 0 '' -- run play "$work/bad-link.json" "$work/move.json" "$work/bad-link-moved.json"
check bad-link-b-stays 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/bad-link-moved.json" B 400

# An Invisible line (kind 6, which only documents hold) is never drawn but
# still ties its boxes: moving A carries B along rigidly.
damage "$work/drawn.json" "$work/invisible.json" INVISIBLE
check invisible-svg 0 '^$' -- run convert "$work/invisible.json" "$work/invisible.svg"
check invisible-not-drawn 1 '' -- grep -q '<line' "$work/invisible-Shapes.svg"
check invisible-move 0 '^$' -- run play "$work/invisible.json" "$work/move.json" "$work/invisible-moved.json"
check invisible-ties 0 '^ok$' -- /usr/bin/python3 "$checker" doc "$work/invisible-moved.json" B 500

finish
