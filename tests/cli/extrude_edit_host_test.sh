#!/usr/bin/env bash
# What the host tells an extruded object in 3D edit mode, every module
# loaded. The pointer: over a face handle (where an independent model
# projects it) the module's stretch cursor and its help, elsewhere its turn
# cursor; while a Circular axis is placed, the module's axis cursor and the
# help text over the axis, the host's own cursor beside it. An ink chosen in
# edit mode recolours the object (Pillow sees it blue), one chosen after
# leaving does not; Edit > Select All leaves edit mode and selects both
# objects. A view zoomed to 200 % and scrolled takes the pointer in its own
# points: the same drag over the same document points turns the object
# exactly as at 100 %, and the face handle shows where the view shows it.
# usage: extrude_edit_host_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Extrude.LMT" ]; then
  skip extrude-edit-host "the Extrude module is not built"
  exit 0
fi
use_all_modules
source "$here/extrude_edit_common.sh"
# The pointer file of a snapshot folder, one line a move: module id help "text".
shown() {
  "$python" -c '
import glob, json, sys
for s in json.load(open(sorted(glob.glob(sys.argv[1] + "/*-pointer.json"))[-1])):
    print(s["cursor"]["module"], s["cursor"]["id"], s["help"]["id"], "\"%s\"" % s["help"]["text"])' "$1"
}


script "$square, $apply" applied.json
check play-apply 0 "$asked" -- run play "$work/shapes.json" "$work/applied.json" "$work/applied-out.json"
read -r hh hv ch cv < <(model handle "$work/applied-out.json" 4)
script "$square, $apply, {\"move\": [$hh, $hv]}, {\"move\": [$((hh + 4)), $hv]}, {\"move\": [$ch, $cv]}" edit-pointer.json
check play-edit-pointer 0 "$asked" -- run --snapshot "$work/edit" play "$work/shapes.json" "$work/edit-pointer.json" \
  "$work/edit-out.json"
check edit-pointer 0 '^Extrude 268 304 ""$
^Extrude 269 302 ""$
^Extrude 269 302 ""$' -- shown "$work/edit"

script "$square, $circular, {\"move\": [200, 150]}, {\"move\": [150, 150]}" axis-pointer.json
check play-axis-pointer 0 "$asked" -- run --snapshot "$work/axis" play "$work/shapes.json" "$work/axis-pointer.json" \
  "$work/axis-out.json"
check axis-pointer 0 '^Extrude 270 22032 "Set radius of extrusion by dragging the mirror axis\."$
^Lumaro 270 0 ""$' -- shown "$work/axis"

# A second ink, blue, which the other square wears.
check blue-fixture 0 '^$' -- "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
d["inks"].append({"color": {"components": [0, 0, 65535, 0], "model": "rgb ", "tint": 65535}, "name": "Blue",
                  "type": "solid"})
d["pages"][0]["layers"][0]["objects"][1]["fill"] = len(d["inks"]) - 1
json.dump(d, open(sys.argv[2], "w"))' "$work/shapes.json" "$work/blue.json"
# The extruded object's fill and the mean colour of its drawn pixels.
colour() {
  "$python" -c '
import json, sys
import numpy as np
from PIL import Image
d = json.load(open(sys.argv[1]))
extr = [o for o in d["pages"][0]["layers"][0]["objects"] if o.get("owner") == "Extr"][0]
print("fill", d["inks"][extr["fill"]]["color"]["components"][:3])
pixels = np.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=float)[90:210, 90:210].reshape(-1, 3)
inked = pixels[np.abs(pixels - 255).sum(axis=1) > 30]
r, g, b = inked.mean(axis=0)
print("blue" if b > r + 40 else "red" if r > b + 40 else "neither", "%.0f %.0f %.0f" % (r, g, b))' "$@"
}
script "$square, $apply, {\"ink\": 2}, {\"key\": \"Escape\"}" ink.json
check play-ink 0 "$asked" -- run play "$work/blue.json" "$work/ink.json" "$work/ink-out.json"
check render-ink 0 '^$' -- run render "$work/ink-out.json" "$work/ink.png"
check ink-recolours 0 '^fill \[0, 0, 65535\]$
^blue ' -- colour "$work/ink-out.json" "$work/ink.png"
script "$square, $apply, {\"key\": \"Escape\"}, {\"ink\": 2}" ink-after.json
check play-ink-after 0 "$asked" -- run play "$work/blue.json" "$work/ink-after.json" "$work/ink-after-out.json"
check render-ink-after 0 '^$' -- run render "$work/ink-after-out.json" "$work/ink-after.png"
check ink-after-leaving-keeps 0 '^red ' -- colour "$work/ink-after-out.json" "$work/ink-after.png"

