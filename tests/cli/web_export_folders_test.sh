#!/usr/bin/env bash
# The HTML and SVG options dialogs offer folders only where the target's
# folder exists: File > Export... to a file in an existing folder shows
# "Create folder" and "Image folder" (items 0x4002 and 0x4003) usable; to a
# file in a folder that does not exist, both are disabled before the user
# sees the dialog. Python reads the dialogs in the snapshot.
# usage: web_export_folders_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
folders='
import glob, json, sys
shown = [f for f in sorted(glob.glob(sys.argv[1] + "/*-16385.json"))]
items = {i["id"]: i for i in json.load(open(shown[0]))["items"]}
print(items[0x4002]["enabled"], items[0x4003]["enabled"])'
for extension in htm svg; do
  for place in here missing; do
    target="$work/export.$extension"
    [[ $place == missing ]] && target="$work/no-such-folder/export.$extension"
    cat >"$work/$extension-$place.json" <<JSON
[{"menu": ["File", "Export..."]}, {"file": "$target"}, {"dialog": [2]}]
JSON
    mkdir -p "$work/snap-$extension-$place"
    run play "$sample" "$work/$extension-$place.json" "$work/out.json" --snapshot "$work/snap-$extension-$place" \
      >/dev/null 2>&1
    wanted='^True True$'
    [[ $place == missing ]] && wanted='^False False$'
    check "$extension-folders-$place" 0 "$wanted" -- "$python" -c "$folders" "$work/snap-$extension-$place"
  done
done
finish
