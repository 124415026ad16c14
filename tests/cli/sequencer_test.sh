#!/usr/bin/env bash
# The sequencer on the command line, every module loaded: "Sequences..."
# opens its palette, two Shadow commands recorded go into a new set's
# sequence, the set is saved from the closing prompt (its file dialog
# answered) and read back by a Python check; a second run, whose registry
# lists the file, replays the set and gives the document the recording gave.
# A Stop step put between the two steps ends the replay when answered Stop
# and lets it go on when answered Continue. A missing registered set is
# passed over silently; a damaged set is refused.
# usage: sequencer_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/sequencer.LMT" ] || [ ! -e "$modules/Shadow.LMT" ]; then
  skip sequencer "the sequencer or Shadow module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

check modules-lists-sequencer 0 "^'ActP' +sequencer .*running$" -- run modules
"$python" "$here/sequencer_shapes.py" make "$root/modules/Shadow/tests/data" "$work/shapes.json"
objects() {
  "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(len(objects), " ".join(str(o["kind"]) for o in objects))' "$1"
}
select_both='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}'
shadow='{"menu": [1185, "Shadow..."]}, {"dialog": [6512]}, {"dialog": [6542, 6]}, {"dialog": [6529, 10]},
  {"dialog": [6532, 45]}, {"dialog": [3]}, {"dialog": [6476, 255]}, {"dialog": [1]}'

# Recorded into the sequencer's set, saved when the host closes.
echo "[$select_both, {\"menu\": [\"Commands\", \"Sequences...\"]}, {\"record\": \"start\"}, $shadow, $shadow,
  {\"record\": \"stop\"}, {\"quit\": true}, {\"alert\": 1}, {\"file\": \"$work/set.LMA\"}]" >"$work/seq.json"
check record-and-save 0 '' -- run play "$work/shapes.json" "$work/seq.json" "$work/out.json" --record "$work/steps.json"
check set-file-read-by-python 0 "^set Set 1
sequence Sequence 1 2
step Shad 26408 on [134] 25116:long:4 35001:.*
step Shad 26408 on [134] 25116:long:4 35001:.*$" -- "$python" "$here/sequencer_set_read.py" "$work/set.LMA"
# The run's own recording is kept as before, with the same two steps.
check run-recording-kept 0 '^2$' -- "$python" -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' "$work/steps.json"
check set-steps-are-the-recorded-ones 0 '' -- "$python" -c '
import json, sys
recorded = json.load(open(sys.argv[1]))
saved = [s for q in json.load(open(sys.argv[2]))["sequences"] for s in q["steps"]]
keys = lambda s: [i["key"] for i in s.get("descriptor", [])]
sys.exit(0 if [keys(s) for s in recorded] == [keys(s) for s in saved] else 1)' "$work/steps.json" "$work/set.LMA"

# The next run loads the registered file at start and replays it.
echo "[$select_both, {\"replay\": \"$work/set.LMA\"}]" >"$work/load.json"
check load-and-play 0 '^$' -- run play "$work/shapes.json" "$work/load.json" "$work/out2.json"
check same-objects-as-recorded 0 "^$(objects "$work/out.json")\$" -- objects "$work/out2.json"
# Each object where recording left it (the shadows' frames included, to a
# hundredth of a point: the dialog's run and the descriptor's round alike
# only so far).
frames() { "$python" "$here/sequencer_shapes.py" frames "$1"; }
check same-frames-as-recorded 0 '' -- diff <(frames "$work/out.json") <(frames "$work/out2.json")

# A Stop step between the two recorded steps (written here with Python's
# json): answered Stop, the replay ends after the first step, as a set of
# the first step alone leaves the document; answered Continue, it plays on.
"$python" -c '
import json, struct, sys
data = json.load(open(sys.argv[1]))
steps = data["sequences"][0]["steps"]
message = b"Check the shadow"
item = lambda key, type, value: {"key": key, "type": type, "value": value.hex()}
stop = {"owner": "ActP", "action": 26319, "enabled": True, "dialog": 1, "descriptor": [
    item(25116, "long", struct.pack("<i", 0x03012000)),
    item(28301, "TEXT", struct.pack("<I", len(message)) + message),
    item(28302, "bool", b"\x01")]}
first = dict(data, sequences=[dict(data["sequences"][0], steps=steps[:1])])
json.dump(first, open(sys.argv[2], "w"))
data["sequences"][0]["steps"] = [steps[0], stop, steps[1]]
json.dump(data, open(sys.argv[3], "w"))' "$work/set.LMA" "$work/first.LMA" "$work/stop.LMA"
echo "[$select_both, {\"replay\": \"$work/first.LMA\"}]" >"$work/first.json"
check first-step-alone 0 '^$' -- run play "$work/shapes.json" "$work/first.json" "$work/out-first.json"
echo "[$select_both, {\"replay\": \"$work/stop.LMA\"}, {\"alert\": 1}]" >"$work/stop.json"
check stop-step-stops 0 ': Check the shadow$' -- run play "$work/shapes.json" "$work/stop.json" "$work/out-stop.json"
check stopped-after-the-first-step 0 '' -- diff <(frames "$work/out-first.json") <(frames "$work/out-stop.json")
echo "[$select_both, {\"replay\": \"$work/stop.LMA\"}, {\"alert\": 2}]" >"$work/continue.json"
check stop-step-continues 0 ': Check the shadow$' -- run play "$work/shapes.json" "$work/continue.json" "$work/out-continue.json"
check continued-to-the-end 0 '' -- diff <(frames "$work/out.json") <(frames "$work/out-continue.json")
check stop-differs-from-continue 1 '' -- diff -q <(frames "$work/out-stop.json") <(frames "$work/out-continue.json")

# The registered file gone: the start passes over it without a word.
rm "$work/set.LMA"
echo "[$select_both]" >"$work/nothing.json"
check missing-set-silent 0 '^$' -- run play "$work/shapes.json" "$work/nothing.json" "$work/out3.json"

# A damaged set file is refused and plays nothing.
echo '{"format": "Lumaro Sequence Set", "version": 1, "name": "x", "sequences": [{"name": "s", "info": "",
  "steps": [{"owner": "NONE", "action": 1, "enabled": true, "dialog": 4}]}]}' >"$work/bad.LMA"
echo "[{\"replay\": \"$work/bad.LMA\"}]" >"$work/bad.json"
check damaged-set-refused 1 "owner is not a running module" -- run play "$work/shapes.json" "$work/bad.json" "$work/out4.json"
finish
