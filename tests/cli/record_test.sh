#!/usr/bin/env bash
# The action recording through play: a menu command of one module (the
# raster module's acquire) and an undoable step of another (the slicer's
# drag) recorded, saved with --record, undone and replayed, from the run's
# own recording and from the file, each giving the recorded run's document;
# damaged recordings refused with the JSON path of their fault; a step the
# module refuses stops the replay; a long recording replays in linear time.
# usage: record_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

for module in rasterport webcutter Extrude; do
  if [ ! -e "$modules/$module.LMT" ]; then
    skip record "the $module module is not built"
    exit 0
  fi
done
use_modules rasterport webcutter Extrude
python=/usr/bin/python3
cp "$root/modules/rasterport/tests/data/import/grey.png" "$work/picture.png"

# The recorded run: the acquire (its file dialog answered) and a slice drawn.
recorded_steps='{"menu": ["Acquire", "PNG..."]}, {"file": "'"$work"'/picture.png"},
  {"tool": "IMSC"}, {"press": [200, 200]}, {"move": [250, 260]}, {"release": [300, 320]}'
script() { printf '[%s]' "$1" >"$work/$2"; }
script '{"record": "start"}, '"$recorded_steps"', {"record": "stop"}' record.json
check record 0 '^$' -- run play "$sample" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"

# The file: the two steps, each with its module's code, owner, id and descriptor.
steps_summary() {
  "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], step["dialog"], [item["type"] for item in step.get("descriptor", [])])' "$1"
}
check recorded-steps 0 "^gear 26099 hidden \['long', 'long', 'bool', 'TEXT'\]
IMSL 36901 none \['frct'\]$" -- steps_summary "$work/steps.json"

# Documents compared as JSON, the members in any order.
same_document() {
  "$python" -c '
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
sys.exit(0 if a == b else "the documents differ")' "$1" "$2"
}
objects() {
  "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
print(sum(len(l.get("objects", [])) for p in doc["pages"] for l in p["layers"]))' "$1"
}
objects "$sample" >"$work/before.txt"
objects "$work/recorded.json" >"$work/after.txt"
check the-steps-changed-the-document 1 '' -- cmp -s "$work/before.txt" "$work/after.txt"

# Undone and replayed in one run: from the run's recording and from the file.
# The slicer's drag leaves three steps in the history, the acquire one.
while read -r name replay; do
  script '{"record": "start"}, '"$recorded_steps"', {"record": "stop"}, {"undo": 4}, {"replay": '"$replay"'}' "$name.json"
  check "$name" 0 '^$' -- run play "$sample" "$work/$name.json" "$work/$name-out.json"
  check "$name-same-document" 0 '' -- same_document "$work/recorded.json" "$work/$name-out.json"
done <<EOF
replay-recorded true
replay-file "$work/steps.json"
EOF
# The undo took every step back: without the replay the document is the input.
script '{"record": "start"}, '"$recorded_steps"', {"record": "stop"}, {"undo": 4}' undone.json
check undone 0 '^$' -- run play "$sample" "$work/undone.json" "$work/undone-out.json"
check undone-same-objects 0 '' -- cmp "$work/before.txt" <(objects "$work/undone-out.json")
# A fresh run replays the file to the same document, and records nothing.
script '{"replay": "'"$work"'/steps.json"}' fresh.json
check replay-fresh 0 '^$' -- run play "$sample" "$work/fresh.json" "$work/fresh-out.json" --record "$work/none.json"
check replay-fresh-same-document 0 '' -- same_document "$work/recorded.json" "$work/fresh-out.json"
check replay-records-nothing 0 '^\[\]$' -- "$python" -c 'import json, sys; print(json.load(open(sys.argv[1])))' \
  "$work/none.json"

# Damaged recordings: refused with the JSON path of the fault, exit 1, no output.
damage() {
  "$python" - "$work/steps.json" "$work/bad.json" "$1" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
kind = sys.argv[3]
if kind == "not-json":
    open(sys.argv[2], "w").write(json.dumps(steps)[:-3])
    sys.exit()
if kind == "unknown-owner":
    steps[1]["tool"] = "Nope"
elif kind == "wrong-type":
    steps[0]["descriptor"][0]["value"] = "101"
elif kind == "size":
    steps[1]["descriptor"][0] = {"key": 1, "type": "data", "value": "AAECAw==", "size": 5}
elif kind == "short-value":
    steps[1]["descriptor"][0]["value"] = steps[1]["descriptor"][0]["value"][:3]
elif kind == "dialog":
    steps[0]["dialog"] = "sometimes"
json.dump(steps, open(sys.argv[2], "w"))
PY
}
script '{"replay": "'"$work"'/bad.json"}' replay-bad.json
while read -r kind message; do
  damage "$kind"
  rm -f "$work/bad-out.json"
  check "refused-$kind" 1 "bad\.json: $message" -- run play "$sample" "$work/replay-bad.json" "$work/bad-out.json"
  check "refused-$kind-writes-nothing" 1 '' -- test -e "$work/bad-out.json"
