#!/usr/bin/env bash
# The sequencer on the command line, every module loaded: "Sequences..."
# opens its palette, two Shadow commands recorded go into a new set's
# sequence, the set is saved from the closing prompt (its file dialog
# answered) and read back by a Python check; a second run, whose registry
# lists the file, replays the set and gives the document the recording gave.
# A missing registered set is passed over silently; a damaged set is refused.
# usage: sequencer_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/sequencer.LMT" ] || [ ! -e "$modules/Shadow.LMT" ]; then
  skip sequencer "the sequencer or Shadow module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

check modules-lists-sequencer 0 "^'ActP' +sequencer .*running$" -- run modules
"$python" -c '
import json, sys
sys.path.insert(0, sys.argv[1])
from shapes_doc import document
def shape(kind, top, left, bottom, right):
    r = [float(top), float(left), float(bottom), float(right)]
    return {"kind": kind, "frame": r, "bounds": r, "fill": 0, "pen": 0}
json.dump(document([shape(4, 100, 100, 200, 250), shape(6, 300, 320, 420, 420)]), open(sys.argv[2], "w"))
' "$root/modules/Shadow/tests/data" "$work/shapes.json"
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
frames() {
  "$python" -c '
import json, sys
for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]:
    print(o["kind"], [round(v, 2) for v in o.get("frame", [])])' "$1"
}
check same-frames-as-recorded 0 '' -- diff <(frames "$work/out.json") <(frames "$work/out2.json")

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
