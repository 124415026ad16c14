#!/usr/bin/env bash
# find: a two-page letter; the Find palette opened from the Palettes menu,
# "colour" changed to "color" with Whole Word by Change all, then, with the
# options panel open, every "Lumaro" set in 24-point bold by Change all;
# one Undo takes back the last replacement only. The web pages of the
# result, read by xmllint, hold the changed words and none of the old ones
# (the PDF writer draws text as glyph outlines, which leaves poppler nothing
# to read); a Find of a word on the second page makes that page current.
# usage: find_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
# The runs share one preferences folder, as one user's session does.
keep_settings
python=/usr/bin/python3

# Page 1: colour twice and "colours" (not a whole word); page 2: Lumaro.
"$python" - "$root/samples/styled-text.json" "$work/letter.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
def text(chars):
    content = {"chars": chars, "styles": [{"font": "DejaVu Sans", "size": 12.0, "style": 0}],
               "runs": [{"first": 0, "style": 0}], "formats": [{"alignment": 0}],
               "paragraphs": [{"first": 0, "format": 0}]}
    return {"kind": 2, "bounds": [40.0, 40.0, 240.0, 580.0], "frame": [40.0, 40.0, 240.0, 580.0],
            "fill": 0, "content": content}
page = doc["pages"][0]
second = json.loads(json.dumps(page))
page["layers"][0]["objects"] = [text("The colour of Lumaro is a warm colour, like colours of autumn.")]
second["layers"][0]["objects"] = [text("Lumaro writes Lumaro twice.")]
doc["pages"] = [page, second]
json.dump(doc, open(sys.argv[2], "w"))
PY
cat > "$work/find.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1020, "colour"]}, {"dialog": [1021, "color"]}, {"dialog": [1022]}, {"dialog": [1062]},
  {"wait": 1},
  {"dialog": [1050]}, {"dialog": [1080, "24"]}, {"dialog": [1087]},
  {"dialog": [1020, "Lumaro"]}, {"dialog": [1021, ""]}, {"dialog": [1062]}
]
JSON
check road 0 '' -- run play "$work/letter.json" "$work/find.json" "$work/out.json"

# What the texts hold, and the size and style of each character's run.
runs() {
  "$python" - "$1" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
for page in doc["pages"]:
    content = page["layers"][0]["objects"][0]["content"]
    chars, runs, styles = content["chars"], content["runs"], content["styles"]
    marks = ""
    for i in range(len(chars)):
        style = [r for r in runs if r["first"] <= i][-1]["style"]
        s = styles[style]
        marks += "B" if s["size"] == 24 and s["style"] & 1 else "."
    print(chars)
    print(marks)
PY
}
runs "$work/out.json" >"$work/runs.txt"
check road-texts 0 '^The color of Lumaro is a warm color, like colours of autumn\.$' -- sed -n 1p "$work/runs.txt"
check road-lumaro-bold-page-1 0 '^\.{13}B{6}\.+$' -- sed -n 2p "$work/runs.txt"
check road-lumaro-bold-page-2 0 '^B{6}\.{8}B{6}\.{7}$' -- sed -n 4p "$work/runs.txt"
check road-pdf 0 '' -- run convert "$work/out.json" "$work/out.pdf"
check road-pdf-pages 0 '^Pages: +2$' -- pdfinfo "$work/out.pdf"
# The web pages go into a folder of their own, one page a file.
check road-html 0 '' -- run convert "$work/out.json" "$work/out.html"
page_text() { xmllint --html --xpath "string(//*[local-name()='body'])" "$work/$1" 2>/dev/null | tr -s ' \n' '  '; }
check html-changed-words 0 'The color of Lumaro is a warm color, like colours of autumn' -- page_text out/out-Styled_text.html
check html-no-old-word 1 '' -- bash -c "xmllint --html --xpath \"string(//*[local-name()='body'])\" '$work/out/out-Styled_text.html' 2>/dev/null | grep -wq colour"
check html-second-page 0 'Lumaro writes Lumaro twice' -- page_text out/out-Styled_text_2.html

# One Undo: the last replacement (the second page's second Lumaro) only.
"$python" -c 'import json,sys; s=json.load(open(sys.argv[1])); s.append({"undo": 1}); json.dump(s, open(sys.argv[2], "w"))' \
  "$work/find.json" "$work/undo.json"
check undo-road 0 '' -- run play "$work/letter.json" "$work/undo.json" "$work/undone.json"
runs "$work/undone.json" >"$work/undone.txt"
check undo-last-only 0 '^B{6}\.{21}$' -- sed -n 4p "$work/undone.txt"
check undo-first-page-kept 0 '^The color of Lumaro is a warm color' -- sed -n 1p "$work/undone.txt"

# Find of a word on the second page: that page becomes the current one.
cat > "$work/reveal.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1020, "twice"]}, {"dialog": [1063]}
]
JSON
check reveal-road 0 '' -- run play "$work/letter.json" "$work/reveal.json" "$work/revealed.json"
check reveal-current-page 0 '^1$' -- "$python" -c 'import json,sys; print(json.load(open(sys.argv[1]))["document"]["currentPage"])' "$work/revealed.json"
# A curve text made by the text-on-a-path module beside a text object, both
# holding "sample": Change all changes both, the curve text through the
# Curve Flow suite that module publishes.
"$python" - "$root/modules/pathglyph/tests/data/bound.json" "$work/curved.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
content = {"chars": "A sample text.", "styles": [{"font": "DejaVu Sans", "size": 12.0, "style": 0}],
           "runs": [{"first": 0, "style": 0}], "formats": [{"alignment": 0}], "paragraphs": [{"first": 0, "format": 0}]}
doc["pages"][0]["layers"][0]["objects"].append({"kind": 2, "bounds": [40.0, 400.0, 240.0, 500.0],
                                                "frame": [40.0, 400.0, 240.0, 500.0], "fill": 0, "content": content})
json.dump(doc, open(sys.argv[2], "w"))
PY
cat > "$work/curved-find.json" <<'JSON'
[
  {"menu": ["Palettes", "Find Text..."]},
  {"dialog": [1020, "sample"]}, {"dialog": [1021, "example"]}, {"dialog": [1062]}
]
JSON
check curve-road 0 '' -- run play "$work/curved.json" "$work/curved-find.json" "$work/curved-out.json"
# The characters of each object: a text's own, a curve text's from the
# character records of its stored record.
texts() {
  "$python" - "$1" <<'PY'
import base64, json, struct, sys
for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]:
    if o.get("kind") == 2:
        print("text:", o["content"]["chars"])
    elif o.get("owner") == "LmTe":
        b = base64.b64decode(o["plugin"])
        if struct.unpack_from("<I", b, len(b) - 16)[0] == 100564:  # the record after its size word
            b = b[4:4 + struct.unpack_from("<I", b, 0)[0]]
        count, styles = struct.unpack_from("<h", b, 96)[0], struct.unpack_from("<h", b, 106)[0]
        print("curve:", bytes(b[176 + 72 * styles + 60 * i + 2] for i in range(count)).decode("latin-1"))
PY
}
texts "$work/curved-out.json" >"$work/curved.txt"
check curve-text-changed 0 '^curve: Lumaro example drawing $' -- grep '^curve:' "$work/curved.txt"
check curve-road-text-changed 0 '^text: A example text\.$' -- grep '^text:' "$work/curved.txt"
finish
