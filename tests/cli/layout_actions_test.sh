#!/usr/bin/env bash
# The Document Layout palette's recorded steps through `lumaro play`, every
# module loaded: with the recording on, the printable and lock pictures of
# the current page "Intro" and the Layout menu's Next become steps with
# their descriptors, and so does the colour override of its current layer
# "Text A"; the steps replayed onto the sample give the same document (read
# by Python) and the same picture of "Intro" (ImageMagick), and a step whose
# descriptor names another key is refused and writes nothing.
# usage: layout_actions_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
# Rows with Intro (the current page) opened: 1 Master, 2 Intro, 3 Guides,
# 4 Notes A, 5 Text A (the current layer), then Intro's master row, Body, End.
lock=202 printable=218 color=234
cat >"$work/record.json" <<JSON
[{"menu": ["Palettes", "Document Layout..."]},
 {"dialog": [100, {"row": 2, "x": 5}]},
 {"record": "start"},
 {"dialog": [100, {"row": 5, "x": $color}]},
 {"dialog": [100, {"row": 2, "x": $printable}]},
 {"dialog": [100, {"row": 2, "x": $lock}]},
 {"menu": ["Layout", "Next"]},
 {"record": "stop"}]
JSON
check play-record 0 '^$' -- run play "$sample" "$work/record.json" "$work/out.json" --record "$work/steps.json"
steps='
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [(i["key"], i["type"], i.get("value")) for i in step.get("descriptor", [])])'
check recorded-steps 0 "^LayD 26354 \[\(25116, 'long', 8000010\), \(29806, 'bool', True\)\]
LayD 26353 \[\(25116, 'long', 8000010\), \(29805, 'bool', False\)\]
LayD 26351 \[\(25116, 'long', 8000010\), \(29803, 'bool', True\)\]
LayD 26374 \[\]$" -- "$python" -c "$steps" "$work/steps.json"

state='
import json, sys
f = json.load(open(sys.argv[1]))
print(f["document"]["currentPage"], [[(l["visible"], l.get("locked"), l["printable"]) for l in p["layers"]] for p in f["pages"]])'
check intro-locked-not-printable 0 "^2 \[\[.*\], \[\(True, None, False\), \(True, None, False\), \(True, True, False\), \(True, True, False\), \(True, True, False\)\]" \
  -- "$python" -c "$state" "$work/out.json"

echo '[{"replay": "'"$work/steps.json"'"}]' >"$work/replay.json"
check play-replay 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replayed.json"
# Password hashes are salted anew at every write. A replayed colour
# override is full-strength black where the click took the layer's own
# colour, of strength 0 on a layer never coloured; all else must match.
same='
import json, sys
def pages(path):
    f = json.load(open(path))
    for page in f["pages"]:
        for layer in page["layers"]:
            layer.pop("passwordHash", None)
            layer.get("color", {}).pop("tint", None)
    return f["pages"], f["document"]["currentPage"]
print("same" if pages(sys.argv[1]) == pages(sys.argv[2]) else "differ")'
check replayed-same-document 0 '^same$' -- "$python" -c "$same" "$work/out.json" "$work/replayed.json"
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png" --page 2
check render-replayed 0 '^$' -- run render "$work/replayed.json" "$work/replayed.png" --page 2
check replayed-renders-the-same 0 '^0' -- /usr/bin/compare -metric AE "$work/out.png" "$work/replayed.png" null:

# A page lock step whose flag sits under the layer lock's key is refused,
# named, and no document is written.
"$python" -c '
import json, sys
steps = json.load(open(sys.argv[1]))
steps[2]["descriptor"][1]["key"] = 29802
json.dump(steps[2:3], open(sys.argv[2], "w"))' "$work/steps.json" "$work/bad-steps.json"
echo '[{"replay": "'"$work/bad-steps.json"'"}]' >"$work/bad.json"
check play-bad-step 1 "step 0 of .*bad-steps.json \\(owner 'LayD', action 26351\\) was refused: answered -1" \
  -- run play "$sample" "$work/bad.json" "$work/bad-out.json"
check bad-step-writes-nothing 1 '' -- test -e "$work/bad-out.json"

# Steps files with flipped bytes are refused or played, never a crash.
flipped() {
  "$python" -c '
import sys
data = bytearray(open(sys.argv[1], "rb").read())
for n, at in enumerate(range(7, len(data), max(1, len(data) // 12))):
    copy = bytearray(data)
    copy[at] ^= 0x5A
    open("%s/flipped-%d.json" % (sys.argv[2], n), "wb").write(copy)' "$work/steps.json" "$work"
  local file rc status=1
  for file in "$work"/flipped-*.json; do
    [ -e "$file" ] || break
    status=0
    echo '[{"replay": "'"$file"'"}]' >"$work/flipped-play.json"
    run play "$sample" "$work/flipped-play.json" "$work/flipped-out.json" >/dev/null 2>&1
    rc=$?
    [ "$rc" -lt 2 ] || { echo "$file: status $rc"; return 1; }
  done
  return $status
}
check flipped-steps-never-crash 0 '^$' -- flipped
finish
