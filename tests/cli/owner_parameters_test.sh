#!/usr/bin/env bash
# A recorded step that holds a fill or a stroke of a module's kind keeps what
# the kind's owner writes of it: Find's objects search for the gradient fill
# "Sunrise", recorded, holds the gradient's fill parameters (its name, its
# target, its two stops) and replayed on a fresh copy selects the same
# objects, read back by the gradient's owner; the same search taken from a
# neon-stroked object holds the neon stroke's parameters (its 12-point
# width) and replays. A recording whose fill item holds the ink's bytes, as
# older recordings do, still replays to the same selection; damaged fill
# items are refused.
# usage: owner_parameters_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

check fixture 0 '' -- "$python" "$here/owner_parameters_fixture.py" "$work/in.json"
script() { printf '[%s]' "$1" >"$work/$2"; }
find='{"menu": ["Palettes", "Find Text..."]}, {"dialog": [1500, 2]}'
script "{\"record\": \"start\"}, $find, {\"dialog\": [1032]}, {\"dialog\": [1033, \"Sunrise\"]}, {\"dialog\": [1052]}" \
  fill.json
check fill-record 0 '' -- run play "$work/in.json" "$work/fill.json" "$work/fill-out.json" \
  --record "$work/fill-steps.json" --selection "$work/fill-selection.json"
selection() { "$python" -c 'import json,sys; print(" ".join(json.load(open(sys.argv[1]))))' "$1"; }
found='^/pages/0/layers/0/objects/0 /pages/0/layers/0/objects/2$'
check fill-selection 0 "$found" -- selection "$work/fill-selection.json"

# The items of the step's fill (key 29411) or stroke (29414): the owner's
# nested descriptor, as "key type value" lines.
nested() {
  "$python" - "$@" <<'PY'
import base64, json, struct, sys
steps, key, want = json.load(open(sys.argv[1])), int(sys.argv[2]), sys.argv[3]
item = [i for s in steps for i in s.get("descriptor", []) if i["key"] == key][0]
assert item["type"] == want, item["type"]
raw = base64.b64decode(item["value"])
kind = raw[:4][::-1].decode()
at = 4
print("owner", kind)
if want == "inkp":
    n = struct.unpack_from("<I", raw, at)[0]
    print("name", raw[at + 4:at + 4 + n].decode())
    at += 4 + n + 4
size = struct.unpack_from("<I", raw, at)[0]
body = raw[at + 4:at + 4 + size]
assert at + 4 + size == len(raw) and body[:4] == b"sdML", body[:8]
count, at = struct.unpack_from("<I", body, 8)[0], 12
for _ in range(count):
    k, t, n = struct.unpack_from("<III", body, at)
    v = body[at + 12:at + 12 + n]
    value = struct.unpack("<i", v)[0] if n == 4 else v[4:].decode(errors="replace") if t == 0x54455854 else n
    print(k, struct.pack(">I", t).decode(), value)
    at += 12 + n
PY
}
check fill-parameters 0 '^owner ObFl
^name Sunrise
^25116 long 8000010
^25219 enum 25054
^25220 TEXT Sunrise
^27926 enum 27919
^27929 long 2
^27939 TEXT Red
^27939 TEXT Blue' -- nested "$work/fill-steps.json" 29411 inkp

script "{\"replay\": \"$work/fill-steps.json\"}" fill-replay.json
check fill-replay 0 '' -- run play "$work/in.json" "$work/fill-replay.json" "$work/fill-replayed.json" \
  --selection "$work/fill-replayed-selection.json"
check fill-replayed-selection 0 "$found" -- selection "$work/fill-replayed-selection.json"

# The older form of the same step: the fill item holds the ink's own bytes.
check old-form 0 '' -- "$python" - "$work/fill-steps.json" "$work/in.json" "$work/old-steps.json" <<'PY'
import base64, json, struct, sys
steps, doc = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
data = base64.b64decode(doc["inks"][1]["data"])
raw = b"lFbO" + struct.pack("<I", len(data)) + data + struct.pack("<I", 7) + b"Sunrise" + struct.pack("<i", 0)
for s in steps:
    for i in s.get("descriptor", []):
        if i["key"] == 29411:
            i["type"], i["value"], i["size"] = "ink ", base64.b64encode(raw).decode(), len(raw)
