#!/usr/bin/env bash
# The page layout on the command line: a document with a master page, layers
# on several pages, transitions, frame durations, an old clear password and a
# macro set goes through `lumaro convert` unchanged but for the password,
# which leaves as a salted hash that Python's crypt module verifies; `lumaro
# render` draws a page with its master's layers; damaged layouts are refused
# with their JSON path and leave nothing behind.
# usage: layout_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
use_modules

check convert-layout 0 '^$' -- run convert "$sample" "$work/a.json"
check convert-layout-again 0 '^$' -- run convert "$work/a.json" "$work/b.json"
check convert-layout-same-bytes 0 '' -- cmp "$work/a.json" "$work/b.json"
check no-password-text 1 '' -- grep -q secret "$work/a.json"
check no-password-field 1 '' -- grep -q '"password"' "$work/a.json"
# What the converted file keeps, read by a JSON reader of its own.
check layout-kept 0 '^kept$' -- "$python" -c '
import json, sys
a = json.load(open(sys.argv[1])); s = json.load(open(sys.argv[2]))
pages = a["pages"]
assert [p.get("link", 0) for p in pages] == [0, 1, 1, 1]
assert pages[1]["transition"] == {"kind": 3, "settings": [20, 5, 2]}
assert [p.get("frameDuration", 100) for p in pages] == [100, 250, 100, 50]
assert pages[2]["layers"][0] == {"layer": 0, "visible": True, "printable": True, "grayed": False}
assert pages[3]["layers"][1]["visible"] is False and pages[3]["layers"][3]["layer"] == 2
assert a["macros"] == s["macros"]
print("kept")' "$work/a.json" "$sample"
# The hash is a standard crypt string: an independent crypt checks it.
check hash-verifies 0 '^verified$' -- "$python" -W ignore -c '
import crypt, json, sys
h = json.load(open(sys.argv[1]))["pages"][3]["layers"][2]["passwordHash"]
assert h.startswith("$y$"), h
assert crypt.crypt("secret", h) == h and crypt.crypt("Secret", h) != h
print("verified")' "$work/a.json"
if command -v mkpasswd >/dev/null; then
  hash=$("$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["pages"][3]["layers"][2]["passwordHash"])' \
    "$work/a.json")
  check hash-verifies-mkpasswd 0 '^match$' -- bash -c \
    '[ "$(mkpasswd --method=yescrypt "secret" "$1")" = "$1" ] && echo match' _ "$hash"
fi

# A page drawn with its master's shared layers: page 2 is the first page
# after the master; the logo is hidden on the last page only.
pixel() {  # pixel PNG X Y: the RGB at a point
  "$python" -c 'import sys; from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB"); print("%d %d %d" % im.getpixel((int(sys.argv[2]), int(sys.argv[3]))))' "$@"
}
check render-page-2 0 '^$' -- run render "$work/a.json" "$work/p2.png" --page 2
check render-page-4 0 '^$' -- run render "$work/a.json" "$work/p4.png" --page 4
check master-background 0 '^220 40 40$' -- pixel "$work/p2.png" 10 10
check master-logo 0 '^40 60 200$' -- pixel "$work/p2.png" 650 50
check own-layer 0 '^30 160 60$' -- pixel "$work/p2.png" 250 250
check logo-hidden-on-page-4 0 '^220 40 40$' -- pixel "$work/p4.png" 650 50

# Damaged layouts: one line naming the JSON path, exit 1, nothing written.
damage() {  # damage NAME PYTHON-STATEMENT PATTERN
  local name=$1 statement=$2 pattern=$3
  "$python" -c "
import json, sys
f = json.load(open(sys.argv[1]))
$statement
json.dump(f, open(sys.argv[2], 'w'))" "$sample" "$work/$name.json"
  check "refuse-$name" 1 "^lumaro: .*$name\\.json: $pattern\$" -- run convert "$work/$name.json" "$work/$name.out.json"
  check "refuse-$name-one-line" 0 '^1$' -- bash -c "'$lumaro' --quiet --modules '$modules' convert '$work/$name.json' \
    '$work/$name.out.json' 2>&1 | wc -l"
  check "refuse-$name-left-nothing" 1 '' -- test -e "$work/$name.out.json"
}
damage missing-layer 'f["pages"][2]["layers"][0]["layer"] = 9' '/pages/2/layers/0/layer: no earlier layer has id 9'
damage twice-on-a-page 'f["pages"][2]["layers"][1]["layer"] = 0' \
  '/pages/2/layers/1/layer: the page holds layer 0 already'
damage picture-size 'f["macros"][0]["pictureSize"] = 12' \
  '/macros/0/pictureSize: 12 disagrees with the picture.s 8 bytes'
damage transition-size 'f["pages"][1]["transition"]["settings"].append(4)' \
  '/pages/1/transition/settings: expected 3 items, found 4'
damage not-a-crypt-string 'f["pages"][3]["layers"][2]["passwordHash"] = "secret"' \
  '/pages/3/layers/2/passwordHash: not a crypt string \(a password hash this host can check\)'

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert 0 '^$' -- run convert "$work/a.json" "$work/all.json"
check all-modules-same-drawing 0 '' -- same_drawing "$work/a.json" "$work/all.json"
finish
