#!/usr/bin/env bash
# Objects that carry links (given through the URL Tag palette) become the
# PDF page's link annotations: a link naming another page jumps to that
# page's named destination, one naming its own page gives none, and any
# other text (a page's name in another letter case too) opens as a URI,
# escaped, in a string no link text can end. A group's link covers the
# group, and a member's own link lies above it over the member.
# usage: pdf_links_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
for tool in qpdf pdfinfo; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-links "$tool is not installed"
    exit 0
  fi
done
use_all_modules
python=/usr/bin/python3

check fixture 0 '' -- "$python" "$here/pdf_links_fixture.py" "$work" "$sample"
check convert-in 0 '^$' -- run convert "$work/pages.json" "$work/in.json"
url_tag_palette "$work/in.json" 1
check palette 0 '' -- test -n "$url_field" -a -n "$url_assign"
tag() { url_tag "$@"; }  # tag PAGE OBJECT TEXT
printf '[{"menu": ["Palettes", "URL Tag..."]}, %s, %s, %s, %s, %s, %s]' "$(tag 1 0 Five)" "$(tag 1 1 five)" \
  "$(tag 1 2 'http://a.example/a b(c)\\d')" "$(tag 4 0 Five)" "$(tag 2 0 Five)" \
  "$(tag 2 0/members/1 'http://m.example/')" >"$work/tag.json"
check tag 0 '^$' -- run play "$work/in.json" "$work/tag.json" "$work/linked.json"
check pdf 0 '^$' -- run convert "$work/linked.json" "$work/linked.pdf"
check qpdf-check 0 'No syntax or stream encoding errors' -- qpdf --check "$work/linked.pdf"

# Each page's annotations as qpdf reads them: subtype, rectangle, and the
# destination or the action's kind and URI; the three of page 2, the two of
# page 3 and no other.
annotations() {
  "$python" -c 'import json, subprocess, sys
doc = json.loads(subprocess.run(["qpdf", "--json", "--json-key=pages", "--json-key=qpdf", sys.argv[1]],
                                capture_output=True, check=True).stdout)
objects = {k[4:]: v.get("value") for d in doc["qpdf"][1:] for k, v in d.items() if k.startswith("obj:")}
get = lambda v: objects[v] if isinstance(v, str) and v.endswith(" R") else v
lines = []
for number, page in enumerate(doc["pages"], 1):
    for ref in get(get(page["object"]).get("/Annots", [])):
        a = get(ref)
        action = get(a.get("/A", {}))
        lines.append(" ".join(str(x) for x in (number, a["/Subtype"], *a["/Rect"], a["/Border"], a.get("/Dest", "-"),
                                              action.get("/S", "-"), action.get("/URI", "-"))))
print(*lines, sep="\n")
print(len(lines), "annotations")' "$1"
}
check annotations 0 '^2 /Link 50 700 150 680 \[0, 0, 0\] /LMPage5 - -$
^2 /Link 50 600 150 540 \[0, 0, 0\] - /URI u:five$
^2 /Link 50 500 150 460 \[0, 0, 0\] - /URI u:http://a.example/a%20b\(c\)/d$
^3 /Link 50 700 400 540 \[0, 0, 0\] /LMPage5 - -$
^3 /Link 300 600 400 540 \[0, 0, 0\] - /URI u:http://m.example/$
^5 annotations$' -- annotations "$work/linked.pdf"
# The jump's destination is page 5 as poppler reads the file.
check destination 0 '^ +5 .*"LMPage5"$' -- pdfinfo -dests "$work/linked.pdf"
finish
