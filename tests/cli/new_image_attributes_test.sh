#!/usr/bin/env bash
# New Image from Selection on the command line with every module loaded: a
# paint object whose document file gives it an attribute level, option and
# blend mode (the attribute extra) hands them to the object made from a
# Marquee rectangle; from a floating selection the level and mode are the
# selection's own (full level, Normal) and the object sits where the
# selection lay; an object without attributes gives none. The document
# files are read with Python's json.
# usage: new_image_attributes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null; then
  skip new_image_attributes "the paint module or ImageMagick is missing"
  exit 0
fi
use_all_modules
convert -seed 3 -size 200x150 plasma: PNG24:"$work/photo.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}'
printf '[%s]\n' "$edit" >"$work/open.json"
check plain-document-plays 0 '^$' -- run play "$work/photo.png" "$work/open.json" "$work/plain.json"
"$python" -c 'import base64, json, struct, sys
d = json.load(open(sys.argv[1]))
o = d["pages"][0]["layers"][0]["objects"][0]
o["attributes"] = {"level": 64, "option": -3}
o["tagged"] = [{"tag": "AtEx", "kind": 0, "data": base64.b64encode(struct.pack("<i", 7)).decode()}]
json.dump(d, open(sys.argv[2], "w"))' "$work/plain.json" "$work/attributed.json"

selected='{"tool": "marq"}, {"press": [20, 10]}, {"release": [80, 50]}'
make='{"context": [50, 30, "New Image from Selection"]}'
printf '[%s, %s, %s]\n' "$edit" "$selected" "$make" >"$work/make.json"
printf '[%s, %s, {"context": [50, 30, "Float"]}, %s]\n' "$edit" "$selected" "$make" >"$work/float.json"
# made.py FILE: the new (last) object's size, place, level, option and mode.
cat >"$work/made.py" <<'PY'
import base64, json, struct, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
made = objects[-1]
attributes = made.get("attributes")
extra = [t for t in made.get("tagged", []) if t["tag"] == "AtEx" and t["kind"] == 0]
mode = struct.unpack("<i", base64.b64decode(extra[0]["data"]))[0] if extra else "-"
print(len(objects), "objects; frame", " ".join(str(int(v)) for v in made["frame"]),
      "; level", attributes["level"] if attributes else "-", "option", attributes["option"] if attributes else "-",
      "mode", mode)
PY
check attributed-plays 0 '^$' -- run play "$work/attributed.json" "$work/make.json" "$work/made.json"
check attributes-arrive 0 '^2 objects; frame 0 0 40 60 ; level 64 option -3 mode 7$' -- \
  "$python" "$work/made.py" "$work/made.json"
check floating-plays 0 '^$' -- run play "$work/attributed.json" "$work/float.json" "$work/floated.json"
check floating-level-and-mode-arrive 0 '^2 objects; frame 10 20 50 80 ; level 255 option -3 mode 1$' -- \
  "$python" "$work/made.py" "$work/floated.json"
check plain-plays 0 '^$' -- run play "$work/plain.json" "$work/make.json" "$work/plain-made.json"
check no-attributes-from-a-plain-object 0 '^2 objects; frame 0 0 40 60 ; level - option - mode -$' -- \
  "$python" "$work/made.py" "$work/plain-made.json"
finish
