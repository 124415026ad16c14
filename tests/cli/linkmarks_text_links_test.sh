#!/usr/bin/env bash
# Links on text through the URL palette: a URL given to four selected
# characters of a text in edit, to a whole text object, and taken away
# again. The document file keeps each run's link; the SVG export puts an
# "a" around exactly the linked characters, as xmllint reads them; the
# palette's field tells what the text carries.
# usage: linkmarks_text_links_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
if ! command -v xmllint >/dev/null; then
  skip linkmarks-text-links "xmllint is not installed"
  exit 0
fi
use_all_modules
python=/usr/bin/python3
styled=$root/samples/styled-text.json
text=/pages/0/layers/0/objects/0
url=http://www.example.org

# The field's text as the palette showed it last.
field_shown() {
  "$python" -c 'import glob, json, sys
shown = [json.load(open(p)) for p in sorted(glob.glob(sys.argv[1] + "/*.json"))]
last = [s for s in shown if s["dialog"] == 100][-1]
print("field:", [i["text"] for i in last["items"] if i["id"] == 1000][0])' "$1"
}
# The linked runs of the text object: first character, end, URL.
linked_runs() {
  "$python" -c 'import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
content = doc["pages"][0]["layers"][0]["objects"][0]["content"]
blocks = base64.b64decode(doc["blocks"])
# The extension table: a block of owner "pceg" (stored reversed), id 1.
at = blocks.find(b"gecp\x01\x00\x00\x00")
records = []
if at >= 0:
    size = struct.unpack_from("<I", blocks, at + 8)[0]
    table = blocks[at + 12: at + 12 + size]
    count = struct.unpack_from("<I", table, 0)[0]
    pos = 56
    for _ in range(count):
        a_size, _, b_size = struct.unpack_from("<III", table, pos + 12)
        records.append(table[pos + 72 + a_size: pos + 72 + a_size + b_size].split(b"\0")[0].decode())
        pos += 72 + a_size + b_size
runs = content["runs"] + [{"first": len(content["chars"])}]
for run, after in zip(runs, runs[1:]):
    style = content["styles"][run["style"]]
    if style.get("flags", 0) & 0x40000:
        print(run["first"], after["first"], records[style["extension"] - 1])
print("end")' "$1"
}
svg_links() {  # svg_links FILE: each "a" with its link and its characters
  xmllint --xpath '//*[local-name()="a"]' "$1" 2>/dev/null | "$python" -c 'import re, sys
for href, inner in re.findall(r"<a xlink:href=\"([^\"]*)\"[^>]*>(.*?)</a>", sys.stdin.read()):
    print(href, repr(re.sub(r"<[^>]*>", "", inner)))
print("end")'
}

# Characters 6 to 10 ("sans") selected in the text being edited.
printf '[{"edit": "%s", "range": [6, 10]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [1000, "www.example.org"]},
  {"dialog": [167]}]' "$text" >"$work/range.json"
check range 0 '^$' -- run --snapshot "$work/range-shots" play "$styled" "$work/range.json" "$work/range-out.json"
check range-runs 0 "^6 10 $url\$
^end\$" -- linked_runs "$work/range-out.json"
mkdir -p "$work/svg"
check range-svg 0 '^$' -- run convert "$work/range-out.json" "$work/svg/range.svg"
check range-svg-valid 0 '' -- xmllint --noout "$work/svg/range.svg"
check range-svg-links 0 "^$url 'sans'\$
^end\$" -- svg_links "$work/svg/range.svg"
# The PDF export links exactly the run: one annotation whose rectangle is
# the box poppler gives the word "sans," less the comma's advance in the
# font's own metrics (fontTools), within a point.
if command -v qpdf >/dev/null && command -v pdftotext >/dev/null; then
  check range-pdf 0 '^$' -- run convert "$work/range-out.json" "$work/range.pdf"
  check range-pdf-link 0 "^1 u:$url box ok\$" -- "$python" -c 'import json, re, subprocess, sys
from fontTools.ttLib import TTFont
pdf = sys.argv[1]
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-key=qpdf", pdf], capture_output=True, check=True).stdout)
links = []
def walk(value):
    if isinstance(value, dict):
        if value.get("/Subtype") == "/Link": links.append(value)
        for inner in value.values(): walk(inner)
    elif isinstance(value, list):
        for inner in value: walk(inner)
walk(doc["qpdf"][1:])
height = float(re.search(r"Page size:\s+[\d.]+ x ([\d.]+)", subprocess.run(["pdfinfo", pdf], capture_output=True,
                                                                            text=True).stdout).group(1))
words = subprocess.run(["pdftotext", "-bbox", pdf, "-"], capture_output=True, text=True).stdout
box = [float(v) for v in re.search(r"xMin=\"([\d.]+)\" yMin=\"([\d.]+)\" xMax=\"([\d.]+)\" yMax=\"([\d.]+)\">sans,<",
                                    words).groups()]
font = TTFont(subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans"], capture_output=True, text=True).stdout)
comma = font["hmtx"][font.getBestCmap()[ord(",")]][0] * 14.0 / font["head"].unitsPerEm
x1, y1, x2, y2 = links[0]["/Rect"]
have = (min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2))
want = (box[0], height - box[3], box[2] - comma, height - box[1])
ok = all(abs(a - b) <= 1.0 for a, b in zip(have, want))
print(len(links), links[0]["/A"]["/URI"], "box", "ok" if ok else (have, want))' "$work/range.pdf"
fi
# A run link naming a record the document lacks is dropped on load, with
# one line; the text stays.
"$python" -c 'import json, sys
doc = json.load(open(sys.argv[1]))
for style in doc["pages"][0]["layers"][0]["objects"][0]["content"]["styles"]:
    if style.get("flags", 0) & 0x40000: style["extension"] = 99