# Select All leaves edit mode and selects both objects: a drag then moves
# them instead of turning the object.
drag='{"press": [150, 120]}, {"move": [190, 120]}, {"release": [190, 120]}'
script "$square, $apply, {\"menu\": [\"Edit\", \"Select All\"]}, $drag" all.json
check play-select-all 0 "$asked" -- run play "$work/shapes.json" "$work/all.json" "$work/all-out.json" \
  --selection "$work/all-selection.json"
check select-all-selects-both 0 '^2$' -- "$python" -c 'import json, sys; print(len(json.load(open(sys.argv[1]))))' \
  "$work/all-selection.json"
check select-all-left-edit-mode 0 "^$(record "$work/applied-out.json" | cut -d' ' -f1-8) " -- record "$work/all-out.json"

# The view at 200 %, scrolled 100 right and 80 down: view point = 2 x
# (document point - scroll).
zoom='{"view": {"zoom": 2, "scroll": [100, 80]}}'
script "$square, $apply, $drag" turned.json
check play-turn 0 "$asked" -- run play "$work/shapes.json" "$work/turned.json" "$work/turned-out.json"
script "$square, $apply, $zoom, {\"press\": [100, 80]}, {\"move\": [180, 80]}, {\"release\": [180, 80]}" zoomed.json
check play-zoomed-turn 0 "$asked" -- run play "$work/shapes.json" "$work/zoomed.json" "$work/zoomed-out.json"
check zoomed-turns-as-at-100 0 "^$(record "$work/turned-out.json")\$" -- record "$work/zoomed-out.json"
script "$square, $apply, $zoom, {\"move\": [$(((hh - 100) * 2)), $(((hv - 80) * 2))]}" zoomed-pointer.json
check play-zoomed-pointer 0 "$asked" -- run --snapshot "$work/zoomed" play "$work/shapes.json" \
  "$work/zoomed-pointer.json" "$work/zoomed-pointer-out.json"
check zoomed-handle 0 '^Extrude 268 304 ""$' -- shown "$work/zoomed"
# The Circular axis dragged from the right edge to beyond the left one, in
# the zoomed view (pressed near its lower end, which only the view puts
# there): the surface turns about the left edge, as at 100 %.
script "$square, $circular, $zoom, {\"press\": [200, 250]}, {\"move\": [-80, 250]}, {\"release\": [-80, 250]},
  {\"key\": \"command:0x940\"}" zoomed-axis.json
check play-zoomed-axis 0 "$asked" -- run play "$work/shapes.json" "$work/zoomed-axis.json" "$work/zoomed-axis-out.json"
check zoomed-axis-surface 0 '^200.000000 100.000000 200.000000$' -- model size "$work/zoomed-axis-out.json"
check zoomed-axis-left-edge 0 '^100.0 150.0$' -- "$python" -c '
import base64, json, struct, sys
for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]:
    if o.get("owner") == "Extr":
        print("%.1f %.1f" % struct.unpack_from("<2d", base64.b64decode(o["plugin"]), 456))' "$work/zoomed-axis-out.json"
script '{"view": {"zoom": 0}}' bad-zoom.json
check bad-zoom 1 'action 0 .*"view" is \{"zoom": Z' -- run play "$work/shapes.json" "$work/bad-zoom.json" "$work/bad-out.json"
finish
