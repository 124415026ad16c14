#!/usr/bin/env bash
# Smart lines on the command line: a line drawn with each smart-line tool is
# saved with the document and reopens with the same record (a second save is
# byte for byte the first); the page with it renders.
# usage: smart_lines_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_modules connector
python=/usr/bin/python3

# lines DOC: the owner and the stored bytes' length of each plug-in object.
lines() {
  "$python" -c 'import base64, json, sys
d = json.load(open(sys.argv[1]))
for o in d["pages"][0]["layers"][0]["objects"]:
    if o["kind"] == 52:
        print(o["owner"], len(base64.b64decode(o["plugin"])))' "$1"
}

check fixture 0 '' -- "$python" "$here/morphsteps_fixture.py" "$work"
for n in 1 2 3 4 5; do
  printf '[{"tool": "OLn%s"}, {"press": [300, 300]}, {"move": [350, 320]}, {"release": [400, 340]}]' "$n" \
    > "$work/line$n.json"
  check "tool-$n-saves" 0 '^$' -- run play "$work/shapes.json" "$work/line$n.json" "$work/lined$n.json"
  check "tool-$n-line-kept" 0 '^OLnk 56$' -- lines "$work/lined$n.json"
  check "tool-$n-reopens" 0 '^$' -- run convert "$work/lined$n.json" "$work/again$n.json"
  check "tool-$n-same-record" 0 '' -- cmp "$work/lined$n.json" "$work/again$n.json"
done
check renders 0 '^$' -- run render "$work/lined1.json" "$work/lined1.png"

finish
