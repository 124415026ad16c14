#!/usr/bin/env bash
# The Lasso on the command line with every module loaded, on a black
# picture whose selected pixels Delete makes white, so each pixel's level is
# the selection's coverage. A freehand outline through the vertices of a
# random polygon equals Pillow's polygon away from a one-pixel edge band;
# anti-aliased it equals cairo's fill within 1/16; feathered it equals the
# feather kernel applied to the hard mask by scipy. Alt at the release
# draws straight segments between clicks; the polygon lasso closes on a
# click near its start or on Escape; Shift snaps a segment upright on a
# tie. A click without a drag drops the selection, and fails in add mode.
# Omit Color leaves out the click point's colour, or the background's when
# the outline starts beside the image. A recorded outline replays to the
# same picture; bad replayed steps are refused: the play fails and writes nothing.
# usage: lasso_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL, scipy, cairo' 2>/dev/null; then
  skip lasso "the paint module, ImageMagick, NumPy, Pillow, SciPy or pycairo is missing"
  exit 0
fi
use_all_modules
model=$(dirname "$0")/lasso_model.py
convert -size 200x150 xc:black PNG24:"$work/black.png"
convert -size 100x150 xc:black 'xc:rgb(200,0,0)' +append PNG24:"$work/halves.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}'

# lasso TOOL FEATHER ANTI_ALIAS [OMIT [BACKGROUND CLICK_COLOUR]]: the tool chosen, its options set.
lasso() {
  printf '{"tool": %s}, {"dialog": [100, %s]}, {"dialog": [101, %s]}, {"dialog": [102, %s]}' "$1" "$2" "$3" "${4:-0}"
  [ -n "${5:-}" ] && printf ', {"dialog": [105, %s]}, {"dialog": [106, %s]}' "$5" "$6"
  printf ', {"dialog": [1]}'
}
# drag "X,Y X,Y ...": a press at the first point, moves through the others, the release at the last.
drag() {
  local points=($1) steps i
  steps="{\"press\": [${points[0]}]}"
  for ((i = 1; i < ${#points[@]} - 1; i++)); do steps="$steps, {\"move\": [${points[i]}]}"; done
  printf '%s, {"release": [%s]%s}' "$steps" "${points[-1]}" "${2:+, \"modifiers\": [\"$2\"]}"
}
click() { printf '{"press": [%s]%s}, {"release": [%s]%s}' "$1" "${2:+, \"modifiers\": [\"$2\"]}" "$1" "${2:+, \"modifiers\": [\"$2\"]}"; }
play() { # NAME PICTURE STEPS
  printf '[%s, %s, {"key": "Delete"}]\n' "$edit" "$3" >"$work/$1.json"
  check "$1-plays" 0 '^$' -- run play "$work/$2.png" "$work/$1.json" "$work/$1.png"
}

polygon=$("$python" "$model" points 5)
play hard black "$(lasso '"laso"' 0 0), $(drag "$polygon")"
check hard-is-pillows-polygon 0 '^0$' -- "$python" "$model" hard "$work/hard.png" "$polygon"
check hard-selects-the-inside 1 '' -- test "$("$python" "$model" count "$work/hard.png")" -lt 1000
play smooth black "$(lasso '"laso"' 0 1), $(drag "$polygon")"
check smooth-is-cairos-fill 0 '^0$' -- "$python" "$model" smooth "$work/smooth.png" "$polygon"
check smooth-is-not-hard 1 '' -- compare -metric AE "$work/smooth.png" "$work/hard.png" null:
play feathered black "$(lasso '"laso"' 10 0), $(drag "$polygon")"
check feather-is-the-kernel-on-the-hard-mask 0 '^0$' -- "$python" "$model" feather "$work/feathered.png" "$work/hard.png" 10
check feather-is-wider-than-the-kernel-of-1 0 '^[1-9]' -- "$python" "$model" feather "$work/feathered.png" "$work/hard.png" 1

# Freehand to (60,40), Alt at the release, then straight segments to the
# clicks; Alt let go ends the outline at the last vertex.
segments="$(drag "30,30 45,32 60,40" alt), {\"move\": [120, 60], \"modifiers\": [\"alt\"]}, $(click 150,90 alt),
 $(click 80,120 alt), {\"move\": [60, 130]}"
play segments black "$(lasso '"laso"' 0 0), $segments"
check alt-draws-segments-between-clicks 0 '^0$' -- "$python" "$model" hard "$work/segments.png" "30,30 45,32 60,40 150,90 80,120"

# The polygon lasso: a click within 4 pixels of the start closes it.
play closed black "$(lasso 10564 0 0), $(click 40,30), $(click 160,40), $(click 120,130), $(click 43,27)"
check a-click-near-the-start-closes 0 '^0$' -- "$python" "$model" hard "$work/closed.png" "40,30 160,40 120,130 43,27"
play escaped black "$(lasso 10564 0 0), $(click 40,30), $(click 160,40), {\"move\": [120, 130]}, {\"key\": \"Escape\"}"
check escape-closes-at-the-pointer 0 '^0$' -- "$python" "$model" hard "$work/escaped.png" "40,30 160,40 120,130"
# Shift with a band as high as it is wide: upright.
play snapped black "$(lasso 10564 0 0), $(click 40,30), $(click 140,40), $(click 180,80 shift), $(click 41,31)"
check shift-snaps-upright-on-a-tie 0 '^0$' -- "$python" "$model" hard "$work/snapped.png" "40,30 140,40 140,80 41,31"

# A click: replace drops the Marquee's selection; Shift (add) keeps it.
marquee='{"tool": "marq"}, {"press": [20, 10]}, {"move": [50, 30]}, {"release": [80, 50]}'
play click-replaces black "$marquee, $(lasso '"laso"' 0 0), $(click 120,100)"
check a-click-drops-the-selection 0 '^0$' -- compare -metric AE "$work/click-replaces.png" "$work/black.png" null:
play click-adds black "$marquee, $(lasso '"laso"' 0 0), $(click 120,100 shift)"
check a-shift-click-keeps-the-selection 0 '^2400$' -- "$python" "$model" count "$work/click-adds.png"

# Omit Color: the red half under the first point is left out; with the
# first point beside the image the background (white) is, which the
# picture does not hold.
cat >"$work/halves.py" <<'PY'
import sys
import numpy as np
from PIL import Image
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
inside = np.zeros(out.shape[:2], bool)
inside[20:120, 20:180] = True
red = np.zeros_like(inside)
red[:, 100:] = True
black_inside, red_inside = inside & ~red, inside & red
want_red = [255, 255, 255] if sys.argv[2] == "cleared" else [200, 0, 0]
ok = (out[black_inside] == 255).all() and (out[red_inside] == want_red).all()
ok = ok and (out[~inside & ~red] == 0).all() and (out[~inside & red] == [200, 0, 0]).all()
print("ok" if ok else "differs")
PY
play omit-click halves "$(lasso '"laso"' 0 0 1 0 1), $(drag "150,20 180,20 180,120 20,120 20,20")"
check omit-leaves-the-click-colour 0 '^ok$' -- "$python" "$work/halves.py" "$work/omit-click.png" kept
play omit-outside halves "$(lasso 10564 0 0 1 0 1), $(click -5,-5), $(click 180,20), $(click 180,120), $(click 20,120),
 {\"key\": \"Escape\"}"
cat >"$work/outside.py" <<'PY'
import sys
import numpy as np
from PIL import Image, ImageDraw
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
picture = Image.new("L", (200, 150), 0)
ImageDraw.Draw(picture).polygon([(-5.5, -5.5), (179.5, 19.5), (179.5, 119.5), (19.5, 119.5)], fill=255)
inside = np.array(picture) >= 128
# Away from the edges: the red inside cleared too (nothing was white to omit).
from scipy import ndimage
core = ndimage.binary_erosion(inside, np.ones((3, 3)))
print("ok" if (out[core] == 255).all() else "differs")
PY
check omit-beside-the-image-uses-the-background 0 '^ok$' -- "$python" "$work/outside.py" "$work/omit-outside.png"

# Recorded with --record, replayed on the picture: the same mask.
printf '[%s, {"record": "start"}, %s, {"record": "stop"}]\n' "$edit" "$(lasso '"laso"' 0 1), $(drag "$polygon")" \
  >"$work/record.json"
check record-plays 0 '^$' -- run play "$work/black.png" "$work/record.json" "$work/recorded.png" --record "$work/steps.json"
play replayed black "{\"replay\": \"$work/steps.json\"}"
check replay-is-the-outline 0 '^0$' -- compare -metric AE "$work/replayed.png" "$work/smooth.png" null:

# Replayed steps out of range or of the wrong type: refused, nothing written.
bad() { # NAME PYTHON-EDIT
  "$python" -c 'import json, sys
steps = json.load(open(sys.argv[1]))
d = steps[0]["descriptor"]
item = {i["key"]: i for i in d}
exec(sys.argv[3])
json.dump(steps, open(sys.argv[2], "w"))' "$work/steps.json" "$work/$1-steps.json" "$2"
  printf '[%s, {"replay": "%s"}, {"key": "Delete"}]\n' "$edit" "$work/$1-steps.json" >"$work/$1.json"
  # The refused step ends the play at the replay: nothing is written.
  check "$1-is-refused" 1 'action [0-9]+ \(replay\): This step cannot run here\.$' -- run play "$work/black.png" "$work/$1.json" "$work/$1.png"
  check "$1-writes-nothing" 1 '' -- test -e "$work/$1.png"
}
bad more-points-than-the-block 'item[35844]["value"] = max(item[35845]["value"], 8 * item[35844]["value"]) // 8 + 1'
bad reach-past-the-buffer 'item[35847]["value"] = 10; item[35855]["value"] = 224'
bad feather-as-long 'item[35847]["type"] = "long"'
bad missing-mode 'd.remove(item[35858])'
bad not-the-version-first 'd.insert(0, d.pop(1))'
finish
