#!/usr/bin/env bash
# An ink applied to a selected curve text as a whole (the host's
# attribute-record mode, play's "object-ink") becomes the object's fill and
# marks the record's own fill, pen and stroke (flag 0x8); its characters'
# styles keep naming no ink. One undo takes the mark back (the fill is the
# host's step before it). The stored records
# are read by Python.
# usage: curve_text_object_ink_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
bound=$root/modules/pathglyph/tests/data/bound.json
select='{"select": ["/pages/0/layers/0/objects/0"]}'

# state DOC: the object's fill, the record's flag 0x8 and the fill inks its
# styles name (stored places), for the document's first curve text.
state() {
  "$python" - "$1" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
o = doc["pages"][0]["layers"][0]["objects"][0]
block = base64.b64decode(o["plugin"])
# The record follows the size word when the block ends in the trailer.
record = block
if len(block) > 16 and struct.unpack_from("<I", block, len(block) - 16)[0] == 100564:
    record = block[4:4 + struct.unpack_from("<I", block, 0)[0]]
flags = struct.unpack_from("<I", record, 152)[0]
styles = struct.unpack_from("<h", record, 106)[0]
inks = sorted({struct.unpack_from("<i", record, 176 + 72 * i + 8 + 12)[0] for i in range(styles)})
fill = doc["inks"][o["fill"]]["name"] or "unnamed" if "fill" in o else "none"
print(fill, "band" if flags & 0x8 else "plain", " ".join(map(str, inks)))
PY
}

check before 0 '^unnamed plain 0$' -- state "$bound"
echo "[$select, {\"object-ink\": 2}]" >"$work/object-ink.json"
echo "[$select, {\"object-ink\": 2}, {\"undo\": 1}]" >"$work/undo.json"
check object-ink 0 '^$' -- run play "$bound" "$work/object-ink.json" "$work/object.json"
check object-ink-marks-band 0 '^Black band 0$' -- state "$work/object.json"
check object-ink-undone 0 '^$' -- run play "$bound" "$work/undo.json" "$work/undone.json"
check undo-takes-mark-back 0 '^Black plain 0$' -- state "$work/undone.json"
finish
