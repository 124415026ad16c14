#!/usr/bin/env bash
# Making a macro on the command line: a play script opens the Macros
# palette, drops the selected group on the document grid, names the new
# macro and closes the palette; the written document's macro set holds it,
# with the group's picture, and a conversion keeps it. A drop whose name
# prompt nobody answers makes nothing and fails the script.
# usage: macro_define_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
use_modules Macros

# The sample's group dropped on the document grid and named "Pair of boxes".
cp "$root/tests/cli/data/define-macro.json" "$work/define.json"
check play-defines 0 'define\.json: Enter macro name\.$' -- run --settings "$work/settings" play "$sample" "$work/define.json" "$work/out.json"
check convert-keeps 0 '^$' -- run convert "$work/out.json" "$work/copy.json"
check macro-written 0 '^defined$' -- "$python" -c '
import base64, json, struct, sys
source, out, copy = (json.load(open(p)) for p in sys.argv[1:4])
assert "macros" not in source
macros = out["macros"]
assert len(macros) == 1, macros
macro = macros[0]
assert macro["name"] == "Pair of boxes" and macro["listed"] == 1 and macro["anchorAtPoint"] == 1, macro
assert macro["unlinkOnCreate"] == 0 and macro["entry"][0] >= 2020, macro
group = source["pages"][1]["layers"][0]["objects"][0]
assert macro["sourceBounds"] == group["bounds"] == macro["pictureFrame"], (macro, group["bounds"])
picture = base64.b64decode(macro["picture"])
assert len(picture) == macro["pictureSize"], len(picture)
magic, header, body = struct.unpack_from("<III", picture)
assert magic == int.from_bytes(b"LMpc", "big") and header == 32 and header + body == len(picture), (magic, header, body)
flattened = json.loads(picture[32:])
assert flattened["object"]["kind"] == 99 and len(flattened["object"]["members"]) == 2, flattened["object"]
assert copy["macros"] == macros
# Besides its macro set the document is as it came.
out.pop("macros"); copy.pop("macros")
print("defined")' "$sample" "$work/out.json" "$work/copy.json"

cat >"$work/unnamed.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]},
 {"select": ["/pages/1/layers/0/objects/0"]},
 {"drop": [101, 0]}]
JSON
check unnamed-drop-refused 1 'the user could not do a drop on grid 101 that takes the objects' -- \
  run --settings "$work/settings" play "$sample" "$work/unnamed.json" "$work/unnamed-out.json"
check nothing-written 0 '' -- test ! -e "$work/unnamed-out.json"
cat >"$work/nothing.json" <<'JSON'
[{"menu": ["Palettes", "Macros..."]}, {"drop": [101, 0]}]
JSON
check drop-without-selection 1 'could not do a drop on grid 101$' -- \
  run --settings "$work/settings" play "$sample" "$work/nothing.json" "$work/nothing-out.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-defines 0 'define\.json: Enter macro name\.$' -- \
  run --settings "$work/settings-all" play "$sample" "$work/define.json" "$work/all-out.json"
# The same macro but for its entry, the time it was defined.
check all-modules-same-macros 0 '^same$' -- "$python" -c '
import json, sys
a, b = ([dict(m, entry=None) for m in json.load(open(p))["macros"]] for p in sys.argv[1:3])
print("same" if a == b else "differ")' \
  "$work/out.json" "$work/all-out.json"
finish
