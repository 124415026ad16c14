#!/usr/bin/env bash
# An old document holding objects of kinds no module converts: the import
# checker names each left-out kind in one warning, from convert and from play
# alike, and the written document indeed lacks those objects while it keeps
# the ones a module took and placeholders of those no module makes; a
# document whose objects all convert opens quietly.
# The modules are those a user has: the test probes stand in for the checker.
# usage: import_check_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_shipped_modules

/usr/bin/python3 "$make_v3" "$work/plugins.LMS" --plugins
said=$(run convert "$work/plugins.LMS" "$work/plugins.json" 2>&1)
check convert-writes 0 '' -- test -s "$work/plugins.json"
# The fixture's grids ('GrdM' objects), circle and cube have no module of
# theirs: the one warning names those three kinds in the order met, and the
# written layer holds the illustration, which a module took, between the
# placeholders (owner 'unkn') of the OLE object and of the code nobody knows.
check convert-names-dropped-kinds 0 '^ok$' -- /usr/bin/python3 - "$work/plugins.json" "$said" <<'PY'
import json, re, sys
doc = json.load(open(sys.argv[1]))
layer = next(l for l in doc["pages"][0]["layers"] if l.get("name") == "Plugins")
kept = [o.get("owner") for o in layer["objects"]]
lines = [l for l in sys.argv[2].splitlines() if "No loaded module converts" in l]
assert len(lines) == 1, sys.argv[2]
named = re.findall(r"'(.{4})'", lines[0].split("were left out:")[1])
assert named == ["GrdM", "CCir", "Cube"], named
assert kept == ["unkn", "EGIN", "unkn"], kept
print("ok")
PY
# The placeholders keep their records' frames, and keep them through the
# document file.
frames() {
  /usr/bin/python3 -c '
import json, sys
layer = next(l for l in json.load(open(sys.argv[1]))["pages"][0]["layers"] if l["name"] == "Plugins")
print(" ".join("%s:%d" % (o["owner"], o["frame"][0]) for o in layer["objects"]))' "$1"
}
check placeholder-frames 0 '^unkn:140 EGIN:170 unkn:200$' -- frames "$work/plugins.json"
check save-placeholders 0 '^$' -- run convert "$work/plugins.json" "$work/again.json"
check placeholders-kept 0 '^unkn:140 EGIN:170 unkn:200$' -- frames "$work/again.json"

# play says the same of the document it opened.
echo '[]' >"$work/nothing.json"
check play-warns 0 "nothing.json: .*No loaded module converts .* were left out: 'GrdM', 'CCir', 'Cube'\\." -- \
  run play "$work/plugins.LMS" "$work/nothing.json" "$work/played.json"

# Without unknown kinds nothing is said.
/usr/bin/python3 "$make_v3" "$work/plain.LMS"
check plain-quiet 0 '^$' -- run convert "$work/plain.LMS" "$work/plain.json"
finish
