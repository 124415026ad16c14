#!/usr/bin/env bash
# Server aliases through the URL palette: the Directories... dialog takes the
# folder the pages are exported to and the server's root folder; Browse then
# gives a chosen page file as a link relative to the pages, which the HTML
# export writes so that it reaches the file (tidy reads the pages, a walk in
# Python follows their relative links). Absolute links take the root URL.
# Damaged settings in a document load as empty settings with one line.
# usage: linkmarks_aliases_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in xmllint tidy; do
  if ! command -v "$tool" >/dev/null; then
    skip linkmarks-aliases "$tool is not installed"
    exit 0
  fi
done
use_all_modules
python=/usr/bin/python3
web=$work/web
mkdir -p "$web/news/site" "$web/img"
printf '<!DOCTYPE html>\n<html><head><title>a</title></head><body><p>a</p></body></html>\n' >"$web/img/a.htm"

# The pages go to news/site (the export of news/site.html writes there).
cat >"$work/alias.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/0"]},
 {"menu": ["Palettes", "URL Tag..."]},
 {"dialog": [3021, {"menu": "Directories..."}]},
 {"dialog": [6, "$web/news/site"]}, {"dialog": [4, "$web"]}, {"dialog": [1]},
 {"dialog": [168]}, {"file": "$web/img/a.htm"},
 {"dialog": [167]}]
JSON
check alias-road 0 '^$' -- run --snapshot "$work/shots" play "$sample" "$work/alias.json" "$work/out.json"
check alias-dialog-shown 0 '^Directories for Server Aliases$' -- "$python" -c 'import glob, json, sys
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    shown = json.load(open(path))
    if shown["dialog"] == 3030: print(shown["title"])' "$work/shots"
check alias-field 0 '^\.\./\.\./img/a\.htm$' -- head -1 "$work/shots/03-linkmarks-100-end.txt"
check alias-html 0 '^$' -- run convert "$work/out.json" "$web/news/site.html"
shapes=$web/news/site/site-Shapes.html
check alias-html-link 0 '^ href="\.\./\.\./img/a\.htm"$' -- xmllint --html --xpath '//a/@href' "$shapes"
# tidy reads every written page (warnings are allowed, errors are not).
for page in "$web"/news/site/*.html; do
  check "tidy-$(basename "$page")" 0 '' -- bash -c 'tidy -q -e "$1"; [ $? -lt 2 ]' tidy "$page"
done
# Every relative link of the written pages names a file that is there.
check link-walk 0 '^links [1-9][0-9]* missing 0$' -- "$python" - "$web/news/site" <<'PY'
import glob, html.parser, os, sys, urllib.parse
class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.found = []
    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value and ":" not in value and not value.startswith("#"):
                self.found.append(value)
total = missing = 0
for page in glob.glob(os.path.join(sys.argv[1], "*.html")):
    parser = Links()
    parser.feed(open(page, encoding="latin-1").read())
    for link in parser.found:
        total += 1
        target = os.path.normpath(os.path.join(os.path.dirname(page), urllib.parse.unquote(link.split("#")[0])))
        if not os.path.exists(target):
            missing += 1
            print("missing", page, link)
print("links", total, "missing", missing)
PY

# Absolute links: the root URL and the path below the root.
cat >"$work/absolute.json" <<JSON
[{"select": ["/pages/0/layers/0/objects/2"]},
 {"menu": ["Palettes", "URL Tag..."]},
 {"dialog": [3021, {"menu": "Directories..."}]},
 {"dialog": [6, "$web/news"]}, {"dialog": [4, "$web"]}, {"dialog": [3, "http://r.example"]}, {"dialog": [8]},
 {"dialog": [1]},
 {"dialog": [1000, "page2.htm"]}, {"dialog": [167]}]
JSON
check absolute-road 0 '^$' -- run play "$sample" "$work/absolute.json" "$work/absolute-out.json"
mkdir -p "$work/abs"
check absolute-html 0 '^$' -- run convert "$work/absolute-out.json" "$work/abs/page.html"
check absolute-link 0 '^ href="http://r.example/news/page2.htm"$' -- \
  xmllint --html --xpath '//a/@href | //area/@href' "$(find "$work/abs" -name '*-Shapes.html' | head -1)"

# Settings cut, without their NUL or longer than a field: emptied, said once.
for case in cut unterminated long; do
  "$python" - "$work/out.json" "$work/$case.json" "$case" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
stream = next(s for s in doc["streams"] if s["owner"] == "pceg" and s["id"] == 3210)
texts = [b"/srv/web/news/\0", b"/srv/web/\0", b"\0"]
if sys.argv[3] == "unterminated": texts[1] = b"/srv/web/"
if sys.argv[3] == "long": texts[0] = b"/" + b"a" * 600 + b"\0"
data = struct.pack("<I", 1) + b"".join(struct.pack("<I", len(t)) + t for t in texts)
if sys.argv[3] == "cut": data = data[:12]
stream["data"] = base64.b64encode(data).decode()
json.dump(doc, open(sys.argv[2], "w"))
PY
  run convert "$work/$case.json" "$work/$case-out.json" 2>"$work/$case.log"
  check "damaged-$case-one-line" 0 '^1$' -- wc -l <"$work/$case.log"
  check "damaged-$case-said" 0 'server alias settings .* emptied$' -- cat "$work/$case.log"
  check "damaged-$case-empty" 0 '^AQAAAAEAAAAAAQAAAAABAAAAAA==$' -- "$python" -c 'import json, sys
print(next(s["data"] for s in json.load(open(sys.argv[1]))["streams"] if s["owner"] == "pceg" and s["id"] == 3210))' \
    "$work/$case-out.json"
done
finish
