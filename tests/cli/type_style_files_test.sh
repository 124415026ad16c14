#!/usr/bin/env bash
# Type style files: with every module loaded, a played script makes the
# paragraph style "Body" from a letter's first paragraph (DejaVu Serif, then
# redefined at 14 points) and saves the document's styles as house.STY from
# the Styles page's Load/Save popup; a second play loads house.STY into
# another document and applies "Body". Python reads the file's head with
# struct (length, 1, 1, then the host's picture) and the written documents:
# both hold the runs in the style's font and size. Files that are no style
# files (written here by Python: cut short, a swapped or huge length, a
# payload that is no flattened object) each give one alert naming the file
# and import nothing.
# usage: type_style_files_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_style_files "the type module is not built"
  exit 0
fi
python=/usr/bin/python3
text=/pages/0/layers/0/objects/0

# letter.json and other.json: one text each, no styles.
"$python" - "$root/modules/fontstyler/tests/data/kerning-doc.json" "$work" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
o = d["pages"][0]["layers"][0]["objects"][0]
o["frame"] = o["bounds"] = [72.0, 72.0, 200.0, 300.0]
o["content"]["styles"][0]["size"] = 12.0
d["text"]["characterStyles"] = []
d["text"]["paragraphStyles"] = []
o["content"]["chars"] = "Dear reader,\rthe styles follow."
json.dump(d, open(sys.argv[2] + "/letter.json", "w"))
o["content"]["chars"] = "Another letter"
json.dump(d, open(sys.argv[2] + "/other.json", "w"))
PY
cat >"$work/save.json" <<JSON
[{"edit": "$text", "range": [0, 30]},
 {"key": "T", "modifiers": ["control"]},
 {"dialog": [2079, 6]},
 {"dialog": [102]}, {"dialog": [807, 1]}, {"dialog": [808, "Body"]}, {"dialog": [809]},
 {"dialog": [2079, 1]}, {"dialog": [200, "DejaVu Serif"]}, {"dialog": [3]},
 {"dialog": [201, 14]},
 {"dialog": [2079, 6]},
 {"dialog": [102]}, {"dialog": [807, 1]}, {"dialog": [808, "Body"]}, {"dialog": [809]}, {"dialog": [2091]},
 {"dialog": [3]},
 {"dialog": [853, 2]}, {"file": "$work/house.STY"}]
JSON
check save-play 0 '^$' -- run play "$work/letter.json" "$work/save.json" "$work/letter-out.json"

# The head as the file's own byte order has it, and the picture after it.
check file-head 0 '^length matches 1 1 picture LMpc$' -- "$python" -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
length, constant, order = struct.unpack("<III", data[:12])
magic, = struct.unpack("<I", data[12:16])
print("length", "matches" if length == len(data) - 12 else "differs", constant, order,
      "picture", magic.to_bytes(4, "big").decode("latin-1"))' "$work/house.STY"

cat >"$work/load.json" <<JSON
[{"edit": "$text", "range": [0, 14]},
 {"key": "T", "modifiers": ["control"]},
 {"dialog": [2079, 6]},
 {"dialog": [853, 1]}, {"file": "$work/house.STY"},
 {"dialog": [104, 2]}, {"dialog": [3]}]
JSON
check load-play 0 '^$' -- run --snapshot "$work/shots" play "$work/other.json" "$work/load.json" "$work/other-out.json"

report() {
  "$python" - "$1" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
names = {}
for kind in ("characterStyles", "paragraphStyles"):
    for s in d["text"].get(kind, []):
        if s.get("hidden"): continue
        body = s.get("style", s.get("format", {}))
        names[(kind, s["id"])] = s["name"]
        print(kind, s["name"], body.get("font", "-"), body.get("size", "-"))
c = d["pages"][0]["layers"][0]["objects"][0]["content"]
for run in c["runs"]:
    s = c["styles"][run["style"]]
    print("run", run["first"], s.get("font"), s.get("size"), names.get(("characterStyles", s.get("charStyle", 0)), "-"))
for p in c["paragraphs"]:
    print("paragraph", p["first"], names.get(("paragraphStyles", c["formats"][p["format"]].get("styleId", 0)), "-"))
print("objects", len(d["pages"][0]["layers"][0]["objects"]))
PY
}
check letter-styled 0 '^characterStyles Body DejaVu Serif 14.0$
^paragraphStyles Body - -$
^run 0 DejaVu Serif 14.0 Body$
^paragraph 0 Body$' -- report "$work/letter-out.json"
check other-styled 0 '^characterStyles Body DejaVu Serif 14.0$
^paragraphStyles Body - -$
^run 0 DejaVu Serif 14.0 Body$
^paragraph 0 Body$
^objects 1$' -- report "$work/other-out.json"
# The Styles page lists the loaded style and describes it.
check loaded-strip 0 '^C. - Body$' -- "$python" -c '
import glob, json, sys
d = json.load(open(sorted(glob.glob(sys.argv[1] + "/*-fontstyler-2006-end.json"))[-1]))
print([i for i in d["items"] if i["id"] == 104][0]["entries"][1].encode("ascii", "replace").decode())' "$work/shots"
check loaded-description 0 '^Body is: ' -- "$python" -c '
import glob, json, sys
d = json.load(open(sorted(glob.glob(sys.argv[1] + "/*-fontstyler-2002-end.json"))[-1]))
print([i for i in d["items"] if i["id"] == 701][0]["text"])' "$work/shots"

# Files that are no style files.
"$python" - "$work/house.STY" "$work" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
length, = struct.unpack("<I", data[:4])
bad = {
    "short": data[:7],
    "cut": data[:-9],
    "swapped": struct.pack(">I", length) + data[4:],
    "huge": struct.pack("<I", 0xFFFFFFF0) + data[4:],
    "garbage": data[:12] + bytes((i * 13) & 255 for i in range(length)),
}
for name, content in bad.items():
    open("%s/%s.STY" % (sys.argv[2], name), "wb").write(content)
PY
for bad in short cut swapped huge garbage; do
  cat >"$work/load-$bad.json" <<JSON
[{"edit": "$text", "range": [0, 14]},
 {"key": "T", "modifiers": ["control"]},
 {"dialog": [2079, 6]},
 {"dialog": [853, 1]}, {"file": "$work/$bad.STY"}, {"alert": 1}]
JSON
  check "bad-$bad" 0 "\"$bad.STY\" is not a type style file\\." -- \
    run play "$work/other.json" "$work/load-$bad.json" "$work/bad-$bad.json"
  check "bad-$bad-nothing" 0 '^run 0 DejaVu Sans 12.0 -$
^objects 1$' -- report "$work/bad-$bad.json"
done
finish
