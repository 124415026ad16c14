#!/usr/bin/env bash
# The URL Attachment palette's road: a URL typed with "www." given to two
# objects is one entry of the document's table, linked by the HTML, SVG and
# PDF exports as xmllint and qpdf read them; the pop-up takes it away again;
# an assignment recorded and played back lands on another selection.
# usage: linkmarks_assign_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in xmllint qpdf; do
  if ! command -v "$tool" >/dev/null; then
    skip linkmarks-assign "$tool is not installed"
    exit 0
  fi
done
use_all_modules
python=/usr/bin/python3
items="$python $here/snapshot_items.py"
objects=/pages/0/layers/0/objects

printf '[{"select": ["%s/0", "%s/2"]}, {"menu": ["Palettes", "URL Tag..."]}]' "$objects" "$objects" >"$work/look.json"
check palette 0 '^$' -- run --snapshot "$work/shots" play "$sample" "$work/look.json" "$work/seen.json"
field=$($items "$work/shots" 100 --kind edit)
assign=$($items "$work/shots" 100 --text Assign)
popup=$($items "$work/shots" 100 --kind popup)
# Browse and Find can be pressed.
check browse-find-enabled 0 '^168 True$
^203 True$' -- "$python" -c 'import glob, json, sys
for item in json.load(open(sorted(glob.glob(sys.argv[1] + "/*.json"))[0]))["items"]:
    if item["text"] in ("Browse", "Find"): print(item["id"], item["enabled"])' "$work/shots"

assign_steps() {  # assign_steps URL OBJECT...: the palette's steps giving the objects the URL
  local url=$1 paths="" object
  shift
  for object in "$@"; do paths="$paths${paths:+, }\"$objects/$object\""; done
  printf '{"select": [%s]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [%s, "%s"]}, {"dialog": [%s]}' \
    "$paths" "$field" "$url" "$assign"
}
printf '[%s]' "$(assign_steps www.example.org 0 2)" >"$work/assign.json"
check assign 0 '^$' -- run play "$sample" "$work/assign.json" "$work/out.json"
# The document keeps one entry, which both objects carry.
carried() {
  "$python" -c 'import base64, json, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
# An object whose URL was taken away keeps its carrier, with no text.
urls = [(n, base64.b64decode(o["linkedObject"]["plugin"]).rstrip(b"\0").decode()) for n, o in enumerate(objects)
        if "linkedObject" in o]
linked = [(n, url) for n, url in urls if url]
for n, url in linked: print(n, url)
print(len(linked), "linked")' "$1"
}
check carried 0 '^0 http://www.example.org$
^2 http://www.example.org$
^2 linked$' -- carried "$work/out.json"

mkdir -p "$work/site" "$work/svg"
check html 0 '^$' -- run convert "$work/out.json" "$work/site/out.html"
shapes=$(find "$work/site" -name 'out-Shapes.html' | head -1)
check html-links 0 '^ href="http://www.example.org"$
^ href="http://www.example.org"$' -- xmllint --html --xpath '//a/@href | //area/@href' "$shapes"
check svg 0 '^$' -- run convert "$work/out.json" "$work/svg/out.svg"
check svg-valid 0 '' -- xmllint --noout "$work/svg/out-Shapes.svg"
check svg-links 0 '^ xlink:href="http://www.example.org"$
^ xlink:href="http://www.example.org"$' -- xmllint --xpath '//*[local-name()="a"]/@*[local-name()="href"]' \
  "$work/svg/out-Shapes.svg"
check pdf 0 '^$' -- run convert "$work/out.json" "$work/out.pdf"
uris() {
  "$python" -c 'import json, subprocess, sys
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-key=qpdf", sys.argv[1]], capture_output=True,
                                check=True).stdout)
def walk(value):
    if isinstance(value, dict):
        if "/URI" in value: print(value["/URI"])
        for inner in value.values(): walk(inner)
    elif isinstance(value, list):
        for inner in value: walk(inner)
walk(doc["qpdf"][1:])
print("end")' "$1"
}
check pdf-links 0 '^u:http://www.example.org$
^u:http://www.example.org$
^end$' -- uris "$work/out.pdf"

