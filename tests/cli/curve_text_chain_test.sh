#!/usr/bin/env bash
# A chain of curve texts made on the command line, every module loaded: the
# title bound to a short line keeps "Lum" and flows the rest into a receiver;
# a new text "!" typed on a long line; a press on the overflow mark, then on
# the long line's text, links the chain on into it, which takes the
# receiver's characters in front of its own, each placed on the line. A checker of its own reads the
# characters and their centres; Undo gives the receiver its text back, and a
# chain saved and read again links the same way.
# usage: curve_text_chain_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/curve_text_check.py
"$python" - "$root/modules/pathglyph/tests/data/drawing.json" "$work/paths.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
objects = doc["pages"][0]["layers"][0]["objects"]
line = lambda name, points, v, left, right: {"bounds": [v - 0.5, left - 0.5, v + 0.5, right + 0.5],
    "frame": [v, left, v, right], "kind": 9, "name": name, "pen": 1, "stroke": 0, "points": points}
objects.append(line("short", [[100, 500], [130, 500], [160, 500]], 500, 100, 160))
objects.append(line("long", [[100, 600], [250, 600], [400, 600]], 600, 100, 400))
json.dump(doc, open(sys.argv[2], "w"))
PY
bind='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/2"]}, {"menu": ["Modify", "&Bind Text"]},
 {"press": [100, 500]}, {"release": [100, 500]}'
new='{"tool": "LmTe"}, {"press": [110, 600]}, {"release": [110, 600]}, {"type": "!"}, {"key": "Escape"}'
# The mark stands right of the "m" that ends the short line's text.
# The clock runs on until the linked text is laid out again.
link='{"press": [162, 485]}, {"release": [162, 485]}, {"press": [250, 600]}, {"release": [250, 600]},
 {"clock": 20000}'
echo "[$bind, $new]" >"$work/unlinked.json"
echo "[$bind, $new, $link]" >"$work/link.json"
echo "[$bind, $new, $link, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undo.json"
check play-unlinked 0 '^$' -- run play "$work/paths.json" "$work/unlinked.json" "$work/unlinked_out.json"
check three-texts 0 $'^aro sample drawing \nLum\n!$' -- "$python" "$checker" text "$work/unlinked_out.json"
check play-link 0 '^$' -- run play "$work/paths.json" "$work/link.json" "$work/linked.json"
check linked-in-order 0 $'^Lum\naro sample drawing !$' -- "$python" "$checker" text "$work/linked.json"
check on-the-long-line 0 '^20 on the line$' -- "$python" - "$checker" "$work/linked.json" <<'PY'
import subprocess, sys
lines = subprocess.run([sys.executable, sys.argv[1], "centres", sys.argv[2]], capture_output=True, text=True,
                       check=True).stdout.splitlines()
on = [l for l in lines if abs(float(l.split()[-1]) - 600.0) < 0.01 and 100.0 <= float(l.split()[-2]) <= 400.0]
print(len(on), "on the line")
PY
# Saved and read again, the chain still knows its members. Its bounds are
# read before its chain, so a press into the text lays it out (and its mark)
# first.
echo "[{\"tool\": \"LmTe\"}, {\"press\": [120, 495]}, {\"release\": [120, 495]}, {\"key\": \"Escape\"}, $link]" \
  >"$work/link_again.json"
check play-link-after-reload 0 '^$' -- run play "$work/unlinked_out.json" "$work/link_again.json" "$work/relinked.json"
check relinked-in-order 0 $'^Lum\naro sample drawing !$' -- "$python" "$checker" text "$work/relinked.json"
# Typed at the end of the full first member, the text goes on in the next
# one, before what it held; what no longer fits there flows on into a new
# receiver.
echo '[{"tool": "LmTe"}, {"press": [120, 495]}, {"release": [120, 495]}, {"key": "End"}, {"type": "xyzw"},
 {"key": "Escape"}, {"clock": 20000}]' >"$work/type_on.json"
check play-type-on 0 '^$' -- run play "$work/linked.json" "$work/type_on.json" "$work/typed_on.json"
check typed-into-the-next 0 $'^Lum\ning !\nxyzwaro sample draw$' -- "$python" "$checker" text "$work/typed_on.json"
# A press on the mark, then on the circle that carries no text: the chain
# goes on along the circle in a new text, edited at its end ("!" typed).
echo '[{"tool": "LmTe"}, {"press": [120, 495]}, {"release": [120, 495]}, {"key": "Escape"},
 {"press": [162, 485]}, {"release": [162, 485]}, {"press": [156, 300]}, {"release": [156, 300]},
 {"type": "!"}, {"key": "Escape"}]' >"$work/onto_circle.json"
check play-link-onto-circle 0 '^$' -- run play "$work/unlinked_out.json" "$work/onto_circle.json" "$work/onto_circle_out.json"
check went-on-along-the-circle 0 $'^Lum\naro sample drawing !$' -- "$python" "$checker" text "$work/onto_circle_out.json"
check play-undo 0 '^$' -- run play "$work/paths.json" "$work/undo.json" "$work/undone.json"
check receiver-back 0 $'^aro sample drawing \nLum\n!$' -- "$python" "$checker" text "$work/undone.json"
check render 0 '^$' -- run render "$work/linked.json" "$work/linked.png"
check render-is-a-png 0 '^PNG [0-9]+x[0-9]+$' -- /usr/bin/identify -format '%m %wx%h' "$work/linked.png"

finish
