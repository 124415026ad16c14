#!/usr/bin/env bash
# A neon-stroked line scaled by 2 across and 1 down takes a copy of its
# stroke made by the neon module for those scales: the stroke the line has
# in the written document (read by Python) is 22.5 points wide and high
# where it was 15, its layers as they were; a turned line keeps its stroke.
# usage: effect_scale_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/neon_fixture.py" "$work"
script() { printf '[%s]' "$1" >"$work/$2"; }
select='{"select": ["/pages/0/layers/0/objects/0"]}'
# width, height (points) and layer positions of the line's stroke
stroke() {
  /usr/bin/python3 -c 'import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
s = doc["strokes"][doc["pages"][0]["layers"][0]["objects"][0]["stroke"]]
d = base64.b64decode(s["data"])
n = struct.unpack_from("<i", d, 72)[0]
print(s["type"], struct.unpack_from("<i", d, 12)[0] / 65536, struct.unpack_from("<i", d, 32)[0] / 65536,
      [struct.unpack_from("<i", d, 76 + 60 * i + 56)[0] for i in range(n)])' "$1"
}
while read -r name step want; do
  script "$select, {\"transform\": $step}" "$name.json"
  check "$name" 0 '' -- run play "$work/little.json" "$work/$name.json" "$work/$name-out.json"
  check "$name-stroke" 0 "^ltub $want \[0, 100\]$" -- stroke "$work/$name-out.json"
done <<'CASES'
scaled {"scale":[2,1]} 22.5 22.5
halved {"scale":[0.5,0.5]} 7.5 7.5
turned {"rotate":30} 15.0 15.0
CASES
finish