json.dump(steps, open(sys.argv[3], "w"))
PY
script "{\"replay\": \"$work/old-steps.json\"}" old-replay.json
check old-replay 0 '' -- run play "$work/in.json" "$work/old-replay.json" "$work/old-replayed.json" \
  --selection "$work/old-replayed-selection.json"
check old-replayed-selection 0 "$found" -- selection "$work/old-replayed-selection.json"

# Damaged fill items: one whose kind no module owns and one whose version
# item has another key are refused by the replay, one whose descriptor
# counts more items than it holds by the recording's reader; nothing is
# written.
tamper() {
  "$python" - "$work/fill-steps.json" "$1" "$work/$1-steps.json" <<'PY'
import base64, json, struct, sys
steps, how = json.load(open(sys.argv[1])), sys.argv[2]
for s in steps:
    for i in s.get("descriptor", []):
        if i["key"] != 29411:
            continue
        raw = bytearray(base64.b64decode(i["value"]))
        nested = 4 + 4 + struct.unpack_from("<I", raw, 4)[0] + 4 + 4  # the nested descriptor's first byte
        if how == "unowned":
            raw[:4] = b"ZZZZ"
        elif how == "overcounted":
            struct.pack_into("<I", raw, nested + 8, 99)
        else:
            struct.pack_into("<I", raw, nested + 12, 1)
        i["value"], i["size"] = base64.b64encode(bytes(raw)).decode(), len(raw)
json.dump(steps, open(sys.argv[3], "w"))
PY
}
while read -r how message; do
  check "$how-file" 0 '' -- tamper "$how"
  script "{\"replay\": \"$work/$how-steps.json\"}" "$how-replay.json"
  check "$how-refused" 1 "$message" -- run play "$work/in.json" "$work/$how-replay.json" "$work/$how-out.json"
  check "$how-nothing-written" 1 '' -- test -e "$work/$how-out.json"
done <<'CASES'
unowned action 26334\) was refused
overcounted /descriptor/[0-9]+/value: not a whole value of type 'inkp'
rekeyed action 26334\) was refused
CASES

# The search taken from the neon-stroked rectangle: its stroke item is the
# neon module's parameters.
script "{\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"record\": \"start\"}, $find, {\"dialog\": [1059]}, {\"dialog\": [1052]}" \
  stroke.json
check stroke-record 0 '' -- run play "$work/in.json" "$work/stroke.json" "$work/stroke-out.json" \
  --record "$work/stroke-steps.json" --selection "$work/stroke-selection.json"
check stroke-selection 0 '^/pages/0/layers/0/objects/0$' -- selection "$work/stroke-selection.json"
check stroke-parameters 0 '^owner ltub
^25116 long 8000010
^27815 long 2015
^27818 long 12
^27819 long 12
^27825 long 2
^27828 long 0
^27828 long 100' -- nested "$work/stroke-steps.json" 29414 strp
script "{\"replay\": \"$work/stroke-steps.json\"}" stroke-replay.json
check stroke-replay 0 '' -- run play "$work/in.json" "$work/stroke-replay.json" "$work/stroke-replayed.json" \
  --selection "$work/stroke-replayed-selection.json"
# The replayed search is for the recorded stroke itself: it selects the one
# object that the written document shows drawn with the neon stroke.
stroked() {
  "$python" - "$1" "$2" <<'PY'
import json, sys
doc, selected = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
objects = doc["pages"][0]["layers"][0]["objects"]
for path in selected:
    print(path, doc["strokes"][objects[int(path.rsplit("/", 1)[1])]["stroke"]]["type"])
PY
}
check stroke-replayed-selection 0 '^/pages/0/layers/0/objects/0 ltub$' -- \
  stroked "$work/stroke-replayed.json" "$work/stroke-replayed-selection.json"
finish
