#!/usr/bin/env bash
# Version 3 plug-in records no module of the system makes, the modules a
# user has loaded: an embedded OLE object and a record of a code nobody
# knows open as placeholders (owner 'unkn') with their records' frames, kept
# when the document is saved and opened again; the records of owners that
# are not loaded (grids, circles, cubes) are reported once and left out.
# usage: legacydoc_placeholders_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_shipped_modules

/usr/bin/python3 "$make_v3" "$work/plugins.LMS" --plugins
check open-plugins 0 "^lumaro: .*plugins\.LMS: No loaded module converts these kinds .* 'GrdM', 'CCir', 'Cube'\.$" -- \
  run convert "$work/plugins.LMS" "$work/plugins.json"
listing() {
  /usr/bin/python3 -c '
import json, sys
layer = next(l for l in json.load(open(sys.argv[1]))["pages"][0]["layers"] if l["name"] == "Plugins")
print(" ".join("%s:%s:%d" % (o["kind"], o.get("owner"), o["frame"][0]) for o in layer["objects"]))' "$1"
}
check placeholders 0 '^52:unkn:140 52:EGIN:170 52:unkn:200$' -- listing "$work/plugins.json"
check save-placeholders 0 '^$' -- run convert "$work/plugins.json" "$work/again.json"
check placeholders-kept 0 '^52:unkn:140 52:EGIN:170 52:unkn:200$' -- listing "$work/again.json"

finish
