#!/usr/bin/env bash
# A document's macros through a Lumaro 3.5 file: the writer stores the set as
# the group the document record names and each macro object as a record of
# its macro's position; the reader stores the group's members as macros again,
# created an hour and a second apart, and points the macro objects at them. A
# member that cannot be read asks whether the load goes on; the objects of the
# macros not loaded go.
# usage: legacydoc_macros_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_all_modules

# The sample's group made the macro "Pair of boxes" and placed by a click;
# an older copy of it comes first in the set, so the placed one is the second.
check define 0 'Enter macro name\.$' -- \
  run --settings "$work/settings" play "$sample" "$root/tests/cli/data/define-macro.json" "$work/defined.json"
check older-copy 0 '^$' -- "$python" -c '
import json, sys
doc = json.load(open(sys.argv[1]))
older = dict(doc["macros"][0], name="Older", entry=[2020, 1, 3, 1, 0, 0, 0, 0])
doc["macros"].insert(0, older)
json.dump(doc, open(sys.argv[2], "w"))' "$work/defined.json" "$work/doc.json"
echo '[{"menu": ["Palettes", "Macros..."]}, {"dialog": [101, {"cell": 2}]}, {"press": [300, 200]}, {"release": [300, 200]}]' \
  >"$work/place.json"
check place 0 '^$' -- run --settings "$work/settings" play "$work/doc.json" "$work/place.json" "$work/placed.json"

check export 0 'leaves out .*the names of 2 macros' -- run convert "$work/placed.json" "$work/macros.LMS"
check import 0 '' -- run convert "$work/macros.LMS" "$work/back.json"

# The macros and the macro object of a document: "count seconds-apart
# position-of-the-object's-macro frame" (the frame in whole points).
macros_of() {
  "$python" - "$1" <<'PY'
import base64, calendar, json, struct, sys
doc = json.load(open(sys.argv[1]))
macros = doc.get("macros", [])
def seconds(e):
    return calendar.timegm((e[0], e[1], e[3], e[4], e[5], e[6]))
apart = seconds(macros[1]["entry"]) - seconds(macros[0]["entry"]) if len(macros) == 2 else "-"
objects = [o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("owner") == "MACO"]
shown = "-"
frame = "-"
if objects:
    stream = base64.b64decode(objects[0]["plugin"])
    entry = list(struct.unpack_from("<8H", stream, 8 + 52))
    shown = [m["entry"] for m in macros].index(entry) + 1 if entry in [m["entry"] for m in macros] else 0
    frame = ",".join(str(round(v)) for v in objects[0]["frame"])
print(len(macros), apart, len(objects), shown, frame)
PY
}
read -r count _ objects shown frame < <(macros_of "$work/placed.json")
check placed-second 0 '^2 1 2$' -- echo "$count $objects $shown"
check back-macros 0 "^2 3601 1 2 ${frame//,/,}\$" -- macros_of "$work/back.json"
check back-drawn 0 '^$' -- run render "$work/back.json" "$work/back.png"

# The second macro's record made unreadable (its bounds turned inside out):
# the user is asked, the first macro stays, the object of the second goes.
check spoil 0 '^spoilt$' -- "$python" -c '
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
# The document record follows the 56-byte header and a 128-byte table; the
# object table follows it and 48 bytes, 762 records of 86 bytes a 64 KB segment.
group = struct.unpack_from("<H", data, 56 + 128 + 144)[0]
at = lambda n: 56 + 128 + 2100 + 48 + (n // 762) * 65536 + (n % 762) * 86
assert data[at(group) + 8] == 99 and data[at(group - 1) + 8] == 99
left, top, right, bottom = struct.unpack_from("<4h", data, at(group - 1))
struct.pack_into("<4h", data, at(group - 1), right, top, left, bottom)
open(sys.argv[2], "wb").write(data)
print("spoilt")' "$work/macros.LMS" "$work/spoilt.LMS"
check spoilt-asks 0 $'Continue loading document\\?$\nunrecognizable data' -- run convert "$work/spoilt.LMS" "$work/spoilt.json"
check spoilt-kept 0 '^1 - 0 - -$' -- macros_of "$work/spoilt.json"
# Answered No, the load stops there: the unreadable-data warning that ends a
# load never comes.
printf '[{"menu": ["File", "Open..."]}, {"file": {"paths": ["%s"]}}, {"alert": 2}]' "$work/spoilt.LMS" >"$work/no.json"
no=$(run play "$sample" "$work/no.json" "$work/no-out.json" 2>&1)
check spoilt-no 0 '^asked only$' -- bash -c \
  'grep -q "Continue loading document?$" <<<"$1" && ! grep -q unrecognizable <<<"$1" && echo asked only' _ "$no"
finish
