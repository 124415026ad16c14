#!/usr/bin/env bash
# Plug-in objects on the command line: a document with the object probe's
# two objects on its protected layer, tied by an attachment, goes through
# convert byte for byte with its owner and without it; without it render
# draws their frames; damaged attachments and plug-in data are refused by
# place with nothing written.
# usage: objects_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"

layer='{"name": "Probe Layer", "visible": true, "printable": true, "locked": false, "grayed": false,
  "hasColor": false, "whiteFill": false, "protected": true, "protectedBy": "OPRB", "restricted": false,
  "special": false, "shared": false, "notEditable": false, "notExportable": false, "objects": [
  {"kind": 52, "bounds": [100, 100, 200, 300], "frame": [100, 100, 200, 300], "owner": "OPRB", "id": 0,
   "plugin": "QlJQTwAAAAA=", "pluginSize": 8},
  {"kind": 52, "bounds": [300, 100, 400, 300], "frame": [300, 100, 400, 300], "owner": "OPRB", "id": 1,
   "plugin": "QlJQTwEAAAA=", "pluginSize": 8}]}'
attachments='[{"id": 2, "owner": "OPRB", "mask": 117440511, "key": 0, "members": [0, 1], "data": "AAAAAAEAAAA="}]'
/usr/bin/python3 - "$sample" "$work/doc.json" "$work/plain.json" "$layer" "$attachments" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
json.dump(doc, open(sys.argv[3], "w"))
doc["pages"][0]["layers"].append(json.loads(sys.argv[4]))
doc["attachments"] = json.loads(sys.argv[5])
json.dump(doc, open(sys.argv[2], "w"))
PY

use_modules objectprobe
check convert 0 '^$' -- run convert "$work/doc.json" "$work/copy.json"
check convert-again 0 '^$' -- run convert "$work/copy.json" "$work/again.json"
check convert-again-same-bytes 0 '' -- cmp "$work/copy.json" "$work/again.json"
check keeps-attachment 0 '' -- grep -q '"attachments"' "$work/copy.json"
check keeps-protector 0 '' -- grep -q '"protectedBy": "OPRB"' "$work/copy.json"

# The owner absent: the objects survive as they were stored.
use_modules
check convert-without-owner 0 '^$' -- run convert "$work/copy.json" "$work/orphan.json"
check convert-without-owner-same-bytes 0 '' -- cmp "$work/copy.json" "$work/orphan.json"
check render-without-owner 0 '^$' -- run render "$work/copy.json" "$work/frames.png" --dpi 72
check render-plain 0 '^$' -- run render "$work/plain.json" "$work/plain.png" --dpi 72
if command -v compare >/dev/null; then
  # The frames' outlines are the only difference from the page without them.
  differing=$(compare -metric AE "$work/frames.png" "$work/plain.png" null: 2>&1 || true)
  check render-draws-frames 0 '' -- test "${differing%% *}" -gt 500
  echo "     $differing pixels differ"
else
  skip render-draws-frames "ImageMagick is not installed"
fi

# Damaged documents: a one-line error naming the place, exit 1, nothing written.
damage() {  # damage NAME PYTHON-STATEMENT WHERE
  local name=$1 statement=$2 where=$3
  /usr/bin/python3 -c "import json,sys; f=json.load(open(sys.argv[1])); $statement; json.dump(f, open(sys.argv[2], 'w'))" \
    "$work/doc.json" "$work/$name.json"
  check "refuses-$name" 1 "^lumaro: .*$name\.json: $where: " -- run convert "$work/$name.json" "$work/$name-out.json"
  check "refuses-$name-writes-nothing" 1 '' -- test -e "$work/$name-out.json"
}
probe_layer='f["pages"][0]["layers"][-1]'
damage missing-member 'f["attachments"][0]["members"][1] = 9' '/attachments/0/members/1'
damage attachment-cycle \
  'f["attachments"][0]["members"].append(3); f["attachments"].append({"id": 3, "owner": "OPRB", "mask": 0, "key": 1, "members": [2]})' \
  '/attachments/0/members/2'
damage plugin-size "$probe_layer"'["objects"][1]["pluginSize"] = 12' '/pages/0/layers/[0-9]+/objects/1/pluginSize'
damage byte-order 'f["byteOrder"] = "both"' '/byteOrder'

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/doc.json" "$work/all.json"
check all-modules-same-drawing 0 '' -- same_drawing "$work/copy.json" "$work/all.json"
finish