done <<'EOF'
not-json not JSON: .*
unknown-owner /1/tool: no module running has the tool code 'Nope'
wrong-type /0/descriptor/0/value: a whole number from -2147483648 to 2147483647
size /1/descriptor/0/size: 5 bytes, but the data holds 4
short-value /1/descriptor/0/value: a value of type 'frct' is a list of 4 whole numbers
dialog /0/dialog: the dialog is "shown", "hidden" or "none"
EOF

# A step the module refuses (a slice of no size) stops the replay with its place.
"$python" - "$work/steps.json" "$work/refused.json" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
steps[1]["descriptor"][0]["value"] = [0, 0, 0, 0]
json.dump(steps, open(sys.argv[2], "w"))
PY
script '{"replay": "'"$work"'/refused.json"}' replay-refused.json
rm -f "$work/refused-out.json"
check module-refuses 1 "action 0 \(replay\): step 1 of .*refused.json \(owner 'IMSL', action 36901\) was refused" -- \
  run play "$sample" "$work/replay-refused.json" "$work/refused-out.json"
check module-refuses-writes-nothing 1 '' -- test -e "$work/refused-out.json"

# Script mistakes.
script '{"record": "pause"}' bad-record.json
check record-start-or-stop 1 'action 0 \(record\): "record" is "start" or "stop"' -- \
  run play "$sample" "$work/bad-record.json" "$work/x.json"
script '{"undo": 1}' undo-nothing.json
check undo-nothing 1 'action 0 \(undo\): only 0 steps could be undone' -- \
  run play "$sample" "$work/undo-nothing.json" "$work/x.json"
script '{"tool": "IMSC"}, {"file": "'"$work"'/picture.png"}' file-unasked.json
check file-answer-untaken 1 'action 0 \(tool\): no file dialog took the answers' -- \
  run play "$sample" "$work/file-unasked.json" "$work/x.json"
check record-needs-file 2 '--record needs a FILE' -- run play "$sample" "$work/record.json" "$work/x.json" --record
check help-shows-the-forms 0 '\{"record": "start"\}.*' -- run play --help
check help-shows-replay 0 '\{"replay": "FILE"\}' -- run play --help
check help-shows-record-option 0 '--record FILE' -- run play --help

# Linear time: the processor time of replaying 100,000 steps against that of
# 50,000, past the time of a run that replays none (linear: about 2; a
# replay whose cost grows with the steps before it: about 4). Each step is
# one the module answers at once (no step of its own: its ids start at
# 30000), so that the host's own reading and playing is what is measured.
extrude=$(run modules | sed -n "s/^'\([^']*\)' *Extrude .*/\1/p")
"$python" - "$lumaro" "$modules" "$sample" "$work" "$extrude" <<'PY'
import json, os, resource, subprocess, sys
lumaro, modules, sample, work, code = sys.argv[1:6]
def cpu_seconds(count):
    steps = [{"tool": code, "owner": code, "action": 30000 + i, "dialog": "none", "data": "AAEC", "size": 3}
             for i in range(count)]
    recording = os.path.join(work, "long-%d.json" % count)
    json.dump(steps, open(recording, "w"))
    script = os.path.join(work, "long-%d-script.json" % count)
    json.dump([{"replay": recording}], open(script, "w"))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    run = subprocess.run([lumaro, "--modules", modules, "play", sample, script, os.path.join(work, "long.json")],
                         capture_output=True, text=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if run.returncode != 0:
        sys.exit("FAIL linear-replay: %d steps: %s" % (count, run.stderr.strip()))
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
# The least of two runs each: a busy machine stretches a run, never shortens it.
def best(count):
    return min(cpu_seconds(count), cpu_seconds(count))
base = best(0)
half, whole = best(50000) - base, best(100000) - base
ratio = whole / max(half, 1e-3)
print("%s linear-replay (100,000 steps %.2f s, 50,000 %.2f s, ratio %.2f)" % ("ok  " if ratio < 3 else "FAIL", whole, half, ratio))
sys.exit(0 if ratio < 3 else 1)
PY
if [ $? = 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
finish
