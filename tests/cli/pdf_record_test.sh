#!/usr/bin/env bash
# File > Export to a PDF file while the host records: the options dialog
# answered (a halftone of 133 lines at 15 degrees in cosine dots), the
# recording saved, the file put aside; replaying the recording in a new run
# writes the same file again, showing no dialog.
# usage: pdf_record_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! command -v qpdf >/dev/null; then
  skip pdf-record "qpdf is not installed"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

# The options dialog's halftone check box, shape, lines and angle, and OK.
export_steps='{"menu": ["File", "Export..."]}, {"file": "'"$work"'/out.pdf"},
 {"dialog": [16392]}, {"dialog": [2050, 2]}, {"dialog": [2051, "133"]}, {"dialog": [2052, "15"]}, {"dialog": [24577]}'
printf '[{"record": "start"}, %s, {"record": "stop"}]' "$export_steps" >"$work/record.json"
check record 0 '^$' -- run play "$sample" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/out.pdf"
# One step of the export, its halftone under the host's keys and codes.
check step 0 '^mfil 26054 1 36534 36545 36535 133 36536 15$' -- "$python" -c 'import json, sys
steps = json.load(open(sys.argv[1]))
items = {i["key"]: i["value"] for i in steps[0]["descriptor"]}
print(steps[0]["owner"], steps[0]["action"], len(steps), *(f"{k} {items[k]}" for k in (36534, 36535, 36536)))' \
  "$work/steps.json"
mv "$work/out.pdf" "$work/first.pdf"

# The same run with the recorded steps replayed after it: the replay writes
# the file again (replacing the one the export wrote) and shows no dialog,
# so the run shows the options dialog once.
printf '[{"record": "start"}, %s, {"record": "stop"}, {"replay": true}, {"alert": 1}]' "$export_steps" \
  >"$work/replay.json"
check replay 0 "already exists! Should it be replaced\\?$" -- run --snapshot "$work/shots" play "$sample" "$work/replay.json" "$work/replayed.json"
check one-dialog 0 '^1$' -- bash -c 'ls "$1" | grep -c "docpress.*\.png$" || true' _ "$work/shots"
# The same file but for the moment each was made (the information's
# CreationDate, D: and 14 digits).
undated() { "$python" -c 'import re, sys; sys.stdout.buffer.write(re.sub(rb"/CreationDate \(D:\d{14}\)", b"", open(sys.argv[1], "rb").read()))' "$1"; }
check same-file 0 '' -- cmp <(undated "$work/first.pdf") <(undated "$work/out.pdf")
check halftone 0 '/Frequency 133' -- bash -c 'qpdf --qdf --object-streams=disable "$1" - | grep -a -B3 "/HalftoneType"' _ \
  "$work/out.pdf"

# A name whose extension no export writes is refused, naming the file.
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}]' "$work/out.nosuch" >"$work/unknown.json"
check unknown-format 1 'no export writes ".*out\.nosuch": its extension names no format' -- \
  run play "$sample" "$work/unknown.json" "$work/unknown-out.json"
finish
