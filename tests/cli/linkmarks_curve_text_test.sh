#!/usr/bin/env bash
# Links on curve text through the URL palette, every module loaded: a text
# bound to a circle selected, a URL typed and assigned gives every character
# the link (the document file keeps it, as a reader of its own finds); the
# HTML export's image map has one polygon per placed character, each
# standing on the circle and turned with it; characters selected while the
# text is edited in place take a link of their own, and the field then
# counts the text's URLs; Unassign takes every link away again.
# usage: linkmarks_curve_text_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! command -v xmllint >/dev/null; then
  skip linkmarks-curve-text "xmllint is not installed"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
checker=$here/curve_text_links_check.py
bound=$root/modules/pathglyph/tests/data/bound.json
curve=/pages/0/layers/0/objects/0
url=http://www.example.org
palette='{"menu": ["Palettes", "URL Tag..."]}'

# The field's text as the palette showed it last.
field_shown() {
  "$python" -c 'import glob, json, sys
shown = [json.load(open(p)) for p in sorted(glob.glob(sys.argv[1] + "/*.json"))]
last = [s for s in shown if isinstance(s, dict) and s.get("dialog") == 100][-1]
print("field:", [i["text"] for i in last["items"] if i["id"] == 1000][0])' "$1"
}

printf '[{"select": ["%s"]}, %s, {"dialog": [1000, "www.example.org"]}, {"dialog": [167]}]' "$curve" "$palette" \
  >"$work/whole.json"
check whole 0 '^$' -- run --snapshot "$work/whole-shots" play "$bound" "$work/whole.json" "$work/whole-out.json"
check whole-links 0 "^0 22 $url\$
^end\$" -- "$python" "$checker" links "$work/whole-out.json"
check whole-field 0 "^field: $url\$" -- field_shown "$work/whole-shots"

check html 0 '^$' -- run convert "$work/whole-out.json" "$work/out.htm" --set bSeparatePages=0 --set iExportMode=1 \
  --set bCreateFolder=0
# Every area links the URL.
check html-hrefs 0 '^0$' -- xmllint --html --xpath "count(//area[@href != '$url'])" "$work/out.htm"
check html-table 0 '^table ' -- "$python" "$here/html_table_cells.py" "$work/out.htm"
"$python" "$here/html_table_cells.py" "$work/out.htm" >"$work/places.txt"
check html-areas-on-the-circle 0 '^ok [0-9]+$' -- "$python" "$checker" map "$work/whole-out.json" "$work/out.htm" \
  "$work/places.txt" circle
# The same text with its characters kept upright (its flags' bit 1): the
# areas stay upright too, too shallow where the circle runs up and down.
"$python" - "$work/whole-out.json" "$work/upright.json" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
curve = next(o for p in doc["pages"] for l in p["layers"] for o in l["objects"] if o.get("owner") == "LmTe")
block = bytearray(base64.b64decode(curve["plugin"]))
at = 4 if struct.unpack_from("<I", block, len(block) - 16)[0] == 100564 else 0
struct.pack_into("<I", block, at + 152, struct.unpack_from("<I", block, at + 152)[0] | 1)
curve["plugin"] = base64.b64encode(bytes(block)).decode()
json.dump(doc, open(sys.argv[2], "w"))
PY
check upright-html 0 '^$' -- run convert "$work/upright.json" "$work/upright.htm" --set bSeparatePages=0 \
  --set iExportMode=1 --set bCreateFolder=0
"$python" "$here/html_table_cells.py" "$work/upright.htm" >"$work/upright-places.txt"
check upright-areas-upright 1 '^the areas are shallow' -- "$python" "$checker" map "$work/upright.json" \
  "$work/upright.htm" "$work/upright-places.txt" circle

# In place: the last four characters ("wing") selected and linked; the
# rest keep the first link. After the edit the field counts two URLs.
press='{"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]}'
left='{"key": "Left", "modifiers": ["shift"]}'
printf '[%s, %s, %s, %s, %s, %s, {"dialog": [1000, "http://b.example/"]}, {"dialog": [167]}, {"key": "Escape"},
  {"select": ["%s"]}]' "$press" "$palette" "$left" "$left" "$left" "$left" "$curve" >"$work/range.json"
check range 0 '^$' -- run --snapshot "$work/range-shots" play "$work/whole-out.json" "$work/range.json" \
  "$work/range-out.json"
check range-links 0 "^0 17 $url\$
^17 21 http://b.example/\$
^21 22 $url\$
^end\$" -- "$python" "$checker" links "$work/range-out.json"
check range-field 0 '^field: Number of URLs in text object-2$' -- field_shown "$work/range-shots"
# The SVG export links each range of one URL on its own: an "a" per range
# in the characters' order, holding one four-cornered area per character,
# laid over the drawn text, which no link wraps (Python's XML reader).
check range-svg 0 '^$' -- run convert "$work/range-out.json" "$work/range.svg"
check range-svg-valid 0 '' -- xmllint --noout "$work/range.svg"
check range-svg-links 0 "^$url 17 corners 4 drawn 0
^http://b.example/ 4 corners 4 drawn 0
^$url 1 corners 4 drawn 0
^end\$" -- "$python" -c 'import sys, xml.etree.ElementTree as tree
svg, href = "{http://www.w3.org/2000/svg}", "{http://www.w3.org/1999/xlink}href"
for a in tree.parse(sys.argv[1]).getroot().iter(svg + "a"):
    areas = list(a.iter(svg + "polygon"))
    corners = {len(p.get("points").split()) for p in areas}
    drawn = sum(1 for e in a.iter() if e.tag in (svg + "use", svg + "path", svg + "text"))
    print(a.get(href), len(areas), "corners", *sorted(corners), "drawn", drawn)
print("end")' "$work/range.svg"

# Unassign URL from Selection, from the pop-up, on the curve text with one
# URL (with two the entry is not offered).
unassign=$("$python" "$here/snapshot_items.py" "$work/whole-shots" 100 --kind popup)
printf '[{"select": ["%s"]}, %s, {"dialog": [%s, {"menu": "Unassign URL from Selection"}]}]' "$curve" "$palette" \
  "$unassign" >"$work/unassign.json"
check unassign 0 '^$' -- run play "$work/whole-out.json" "$work/unassign.json" "$work/unassign-out.json"
check unassign-offered-for-one-url 1 'could not do enabled entry' -- run play "$work/range-out.json" \
  "$work/unassign.json" "$work/unassign-two.json"
check unassigned 0 '^end$' -- "$python" "$checker" links "$work/unassign-out.json"
finish
