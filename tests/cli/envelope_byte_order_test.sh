#!/usr/bin/env bash
# An envelope written by a machine of the other byte order: a square given
# a 1 x 1 Warp through the palette, its effect record then turned word by
# word (Python) in a copy that says "byteOrder": "big". Opened, the copy's
# record is this machine's again (the converted document's record equals
# the one the Warp made, read with Python) and it renders as the Warp did
# (ImageMagick counts no differing pixel); a turned record whose counts do
# not fit its size is refused in one line.
# usage: envelope_byte_order_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
data=$root/modules/Envelope/tests/data

check fixture 0 '' -- "$python" -c '
import json, sys
sys.path.insert(0, sys.argv[1])
import shapes_doc
json.dump(shapes_doc.document([shapes_doc.rect(100, 100, 100)]), open(sys.argv[2], "w"))' "$data" "$work/square.json"
echo '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": [1185, "E&nvelope...\tCtrl+Alt+V"]},
  {"dialog": [150, 2]}, {"dialog": [153, 1]}, {"dialog": [152, 1]}, {"dialog": [3]}]' >"$work/warp.json"
check warp 0 '' -- run play "$work/square.json" "$work/warp.json" "$work/warped.json"
# turn IN OUT [N1]: the record's words after the owner's code turned, the
# document marked big-endian; N1 (when given) replaces the first count first.
turn() {
  "$python" -c '
import base64, json, struct, sys
sys.path.insert(0, sys.argv[1])
import shapes_doc
doc = json.load(open(sys.argv[2]))
tag = shapes_doc.envelope_tag(doc["pages"][0]["layers"][0]["objects"][0])
data = bytearray(base64.b64decode(tag["data"]))
if len(sys.argv) > 4:
    struct.pack_into("<i", data, 8, int(sys.argv[4]))
words = struct.unpack_from("<%di" % ((len(data) - 4) // 4), data, 4)
tag["data"] = base64.b64encode(bytes(data[:4]) + struct.pack(">%di" % len(words), *words)).decode()
doc["byteOrder"] = "big"
json.dump(doc, open(sys.argv[3], "w"))' "$data" "$@"
}
check turn 0 '' -- turn "$work/warped.json" "$work/big.json"
check convert-big 0 '^$' -- run convert "$work/big.json" "$work/native.json"
check same-record 0 '^same$' -- "$python" -c '
import json, sys
sys.path.insert(0, sys.argv[1])
import shapes_doc
a, b = (shapes_doc.envelope_tag(shapes_doc.objects(p)[0]) for p in sys.argv[2:4])
print("same" if a == b else "differ")' "$data" "$work/warped.json" "$work/native.json"
check render-warped 0 '^$' -- run render "$work/warped.json" "$work/warped.png"
check render-big 0 '^$' -- run render "$work/big.json" "$work/big.png"
check same-render 0 '^0$' -- /usr/bin/compare -metric AE "$work/warped.png" "$work/big.png" null:
check turn-bad 0 '' -- turn "$work/warped.json" "$work/bad.json" 100000
check bad-refused 1 "/tagged/[0-9]+/data: the owner 'Enve' could not read its effect record of the other byte order" -- \
  run convert "$work/bad.json" "$work/bad-out.json"
finish
