#!/usr/bin/env bash
# A stroke effect chosen from the document's strokes while recording: the
# neon stroke given to a selected curve is one step of the Neon module
# (read from the recording file with Python), and that step replayed with
# the other curve selected gives it the same neon record; the curve chosen
# first keeps its plain pen.
# usage: stroke_recording_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

check fixture 0 '^$' -- "$python" "$here/neon_fixture.py" "$work"
# The two curves, and a line drawn with the document's second stroke: a
# neon 9 points wide, red outside.
check neon-document 0 '' -- "$python" -c '
import json, struct, sys
sys.path.insert(0, sys.argv[1])
import neon_fixture as nf
doc = json.load(open(sys.argv[2] + "/shapes.json"))
doc["strokes"].append(nf.owned(nf.neon_record(layers=((65535, 0, 0, 0), (65535, 65535, 65535, 100)), width=9.0)))
doc["pages"][0]["layers"][0]["objects"].append(nf.path([(40, 280), (40, 280), (220, 280), (220, 280)], 1))
json.dump(doc, open(sys.argv[2] + "/doc.json", "w"))' "$here" "$work"
curve() { printf '{"select": ["/pages/0/layers/0/objects/%s"]}' "$1"; }
echo "[$(curve 0), {\"record\": \"start\"}, {\"stroke\": 2}, {\"record\": \"stop\"}]" >"$work/record.json"
check record 0 '^$' -- run play "$work/doc.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check one-neon-step 0 '^ltub 26314 9$' -- "$python" -c '
import json, sys
for s in json.load(open(sys.argv[1])):
    items = {i["key"]: i["value"] for i in s.get("descriptor", [])}
    print(s["owner"], s["action"], items.get(27804))' "$work/steps.json"
echo "[$(curve 1), {\"replay\": \"$work/steps.json\"}]" >"$work/replay.json"
check replay 0 '^$' -- run play "$work/doc.json" "$work/replay.json" "$work/replayed.json"
# Each curve's stroke: plain, or the neon's width and its layers' colours.
strokes() {
  "$python" -c '
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
out = []
for o in doc["pages"][0]["layers"][0]["objects"]:
    s = doc["strokes"][o["stroke"]]
    if s["type"] != "ltub":
        out.append("plain")
        continue
    d = base64.b64decode(s["data"])
    count = struct.unpack_from("<i", d, 72)[0]
    rgb = ["%04x%04x%04x" % struct.unpack_from("<3H", d, 76 + 60 * i + 12) for i in range(count)]
    out.append(" ".join(["ltub", str(struct.unpack_from("<i", d, 12)[0] / 65536)] + rgb))
print(" | ".join(out))' "$1"
}
neon='ltub 9.0 ffff00000000 ffffffffffff'
check recorded-first-curve 0 "^$neon \\| plain \\| $neon\$" -- strokes "$work/recorded.json"
check replayed-second-curve 0 "^plain \\| $neon \\| $neon\$" -- strokes "$work/replayed.json"
finish
