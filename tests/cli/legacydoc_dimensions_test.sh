#!/usr/bin/env bash
# Version 3 documents with dimensions: the stored dimension opens as the
# dimensioning module's object with its points, label precision, font and
# standard, the dimension line as an oblique dimension between the line's
# ends; both draw where they lie; saved and opened again, the stored one's
# record comes back byte for byte and the line is still a dimension.
# usage: legacydoc_dimensions_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_all_modules

# fields DOC.json: per dimension, its owner, kind, tool, precision, font name and standard name, from the
# 420 bytes of its record as Python reads them.
cat >"$work/fields.py" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
layer = next(l for l in doc["pages"][0]["layers"] if l["name"] == "Dimensions")
for o in layer["objects"]:
    d = base64.b64decode(o["plugin"])
    font = d[333:333 + d[332]].decode()
    standard = d[310:330].split(b"\0")[0].decode()
    print(o["owner"], len(d), struct.unpack_from("<h", d, 0)[0], struct.unpack_from("<i", d, 104)[0],
          struct.unpack_from("<H", d, 188 + 14)[0], font if struct.unpack_from("<h", d, 0)[0] == 1 else "-", standard or "-")
PY
# dark DOC.png TOP LEFT BOTTOM RIGHT: the dark pixels in that box.
dark() {
  /usr/bin/python3 -c "import sys, numpy
from PIL import Image
t, l, b, r = map(int, sys.argv[2:6])
a = numpy.asarray(Image.open(sys.argv[1]).convert('L'), dtype=int)[t:b, l:r]
print(int((a < 128).sum()))" "$@"
}

/usr/bin/python3 "$make_v3" "$work/plain.LMS"
run convert "$work/plain.LMS" "$work/plain.json"
run render "$work/plain.json" "$work/plain.png"
for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$make_v3" "$work/dims.LMS" --dimensions $option
  check "$order-opens" 0 '^$' -- run convert "$work/dims.LMS" "$work/dims.json"
  check "$order-records" 0 $'^DIMN 420 1 1 3 DejaVu Sans ANSI$\n^DIMN 420 7 7 2 - -$' -- \
    /usr/bin/python3 "$work/fields.py" "$work/dims.json"
  check "$order-renders" 0 '' -- run render "$work/dims.json" "$work/dims.png"
  # The stored dimension in its frame (600..660 down, 20..220 across), the
  # line's dimension along row 700 from 300 to 450; the page without them is white there.
  check "$order-drawn" 0 $'^[1-9][0-9]{2,}$\n^[1-9][0-9]{2,}$' -- sh -c \
    "$(declare -f dark); dark '$work/dims.png' 590 10 670 230; dark '$work/dims.png' 690 295 710 455"
  check "$order-plain-white" 0 $'^0$\n^0$' -- sh -c \
    "$(declare -f dark); dark '$work/plain.png' 590 10 670 230; dark '$work/plain.png' 690 295 710 455"
  check "$order-saves" 0 '^$' -- run convert "$work/dims.json" "$work/dims-new.LMS"
  check "$order-opens-again" 0 '^$' -- run convert "$work/dims-new.LMS" "$work/again.json"
  check "$order-kept" 0 '^same 7$' -- /usr/bin/python3 -c "import base64, json, struct, sys
a, b = ([base64.b64decode(o['plugin']) for l in json.load(open(p))['pages'][0]['layers'] if l['name'] == 'Dimensions'
         for o in l['objects']] for p in sys.argv[1:3])
print('same' if a[0][:396] == b[0][:396] else 'differs', struct.unpack_from('<h', b[1], 0)[0])" \
    "$work/dims.json" "$work/again.json"
done
finish
