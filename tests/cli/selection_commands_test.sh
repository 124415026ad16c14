#!/usr/bin/env bash
# lumaro play with the filter module's selection commands: a recorded Color
# Range step (Reds) and a Feather step replayed on an edited picture, and
# both from the menus with their dialogs, then Brightness/Contrast inside
# the selection; numpy checks what was written.
# usage: selection_commands_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/pixelfx.LMT" ] || [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null; then
  skip selection-commands "the filter or raster module, or ImageMagick, is missing"
  exit 0
fi
use_modules pixelfx rasterport
python=/usr/bin/python3
# Red on the left half, grey on the right.
convert -size 80x60 xc:'rgb(200,20,20)' -size 80x60 xc:'rgb(100,100,100)' +append -depth 8 -type TrueColor \
  "PNG24:$work/halves.png"
# A step as the recording writes it: Color Range with the Reds rule.
table=$("$python" -c 'print(",".join(["0"] * 256))')
cat >"$work/reds.json" <<JSON
[{"owner": "filt", "action": 24348, "dialog": "none", "descriptor": [
  {"key": 25116, "type": "long", "value": 8000010}, {"key": 36024, "type": "enum", "value": 36025},
  {"key": 36030, "type": "shrt", "value": 40}, {"key": 36023, "type": "bool", "value": false},
  {"key": 36011, "type": "enum", "value": 36013},
  {"key": 36031, "type": "arry", "value": {"type": "byte", "key": 36032, "count": 256, "items": [$table]}},
  {"key": 36033, "type": "arry", "value": {"type": "byte", "key": 36034, "count": 256, "items": [$table]}},
  {"key": 36035, "type": "bool", "value": false}]}]
JSON
cat >"$work/feather.json" <<'JSON'
[{"owner": "filt", "action": 24349, "dialog": "none", "descriptor": [
  {"key": 25116, "type": "long", "value": 8000010}, {"key": 36036, "type": "shrt", "value": 8}]}]
JSON
brighter='{"filter": ["pixelfx", 17020]}, {"dialog": [102, 50]}, {"dialog": [1]}'
edit='{"edit": "/pages/0/layers/0/objects/0"}'
printf '[%s, {"replay": "%s"}, %s]' "$edit" "$work/reds.json" "$brighter" >"$work/reds-play.json"
check color-range-then-brighter 0 '^$' -- run play "$work/halves.png" "$work/reds-play.json" "$work/reds-out.png"
printf '[%s, {"replay": "%s"}, {"replay": "%s"}, %s]' "$edit" "$work/reds.json" "$work/feather.json" "$brighter" \
  >"$work/feather-play.json"
check feather-then-brighter 0 '^$' -- run play "$work/halves.png" "$work/feather-play.json" "$work/feather-out.png"
# inside_only IN OUT MODE: the red half is brighter, the grey half as it
# was; with "soft" the change fades across the border instead of stepping.
inside_only() {
  "$python" - "$@" <<'PY'
import sys, numpy, PIL.Image as I
before = numpy.asarray(I.open(sys.argv[1]).convert("RGB"), dtype=numpy.int32)
after = numpy.asarray(I.open(sys.argv[2]).convert("RGB"), dtype=numpy.int32)
change = (after - before)[..., 1]
if not (change[:, :70] > 0).all():
    sys.exit(f"the red half is not all brighter: {change[:, :70].min()}")
if (after[:, 100:] != before[:, 100:]).any():
    sys.exit("the grey half changed")
border = change[30, 72:90]
steps = sorted(set(border.tolist()))
if sys.argv[3] == "soft" and len(steps) < 4:
    sys.exit(f"no soft edge: {border.tolist()}")
if sys.argv[3] == "hard" and (change[:, 80:] != 0).any():
    sys.exit("the grey half changed")
PY
}
check color-range-selects-the-reds 0 '' -- inside_only "$work/halves.png" "$work/reds-out.png" hard
check feather-softens-the-edge 0 '' -- inside_only "$work/halves.png" "$work/feather-out.png" soft
# The same from the menus with their dialogs: a sample of the red half in
# Color Range's preview (160 x 60 pixels, its left edge 36 pixels into the
# item) with fuzziness 60, then Feather's radius 8.
sample='{"dialog": [100, {"press": [76, 100]}]}, {"dialog": [100, {"release": [76, 100]}]}'
colour_range='{"menu": ["Selection", "Color Range..."]}, {"dialog": [104, 1]}, {"dialog": [103, 60]}, '"$sample"',
  {"dialog": [1]}'
printf '[%s, %s, %s]' "$edit" "$colour_range" "$brighter" >"$work/menu-play.json"
check color-range-dialog 0 '^$' -- run play "$work/halves.png" "$work/menu-play.json" "$work/menu-out.png" \
  --snapshot "$work/shots"
