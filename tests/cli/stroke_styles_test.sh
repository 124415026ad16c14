#!/usr/bin/env bash
# The pen settings' list of stroke styles: the neon module's style is listed
# by the name it gives ("Neon"), in a pop-up of the row size it asks for
# (150 x 22), above the pane the style gives (the neon module's dialog 200). The snapshot folder's item lists, read by Python,
# and the dialog's picture, read by Pillow, show both.
# usage: stroke_styles_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

printf '[{"stroke-styles": true}]' >"$work/styles.json"
mkdir -p "$work/shots"
check styles-road 0 '' -- run play "$sample" "$work/styles.json" "$work/out.json" --snapshot "$work/shots"
check style-list 0 '^Neon 150 22$' -- /usr/bin/python3 - "$work/shots" <<'PY'
import glob, json, sys
[path] = glob.glob(sys.argv[1] + "/*-host-30902.json")
popup = [i for i in json.load(open(path))["items"] if i["id"] == 11][0]
r = popup["rect"]
print(" ".join(popup["entries"]), r[2] - r[0], r[3] - r[1])
PY
check style-dialog 0 '^200 ok$' -- /usr/bin/python3 - "$work/shots" <<'PY'
import glob, json, sys
from PIL import Image
[path] = glob.glob(sys.argv[1] + "/*-Neon-200.json")
items = json.load(open(path))["items"]
picture = Image.open(path[:-5] + ".png")
print(" ".join(str(i["id"]) for i in items), "ok" if picture.width > 0 and picture.height > 0 else "empty")
PY
printf '[{"stroke-styles": 1}]' >"$work/bad.json"
check styles-usage 1 'stroke-styles" is true' -- run play "$sample" "$work/bad.json" "$work/bad-out.json"
finish
