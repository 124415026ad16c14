#!/usr/bin/env bash
# File > Export to an SWF movie while the host records: the options dialog
# answered (a movie for editors, lossless pictures), the recording saved;
# replaying it writes the same movie again without the dialog. A recorded
# step whose descriptor lacks, repeats or adds a key is refused and writes
# nothing.
# usage: flash_record_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if [ ! -e "$modules/Flash.LMT" ]; then
  skip flash-record "the Flash module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

export_steps='{"menu": ["File", "Export..."]}, {"file": "'"$work"'/out.swf"},
 {"dialog": [2049, 2]}, {"dialog": [2051, 2]}, {"dialog": [24577]}'
printf '[{"record": "start"}, %s, {"record": "stop"}]' "$export_steps" >"$work/record.json"
check record 0 '^$' -- run --snapshot "$work/shots-record" play "$sample" "$work/record.json" "$work/recorded.json" \
  --record "$work/steps.json"
check one-dialog 0 '^1$' -- bash -c 'ls "$1" | grep -c "Flash.*\.png$" || true' _ "$work/shots-record"
# One step of the export with its options under the host's keys and codes:
# quality "Medium", lossless, accurate strokes off, editors, one file with frames.
check step 0 '^mfil 26054 1 26908 36554 36662 False 36658 36659$' -- "$python" -c 'import json, sys
steps = json.load(open(sys.argv[1]))
items = {i["key"]: i["value"] for i in steps[0]["descriptor"]}
print(steps[0]["owner"], steps[0]["action"], len(steps), *(items[k] for k in (36501, 36533, 36531, 36663, 36655, 36656)))' \
  "$work/steps.json"
if "$python" -c 'import yaswfp' 2>/dev/null; then
  check recorded-movie 0 '^rate 1\.0 frames 3 runs 1 1 1;' -- "$python" "$(dirname "$0")/swf_frames.py" "$work/out.swf"
fi
mv "$work/out.swf" "$work/first.swf"

# The recording replayed in a new run writes the movie again, the dialog not shown.
printf '[{"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check replay 0 '^$' -- run --snapshot "$work/shots" play "$sample" "$work/replay.json" "$work/replayed.json"
check no-dialog 0 '^0$' -- bash -c 'ls "$1" 2>/dev/null | grep -c "Flash.*\.png$" || true' _ "$work/shots"
check same-movie 0 '' -- cmp "$work/first.swf" "$work/out.swf"

# Damaged steps: a key left out, a key twice, a key no Flash export has.
for damage in missing repeated unknown; do
  rm -f "$work/out.swf"
  "$python" - "$work/steps.json" "$work/$damage.json" "$damage" <<'PY'
import json, sys
steps = json.load(open(sys.argv[1]))
items = steps[0]["descriptor"]
quality = next(i for i in items if i["key"] == 36533)
if sys.argv[3] == "missing":
    items.remove(quality)
elif sys.argv[3] == "repeated":
    items.append(dict(quality))
else:
    items.append(dict(quality, key=36999))
json.dump(steps, open(sys.argv[2], "w"))
PY
  printf '[{"replay": "%s"}]' "$work/$damage.json" >"$work/replay-$damage.json"
  check "replay-$damage" 1 'owner .mfil., action 26054\) was refused: answered -1$' -- run play "$sample" "$work/replay-$damage.json" "$work/replayed-$damage.json"
  check "replay-$damage-wrote-nothing" 1 '' -- test -e "$work/out.swf"
done
finish
