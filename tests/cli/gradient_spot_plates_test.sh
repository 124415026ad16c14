#!/usr/bin/env bash
# A rectangle filled with a gradient from the spot colour "Rubine" to white
# (and drawn with a Rubine pen) prints on a plate of its own: `render --separations` asks the gradient's
# owner for its spot colours and writes OUT-Rubine.ps, which Ghostscript
# shows dark at the Rubine end and white at the other; a gradient without
# a spot stop gives no such plate.
# usage: gradient_spot_plates_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 - "$here" "$work" <<'PY'
import base64, json, sys
sys.path.insert(0, sys.argv[1])
from gradient_fixture import colour, current
from neon_fixture import document
for name, flags in (("spot", 0x1000), ("plain", 0)):
    rubine = colour(52000, 0, 20000, flags)
    stops = [(0, rubine, "Rubine"), (100, colour(65535, 65535, 65535), "White")]
    box = [50.0, 50.0, 250.0, 350.0]
    # Drawn with a pen of the colour as a process ink: the name it gives
    # the plate, on no plate of its own.
    doc = document([{"kind": 4, "bounds": box, "frame": box, "fill": 1, "pen": 2, "stroke": 0, "flags": ["closed"]}])
    doc["inks"].append({"type": "ObFl", "name": "Sunrise", "data": base64.b64encode(current(2, stops, 0x20,
                        (0x8000, 0), (0x8000, 0x10000))).decode()})
    doc["inks"].append({"type": "solid", "name": "Rubine", "color": {"components": [52000, 0, 20000, 0],
                        "model": "rgb ", "tint": 65535}})
    json.dump(doc, open(f"{sys.argv[2]}/{name}.json", "w"))
PY
check render-spot 0 '' -- run render "$work/spot.json" "$work/spot.ps" --separations
check spot-plate-named 0 '^%%PlateName: Rubine$' -- grep -a -m1 '^%%PlateName: Rubine$' "$work/spot-Rubine.ps"
check render-plain 0 '' -- run render "$work/plain.json" "$work/plain.ps" --separations
check plain-no-plate 0 '^none$' -- sh -c "ls '$work' | grep -q '^plain-Rubine' && echo plate || echo none"
finish
