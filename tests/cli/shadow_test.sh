#!/usr/bin/env bash
# Shadow: the "Shadow..." command played with its dialog answered (an Image
# shadow previewed with Apply, then made blue and OK'd), rendered and compared
# with ImageMagick's blur of the same silhouette; the command recorded and
# replayed on a fresh copy without the dialog; an old 80-byte step replayed,
# and one with numbers that cannot be used refused.
# usage: shadow_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Shadow.LMT" ]; then
  skip shadow "the Shadow module is not built"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

# A red rectangle and a red oval.
"$python" -c '
import json, sys
sys.path.insert(0, sys.argv[1])
from shapes_doc import document
def shape(kind, top, left, bottom, right):
    r = [float(top), float(left), float(bottom), float(right)]
    return {"kind": kind, "frame": r, "bounds": r, "fill": 0, "pen": 0}
json.dump(document([shape(4, 100, 100, 200, 250), shape(6, 300, 320, 420, 420)]), open(sys.argv[2], "w"))
# A thin strip: at the largest resolution its long side reaches the limit,
# its short side costs little.
json.dump(document([shape(4, 100, 100, 102, 250)]), open(sys.argv[3], "w"))
' "$root/modules/Shadow/tests/data" "$work/shapes.json" "$work/strip.json"
script() { echo "[$1]" >"$work/$2"; }
objects() {
  "$python" -c '
import json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
print(len(objects), " ".join(str(o["kind"]) for o in objects))' "$1"
}
select_both='{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}'
dialog_steps='{"menu": [1185, "Shadow..."]}, {"dialog": [6512]}, {"dialog": [6542, 6]}, {"dialog": [6529, 10]},
  {"dialog": [6532, 45]}, {"dialog": [3]}, {"dialog": [6476, 255]}, {"dialog": [1]}'

# The road: one blurred shadow under each shape, the preview taken back.
script "$select_both, $dialog_steps" road.json
check play-road 0 'apply a shadow effect' -- run play "$work/shapes.json" "$work/road.json" "$work/out.json"
check two-shadows-under-the-shapes 0 '^4 ' -- objects "$work/out.json"
check render-out 0 '^$' -- run render "$work/out.json" "$work/out.png"
check render-in 0 '^$' -- run render "$work/shapes.json" "$work/in.png"

if [ -x /usr/bin/convert ] && [ -x /usr/bin/compare ]; then
  # The silhouette of the shapes, blurred with sigma 6 and moved 10 points at
  # 45 degrees (7 right, 7 up), painted blue under the shapes.
  expected_picture() {
    local size
    size=$(/usr/bin/identify -format '%wx%h' "$work/in.png")
    /usr/bin/convert "$work/in.png" -colorspace gray -threshold 97% -negate "$work/mask.png" &&
      /usr/bin/convert "$work/mask.png" -blur 0x6 -roll +7-7 "$work/shadow-alpha.png" &&
      /usr/bin/convert -size "$size" xc:blue "$work/shadow-alpha.png" -alpha off -compose CopyOpacity -composite \
        "$work/blue.png" &&
      /usr/bin/convert -size "$size" xc:white "$work/blue.png" -compose over -composite "$work/under.png" &&
      /usr/bin/convert "$work/under.png" "$work/in.png" "$work/mask.png" -composite "$work/expected.png"
  }
  check expected-picture 0 '^$' -- expected_picture
  # At most 1 % of the pixels differ by more than 3 %.
  within_one_percent() {
    local total differ
    total=$(/usr/bin/identify -format '%[fx:w*h]' "$work/out.png")
    differ=$(/usr/bin/compare -metric AE -fuzz 3% "$work/out.png" "$work/expected.png" null: 2>&1)
    "$python" -c 'import sys; d, t = float(sys.argv[1]), float(sys.argv[2]); print("close" if d <= 0.01 * t else "%g of %g" % (d, t))' \
      "$differ" "$total"
  }
  check shadow-pixels-as-imagemagick-blurs 0 '^close$' -- within_one_percent
else
  skip shadow-pixels "ImageMagick is not installed"
fi

# Recorded, then replayed from the file on a fresh copy without the dialog.
script "$select_both, {\"record\": \"start\"}, $dialog_steps, {\"record\": \"stop\"}" record.json
check record 0 'apply a shadow effect' -- run play "$work/shapes.json" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
steps_summary() {
  "$python" -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["owner"], step["action"], [item["key"] for item in step.get("descriptor", [])])' "$1"
}
check one-image-step 0 "^Shad 26408 \[25116, 35001, 35002, 35003, 35004, 35005, 35006, 35007, 35008, 35009, 35011, 35012\]$" \
  -- steps_summary "$work/steps.json"
script "$select_both, {\"replay\": \"$work/steps.json\"}" replay.json
check replay 0 '^$' -- run play "$work/shapes.json" "$work/replay.json" "$work/replayed.json"
check replay-same-objects 0 "^$(objects "$work/recorded.json")\$" -- objects "$work/replayed.json"

# Old steps: an Image shadow at 150 pixels per inch without anti-aliasing,
# one at 100,000 (held to the largest the strip allows: 30,000 pixels along
# its long side), one whose blur is not a number.
old_step() {
  "$python" -c '
import base64, json, struct, sys
block = bytearray(80)
struct.pack_into("<h", block, 0, 1)
struct.pack_into("<dd", block, 32, 6.0, 4.0)
struct.pack_into("<d", block, 48, float(sys.argv[2]))
struct.pack_into("<i", block, 60, int(sys.argv[1]))
struct.pack_into("<d", block, 64, 135.0)
step = {"owner": "Shad", "action": 26408, "dialog": "none", "data": base64.b64encode(bytes(block)).decode(), "size": 80}
json.dump([step], open(sys.argv[3], "w"))' "$@"
}
select_rect='{"select": ["/pages/0/layers/0/objects/0"]}'
while read -r name doc ppi blur rc count; do
  old_step "$ppi" "$blur" "$work/$name-steps.json"
  script "$select_rect, {\"replay\": \"$work/$name-steps.json\"}" "$name.json"
  check "$name" "$rc" '' -- run play "$work/$doc.json" "$work/$name.json" "$work/$name-out.json"
  [ "$rc" = 0 ] && check "$name-objects" 0 "^$count " -- objects "$work/$name-out.json"
done <<'CASES'
old-step shapes 150 3.0 0 3
old-step-huge-resolution strip 100000 3.0 0 2
CASES
# The shadow of the strip was made at the largest resolution, not at a lower one.
largest_side() {
  "$python" -c '
import json, sys
image = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]["image"]
ppi = image["resolution"][0] / 65536
print("held" if ppi < 100000 and 27000 <= max(image["width"], image["height"]) <= 30000 else image)' "$1"
}
check huge-resolution-held-to-the-largest 0 '^held$' -- largest_side "$work/old-step-huge-resolution-out.json"
old_step 72 nan "$work/bad-steps.json"
script "$select_rect, {\"replay\": \"$work/bad-steps.json\"}" bad.json
check old-step-bad-blur-refused-in-one-line 0 'cannot be used' -- run play "$work/shapes.json" "$work/bad.json" \
  "$work/bad-out.json"
finish