json.dump(doc, open(sys.argv[2], "w"))' "$work/range-out.json" "$work/dangling.json"
check dangling-svg 0 'name no record of the extension table' -- run convert "$work/dangling.json" "$work/svg/dangling.svg"
check dangling-svg-links 0 '^end$' -- svg_links "$work/svg/dangling.svg"
check dangling-text-kept 0 '^1$' -- xmllint --xpath 'count(//*[local-name()="text"][contains(., "Plain sans")])' \
  "$work/svg/dangling.svg"
# A caret inside the link shows its URL; the text object selected shows
# that one URL covers part of it.
printf '[{"edit": "%s", "range": [8, -1]}, {"menu": ["Palettes", "URL Tag..."]}]' "$text" >"$work/caret.json"
check caret 0 '^$' -- run --snapshot "$work/caret-shots" play "$work/range-out.json" "$work/caret.json" "$work/caret-out.json"
check caret-field 0 "^field: $url\$" -- field_shown "$work/caret-shots"
printf '[{"select": ["%s"]}, {"menu": ["Palettes", "URL Tag..."]}]' "$text" >"$work/part.json"
check part 0 '^$' -- run --snapshot "$work/part-shots" play "$work/range-out.json" "$work/part.json" "$work/part-out.json"
check part-field 0 '^field: Number of URLs in text object-1$' -- field_shown "$work/part-shots"

# The text object selected: all of its text gets the URL, kept in the file.
printf '[{"select": ["%s"]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [1000, "www.example.org"]},
  {"dialog": [167]}, {"select": ["%s"]}]' "$text" "$text" >"$work/whole.json"
check whole 0 '^$' -- run --snapshot "$work/whole-shots" play "$styled" "$work/whole.json" "$work/whole-out.json"
check whole-field 0 "^field: $url\$" -- field_shown "$work/whole-shots"
check whole-svg 0 '^$' -- run convert "$work/whole-out.json" "$work/svg/whole.svg"
# Every character the SVG shows lies inside a link.
check whole-svg-covered 0 "^covered True 61 $url\$" -- "$python" -c 'import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
svg, xlink = "{http://www.w3.org/2000/svg}", "{http://www.w3.org/1999/xlink}href"
shown = "".join("".join(t.itertext()) for t in root.iter(svg + "text"))
links = list(root.iter(svg + "a"))
linked = "".join("".join(a.itertext()) for a in links)
print("covered", shown == linked, len(shown.replace(" ", "")), *sorted({a.get(xlink) for a in links}))' \
  "$work/svg/whole.svg"

# Unassign URL from Selection takes every link off the text.
popup=$("$python" "$here/snapshot_items.py" "$work/whole-shots" 100 --kind popup)
printf '[{"select": ["%s"]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [%s, {"menu": "Unassign URL from Selection"}]}]' \
  "$text" "$popup" >"$work/unassign.json"
check unassign 0 '^$' -- run play "$work/whole-out.json" "$work/unassign.json" "$work/unassigned.json"
check unassigned-runs 0 '^end$' -- linked_runs "$work/unassigned.json"
# Saving drops the link record no text uses any more: the table the whole
# text's link made holds one record, the saved one after Unassign none.
table_records() {
  "$python" -c 'import json, sys
sys.path.insert(0, sys.argv[1])
import extension_table_doc as table
print(table.check(table.table_of(table.blocks_of(json.load(open(sys.argv[2])))[1])))' "$here" "$1"
}
check linked-table 0 '^records 1 bytes 1[0-9][0-9]$' -- table_records "$work/whole-out.json"
check unassigned-table 0 '^records 0 bytes 56$' -- table_records "$work/unassigned.json"
check unassigned-svg 0 '^$' -- run convert "$work/unassigned.json" "$work/svg/unassigned.svg"
check unassigned-svg-links 0 '^end$' -- svg_links "$work/svg/unassigned.svg"

# With the slicer's selector current and two slices selected on it, Assign
# works on them, one URL step each: the slicer hands its selection to the
# host's, so the slices are the selection before and after. The slices' layer
# is the slicer's own, which refuses the URL: each slice says so, as a
# refusal rather than a shortage of memory.
cat >"$work/slices.json" <<'JSON'
[{"tool": "IMSC"}, {"press": [20, 20]}, {"move": [60, 60]}, {"release": [100, 100]},
 {"tool": "IMSC"}, {"press": [200, 20]}, {"move": [240, 60]}, {"release": [300, 100]},
 {"tool": "IMSS"}, {"press": [5, 5]}, {"move": [100, 100]}, {"release": [320, 120]},
 {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [1000, "www.slices.example"]}, {"dialog": [167]}]
JSON
check slices 1 '^lumaro: .*: action [0-9]+ \(menu\): Could not assign the URL to the selection\. \(Error -1\); Could not assign the URL to the selection\. \(Error -1\)$' -- \
  run play "$root/samples/sample.json" "$work/slices.json" "$work/slices-out.json" --selection "$work/slices-selection.json"
check slices-write-nothing 1 '' -- test -e "$work/slices-out.json" -o -e "$work/slices-selection.json"
# Without the refused Assign the run ends with the slices selected.
sed 's/, {"dialog": \[167\]}\]/]/' "$work/slices.json" >"$work/slices-chosen.json"
check slices-chosen 0 '' -- \
  run play "$root/samples/sample.json" "$work/slices-chosen.json" "$work/slices-out.json" --selection "$work/slices-selection.json"
check slices-selected 0 $'"/pages/0/layers/1/objects/0",\n"/pages/0/layers/1/objects/1"' -- cat "$work/slices-selection.json"

finish
