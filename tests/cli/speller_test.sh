#!/usr/bin/env bash
# speller: typing into a text with the corrections switched on in the Auto
# Correct dialog, a misspelling replaced from the right click's suggestion
# menu, a word added in User Added Words, the mark of the word left
# misspelled drawn red under it, and the added word accepted by the next
# run's spell check (the word list kept in the user's data folder), all with
# every module loaded.
# usage: speller_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$(dirname "$lumaro")/lumaro.dic" ]; then
  skip speller "no dictionary beside the driver (package wamerican)"
  exit 0
fi
use_all_modules
# The user's dictionary is made in the user's data folder at the first
# start: this run's own.
export XDG_DATA_HOME=$work/data
account=$(/usr/bin/python3 -c 'import os, pwd; print(pwd.getpwuid(os.geteuid()).pw_name)')

letter() {  # letter OUT TEXT: the sample's settings, one text object
  /usr/bin/python3 - "$root/samples/styled-text.json" "$1" "$2" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
content = {"chars": sys.argv[3], "styles": [{"font": "DejaVu Sans", "size": 12.0, "style": 0}],
           "runs": [{"first": 0, "style": 0}], "formats": [{"alignment": 0}],
           "paragraphs": [{"first": 0, "format": 0}]}
text = {"id": 0, "kind": 2, "name": "letter", "bounds": [40.0, 40.0, 240.0, 400.0],
        "frame": [40.0, 40.0, 240.0, 400.0], "fill": 0, "content": content}
doc["pages"][0]["layers"][0]["objects"] = [text]
json.dump(doc, open(sys.argv[2], "w"))
PY
}
chars() { /usr/bin/python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]["chars"])' "$1"; }

letter "$work/letter.json" ""
cat > "$work/typing.json" <<'JSON'
[
  {"menu": ["Links", "&Auto Correct..."]},
  {"dialog": [103]}, {"dialog": [104]},
  {"dialog": [106, "teh"]}, {"dialog": [107, "the"]}, {"dialog": [109]},
  {"dialog": [1]},
  {"edit": "/pages/0/layers/0/objects/0", "range": [0, 0]},
  {"type": "wrold "}, {"type": "teh "}, {"type": "monday "},
  {"key": "CapsLock"}, {"type": "hELLO "}, {"type": "zzqx "},
  {"context": [47, 47, "world"]},
  {"menu": ["Links", "S&how Added Words..."]},
  {"dialog": [554, "Lumaro"]}, {"dialog": [552]}, {"dialog": [1]}
]
JSON
check play-typing 0 '^$' -- run play "$work/letter.json" "$work/typing.json" "$work/out.json"
check corrected-while-typing 0 '^world the Monday Hello zzqx $' -- chars "$work/out.json"
check render-typed 0 '^$' -- run render "$work/out.json" "$work/out.png"
if [ -x /usr/bin/convert ]; then
  # Every red pixel of the page (the bar's edges are blended with white, so
  # within 40% of pure red; the rest made black) lies in one thin bar under
  # "zzqx", the last word of the line: "world" lost its mark.
  check misspelled-underline 0 '^ok$' -- /usr/bin/python3 - "$work/out.png" <<'PY'
import subprocess, sys
box = subprocess.run(["/usr/bin/convert", sys.argv[1], "-fuzz", "40%", "-fill", "black", "+opaque", "#FF0000", "-trim",
                      "-format", "%w %h %X %Y", "info:"], capture_output=True, text=True, check=True).stdout.split()
w, h, x, y = (int(v) for v in box)
ok = 20 <= w <= 40 and h <= 3 and x > 150 and 48 <= y <= 60
print("ok" if ok else "red bar %dx%d at %+d%+d" % (w, h, x, y))
PY
fi

# The next run knows the added word: only the stranger is offered.
letter "$work/second.json" "Lumaro zzqx"
cat > "$work/check.json" <<'JSON'
[
  {"menu": ["Links", "Spell Check &Document..."]},
  {"dialog": [258, "fixed"]}, {"dialog": [251]}
]
JSON
check play-check 0 'The spell check is complete' -- run play "$work/second.json" "$work/check.json" "$work/checked.json"
check added-word-kept 0 '^Lumaro fixed$' -- chars "$work/checked.json"

# The word list is the account's, in the data folder; nothing is written
# beside the program, whatever $USER says.
check word-list-in-data-folder 0 '' -- test -s "$XDG_DATA_HOME/lumaro/$account.DIC"
beside() { USER="../../escape-$$" run "$@" >/dev/null 2>&1; ls "$(dirname "$lumaro")" | grep '\.DIC$' | wc -l; }
check nothing-beside-program 0 '^0$' -- beside play "$work/second.json" "$work/check.json" "$work/escaped.json"
finish