# Unassign URL from Selection, from the pop-up, takes both links away.
printf '[%s, {"dialog": [%s, {"menu": "Unassign URL from Selection"}]}]' \
  "$(assign_steps www.example.org 0 2)" "$popup" >"$work/unassign.json"
check unassign 0 '^$' -- run play "$sample" "$work/unassign.json" "$work/unassigned.json"
check unassigned 0 '^0 linked$' -- carried "$work/unassigned.json"
# A double click on the grid's row: Confirm Global URL Replacement changes
# the URL of both objects at once.
printf '[%s, {"dialog": [2510, {"row": 1, "open": true}]}, {"dialog": [3041, "http://new.example/"]},
  {"dialog": [3045]}]' "$(assign_steps www.example.org 0 2)" >"$work/update.json"
check update 0 '^$' -- run --snapshot "$work/update-shots" play "$sample" "$work/update.json" "$work/updated.json"
check update-dialog 0 '^3040 http://www.example.org$' -- "$python" -c 'import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    shown = json.load(open(path))
    if shown["dialog"] == 3046: print(*[(i["id"], i["text"]) for i in shown["items"] if i["id"] == 3040][0])' \
  "$work/update-shots"
check updated 0 '^0 http://new.example/$
^2 http://new.example/$
^2 linked$' -- carried "$work/updated.json"

# Find: URL Search for "EXAMPLE" lists both objects; Go To on the second
# row selects it.
printf '[%s, {"select": ["%s/3"]}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [203]},
  {"dialog": [3048, "EXAMPLE"]}, {"dialog": [3058]}, {"dialog": [3090, {"row": 2}]}, {"dialog": [3110]}]' \
  "$(assign_steps www.example.org 0 2)" "$objects" >"$work/search.json"
check search 0 '^$' -- run --snapshot "$work/search-shots" play "$sample" "$work/search.json" "$work/searched.json" \
  --selection "$work/search-selection.json"
check search-selection 0 "^\\[\"$objects/2\"\\]\$" -- "$python" -c 'import json, sys; print(json.dumps(json.load(open(sys.argv[1]))))' \
  "$work/search-selection.json"
# The results open with Go To waiting for a row.
check search-results-shown 0 '^URL Search Results 3110 False$' -- "$python" -c 'import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    shown = json.load(open(path))
    if shown["dialog"] == 3080:
        print(shown["title"], *[(i["id"], i["enabled"]) for i in shown["items"] if i["id"] == 3110][0])' \
  "$work/search-shots"

# Row 1 of the grid dragged onto the page: onto two overlapping objects it
# goes to the upper one (6 over 5); outside every object to none.
printf '[%s, {"select": []}, {"drag": [100, 2510, 1, {"page": [400, 475]}]},
  {"drag": [100, 2510, 1, {"page": [590, 700]}]}]' "$(assign_steps www.example.org 0)" >"$work/drag.json"
check drag 0 '^$' -- run play "$sample" "$work/drag.json" "$work/dragged.json"
check dragged 0 '^0 http://www.example.org$
^6 http://www.example.org$
^2 linked$' -- carried "$work/dragged.json"

# A bare scheme is no link: once it is typed, Assign cannot be pressed.
printf '[%s]' "$(assign_steps 'http://' 0)" >"$work/bare.json"
check bare-scheme 1 'could not do item 167 of dialog 100: the item is disabled$' -- run play "$sample" "$work/bare.json" "$work/bare-out.json"

# Recorded, then played back onto two other objects.
printf '[{"record": "start"}, %s, {"record": "stop"}]' "$(assign_steps ww2.example.org/r 0)" >"$work/record.json"
check record 0 '^$' -- run play "$sample" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check recorded-step 0 '^26422 25116 35911 35912 35914 35915$' -- "$python" -c 'import json, sys
for step in json.load(open(sys.argv[1])):
    print(step["action"], *(item["key"] for item in step["descriptor"]))' "$work/steps.json"
printf '[{"select": ["%s/3", "%s/4"]}, {"replay": "%s"}]' "$objects" "$objects" "$work/steps.json" >"$work/replay.json"
check replay 0 '^$' -- run play "$sample" "$work/replay.json" "$work/replayed.json"
check replayed 0 '^3 http://ww2.example.org/r$
^4 http://ww2.example.org/r$
^2 linked$' -- carried "$work/replayed.json"
finish