check color-range-dialog-selects-the-reds 0 '' -- inside_only "$work/halves.png" "$work/menu-out.png" hard
# The dialog's picture shows the preview of the picture: its red half.
check color-range-dialog-shows-the-preview 0 '' -- "$python" -c '
import glob, sys, numpy, PIL.Image as I
shot = numpy.asarray(I.open(glob.glob(sys.argv[1] + "/*-pixelfx-5263.png")[0]).convert("RGB"), dtype=int)
red = (abs(shot - (200, 20, 20)).max(axis=2) <= 2).sum()
sys.exit(0 if red >= 80 * 60 else f"{red} red pixels in the dialog")' "$work/shots"
# A dialog run recorded (the Reds rule chosen in the Select pop-up) and the
# recording played on the picture again give the same picture.
reds_menu='{"menu": ["Selection", "Color Range..."]}, {"dialog": [104, 3]}, {"dialog": [1]}'
printf '[%s, {"record": "start"}, %s, %s, {"record": "stop"}]' "$edit" "$reds_menu" "$brighter" >"$work/reds-menu.json"
check color-range-dialog-recorded 0 '^$' -- run play "$work/halves.png" "$work/reds-menu.json" \
  "$work/reds-menu.png" --record "$work/reds-steps.json"
check color-range-dialog-chose-reds 0 '' -- inside_only "$work/halves.png" "$work/reds-menu.png" hard
# The step carries the dialog's final settings: Reds (36013), the Grayscale preview (36026).
check color-range-dialog-step 0 '^filt 24348 36013 36026$' -- "$python" -c '
import json, sys
step = json.load(open(sys.argv[1]))[0]
items = {d["key"]: d["value"] for d in step["descriptor"]}
print(step["owner"], step["action"], items[36011], items[36024])' "$work/reds-steps.json"
printf '[%s, {"replay": "%s"}]' "$edit" "$work/reds-steps.json" >"$work/reds-replay.json"
check color-range-dialog-replayed 0 '^$' -- run play "$work/halves.png" "$work/reds-replay.json" \
  "$work/reds-replayed.png"
check color-range-dialog-replay-alike 0 '' -- cmp "$work/reds-menu.png" "$work/reds-replayed.png"
# A sample recorded from the dialog and the recording played on a fresh
# copy of the picture select the same pixels: the step carries the ranges.
printf '[%s, {"record": "start"}, %s, %s, {"record": "stop"}]' "$edit" "$colour_range" "$brighter" \
  >"$work/sample-menu.json"
check color-range-sample-recorded 0 '^$' -- run play "$work/halves.png" "$work/sample-menu.json" \
  "$work/sample-menu.png" --record "$work/sample-steps.json"
check color-range-sample-selects-the-reds 0 '' -- inside_only "$work/halves.png" "$work/sample-menu.png" hard
printf '[%s, {"replay": "%s"}]' "$edit" "$work/sample-steps.json" >"$work/sample-replay.json"
check color-range-sample-replayed 0 '^$' -- run play "$work/halves.png" "$work/sample-replay.json" \
  "$work/sample-replayed.png"
check color-range-sample-replay-alike 0 '' -- "$python" -c '
import sys, numpy, PIL.Image as I
a, b = (numpy.asarray(I.open(p).convert("RGB"), dtype=int) for p in sys.argv[1:3])
sys.exit(0 if a.shape == b.shape and (a == b).all() else f"{(a != b).any(axis=2).sum()} pixels differ")' \
  "$work/sample-menu.png" "$work/sample-replayed.png"
# A Sampled Colors step recorded before the ranges travelled with it still
# replays, from empty ranges: the red half is not selected.
sed -e 's/"value": 36013}/"value": 36012}/' "$work/reds.json" >"$work/old-sampled.json"
printf '[%s, {"replay": "%s"}, %s]' "$edit" "$work/old-sampled.json" "$brighter" >"$work/old-sampled-play.json"
check color-range-old-sampled-step 0 '^$' -- run play "$work/halves.png" "$work/old-sampled-play.json" \
  "$work/old-sampled.png"
check color-range-old-sampled-leaves-the-reds 0 '' -- "$python" -c '
import sys, numpy, PIL.Image as I
a, b = (numpy.asarray(I.open(p).convert("RGB"), dtype=int) for p in sys.argv[1:3])
sys.exit(0 if (a[:, :70] == b[:, :70]).all() else "the red half changed")' "$work/halves.png" "$work/old-sampled.png"
feather='{"menu": ["Selection", "Feather..."]}, {"dialog": [101, 8]}, {"dialog": [1]}'
printf '[%s, %s, %s, %s]' "$edit" "$colour_range" "$feather" "$brighter" >"$work/menu-feather.json"
check feather-dialog 0 '^$' -- run play "$work/halves.png" "$work/menu-feather.json" "$work/menu-feather.png"
check feather-dialog-softens-the-edge 0 '' -- inside_only "$work/halves.png" "$work/menu-feather.png" soft

# A Lab-less rule cannot go wrong here, but a refused step must say so:
# Reds on a grey picture has no rule.
convert -size 40x30 xc:'gray(50%)' -depth 8 -type Grayscale "$work/grey.png"
printf '[%s, {"replay": "%s"}]' "$edit" "$work/reds.json" >"$work/grey-play.json"
check reds-on-grey-refused 1 'not available for these images' -- run play "$work/grey.png" "$work/grey-play.json" \
  "$work/grey-out.png"

# With every module loaded, as users run it.
use_all_modules
check all-modules-color-range 0 '^$' -- run play "$work/halves.png" "$work/reds-play.json" "$work/all-out.png"
check all-modules-same-result 0 '' -- cmp "$work/reds-out.png" "$work/all-out.png"
finish
