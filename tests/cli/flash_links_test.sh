#!/usr/bin/env bash
# Objects that carry links (given through the URL Tag palette) become
# invisible buttons of the movie, each over its object's area, opening the
# link as stored when the pointer is released over it; objects without a
# link get none. Read back by an SWF parser no one here wrote.
# usage: flash_links_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! /usr/bin/python3 -c 'import yaswfp' 2>/dev/null; then
  skip flash-links "python3-yaswfp is not installed"
  exit 0
fi
use_all_modules
python=/usr/bin/python3

# One page of three rectangles (top, left, bottom, right): 100 50 120 150,
# 200 50 260 150 and 300 80 340 130.
check fixture 0 '' -- "$python" -c 'import json, sys
sys.path.insert(0, sys.argv[1])
import gradient_fixture as gf
gf.SAMPLE = sys.argv[2]
def box(top, left, bottom, right):
    r = gf.rect(top, left, 0, bottom - top, right - left, pen=False)
    r["bounds"] = list(r["frame"])
    return r
doc = gf.document([], [box(100, 50, 120, 150), box(200, 50, 260, 150), box(300, 80, 340, 130)], size=(800.0, 612.0))
json.dump(doc, open(sys.argv[3], "w"))' "$here" "$sample" "$work/plain.json"
check convert-in 0 '^$' -- run convert "$work/plain.json" "$work/in.json"
url_tag_palette "$work/in.json"
check palette 0 '' -- test -n "$url_field" -a -n "$url_assign"
tag() { url_tag 0 "$@"; }  # tag OBJECT TEXT
printf '[{"menu": ["Palettes", "URL Tag..."]}, %s, %s]' "$(tag 0 'Docs/Index.HTML')" \
  "$(tag 2 'http://a.example/a b?q=1')" >"$work/tag.json"
check tag 0 '^$' -- run play "$work/in.json" "$work/tag.json" "$work/linked.json"
check swf 0 '^$' -- run convert "$work/linked.json" "$work/linked.swf"
buttons="$python $here/swf_buttons.py"
# Two buttons, in the objects' order, each over its rectangle (twips), with
# nothing to show in its visible states; the three rectangles still drawn.
check buttons 0 '^button u:- o:- d:- h:area release \[Docs/Index\.HTML\] \[\] 2000 1000 2400 3000$
^button u:- o:- d:- h:area release \[http://a\.example/a b\?q=1\] \[\] 6000 1600 6800 2600$
^shapes 2000 1000 2400 3000, 4000 1000 5200 3000, 6000 1600 6800 2600$' -- $buttons "$work/linked.swf"
# A page taller than a movie's stage is scaled down: the buttons with it.
"$python" -c 'import json, sys
doc = json.load(open(sys.argv[1]))
doc["document"]["pageSize"] = [612.0, 1600.0]
doc["pages"][0]["rect"] = [0.0, 0.0, 1600.0, 612.0]
json.dump(doc, open(sys.argv[2], "w"))' "$work/linked.json" "$work/tall.json"
check tall-swf 0 '^$' -- run convert "$work/tall.json" "$work/tall.swf"
check tall-buttons-over-shapes 0 '^over 0 and 2$' -- "$python" -c 'import subprocess, sys
lines = subprocess.run(sys.argv[1:], capture_output=True, text=True, check=True).stdout.splitlines()
hits = [l.split()[-4:] for l in lines if l.startswith("button")]
shapes = [s.split() for s in lines[-1][len("shapes "):].split(", ")]
print("over " + " and ".join(str(shapes.index(h)) for h in hits if h in shapes) + ("" if len(hits) == 2 else " of %d" % len(hits)))' \
  $buttons "$work/tall.swf"
# Without links the movie is as before: no button.
check plain-swf 0 '^$' -- run convert "$work/in.json" "$work/plain.swf"
check plain-no-buttons 0 '^shapes 2000 1000 2400 3000, 4000 1000 5200 3000, 6000 1600 6800 2600$' -- \
  $buttons "$work/plain.swf"
# Web buttons, drawn by the test's stand-in owner in the colour of their
# state (red normal, green rollover, blue pressed): each becomes a button
# showing its three captured pictures; one with a link opens it, one
# without opens nothing; lossless pictures keep the colours exactly.
"$python" -c 'import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
def button(top, left, state):
    frame = [top, left, top + 20.0, left + 40.0]
    data = base64.b64encode(struct.pack("<4i", 1, 1, 1, state)).decode()
    return {"kind": 52, "owner": "CWEB", "frame": frame, "bounds": frame, "plugin": data, "pluginSize": 16}
doc["pages"][0]["layers"][0]["objects"] = [button(100.0, 50.0, 2), button(200.0, 50.0, 0)]
json.dump(doc, open(sys.argv[2], "w"))' "$work/in.json" "$work/web.json"
printf '[{"menu": ["Palettes", "URL Tag..."]}, %s]' "$(tag 1 'https://example.org/Go')" >"$work/webtag.json"
check web-tag 0 '^$' -- run play "$work/web.json" "$work/webtag.json" "$work/weblinked.json"
check web-swf 0 '^$' -- run --set 2051=2 convert "$work/weblinked.json" "$work/web.swf"
check web-buttons 0 '^button u:40x20#ff0000 o:40x20#00ff00 d:40x20#0000ff h:40x20#ff0000 none \[\] \[\] none$
^button u:40x20#ff0000 o:40x20#00ff00 d:40x20#0000ff h:area release \[https://example\.org/Go\] \[\] 4000 1000 4400 1800$' -- \
  $buttons "$work/web.swf"
# The document keeps each button's own state: saved again, as it was.
check web-resave 0 '^$' -- run convert "$work/weblinked.json" "$work/weblinked-again.json"
check web-same 0 '' -- same_drawing "$work/weblinked.json" "$work/weblinked-again.json"
# Without the URL engine no object has a link; the export goes on silently.
use_modules Flash
check no-engine-swf 0 '^$' -- run convert "$work/linked.json" "$work/alone.swf"
check no-engine-no-buttons 0 '^shapes 2000 1000 2400 3000, 4000 1000 5200 3000, 6000 1600 6800 2600$' -- \
  $buttons "$work/alone.swf"
finish
