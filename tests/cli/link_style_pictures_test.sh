#!/usr/bin/env bash
# Link styles through `lumaro play`, every module loaded: the first five
# characters of a text, being edited, take a link style whose highlight (or
# box) is an ink of the document. A pattern ink is more than markup can
# paint, so the HTML page and the SVG drawing show the text as a picture (no
# text "Plain" in the markup, an <image> in the SVG); a solid ink leaves the
# text as text. Python reads the written document, grep the exports.
# usage: link_style_pictures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
# Inks 1 Black, 2 Checks (a pattern), 3 Green; two rectangles keep the
# second and third in the document.
"$python" - "$root/samples/styled-text.json" "$work/doc.json" <<'PY'
import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
checks = bytes([0xF0] * 4 + [0x0F] * 4) + struct.pack("<3H3H5h", 65535, 0, 0, 0, 0, 65535, 8, 8, 8, 2, 2) + b"\0\0"
doc["inks"] += [{"type": "PATS", "name": "Checks", "data": base64.b64encode(checks).decode()},
                {"type": "solid", "name": "Green", "color": {"model": "rgb ", "components": [0, 40000, 0, 0], "tint": 65535}}]
for fill, left in ((1, 300.0), (2, 400.0)):
    box = [500.0, left, 540.0, left + 60]
    doc["pages"][0]["layers"][0]["objects"].append({"kind": 4, "frame": box, "bounds": box, "flags": ["closed"], "fill": fill})
json.dump(doc, open(sys.argv[2], "w"))
PY
styled='
import json, sys
style = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]["styles"][0]
print(hex(style.get("flags", 0) & 0x400000))'
# part, ink, markup texts "Plain" in the page, <image> elements in the SVG
for row in "highlight 2 0 2" "box 2 0 2" "highlight 3 1 0" "box 3 1 0"; do
  read -r part ink texts images <<<"$row"
  name=$part-$ink
  cat >"$work/$name.json" <<JSON
[{"edit": "/pages/0/layers/0/objects/0", "range": [0, 5]}, {"link-style": {"$part": $ink}}]
JSON
  check "play-$name" 0 '^$' -- run play "$work/doc.json" "$work/$name.json" "$work/$name-out.json"
  check "styled-$name" 0 '^0x400000$' -- "$python" -c "$styled" "$work/$name-out.json"
  mkdir -p "$work/html-$name"
  check "html-$name" 0 '^$' -- run convert "$work/$name-out.json" "$work/html-$name/page.htm" --set bCreateFolder=0
  check "html-text-$name" 0 "^$texts\$" -- "$python" -c '
import sys; print(open(sys.argv[1]).read().count("Plain"))' "$work/html-$name/page.htm"
  check "svg-$name" 0 '^$' -- run convert "$work/$name-out.json" "$work/$name.svg"
  check "svg-images-$name" 0 "^$images\$" -- "$python" -c '
import sys, xml.etree.ElementTree as ET
print(sum(1 for e in ET.parse(sys.argv[1]).iter() if e.tag.endswith("}image")))' "$work/$name.svg"
done
# Undone, the characters have no link style again.
cat >"$work/undone.json" <<'JSON'
[{"edit": "/pages/0/layers/0/objects/0", "range": [0, 5]}, {"link-style": {"highlight": 2}}, {"undo": 1}]
JSON
check play-undone 0 '^$' -- run play "$work/doc.json" "$work/undone.json" "$work/undone-out.json"
check undone 0 '^0x0$' -- "$python" -c "$styled" "$work/undone-out.json"
# Without a text being edited, or with an ink the document lacks, nothing
# is styled and the run fails.
echo '[{"link-style": {"highlight": 2}}]' >"$work/unedited.json"
check not-edited 1 'no text is being edited to take the link style' -- \
  run play "$work/doc.json" "$work/unedited.json" "$work/x.json"
echo '[{"edit": "/pages/0/layers/0/objects/0", "range": [0, 5]}, {"link-style": {"box": 99}}]' >"$work/no-ink.json"
check no-such-ink 1 'the document has no ink 99' -- run play "$work/doc.json" "$work/no-ink.json" "$work/x.json"
echo '[{"link-style": {"colour": 2}}]' >"$work/bad-key.json"
check bad-key 1 '"link-style" is \{"highlight": N, "box": N, "stroke": N\}' -- \
  run play "$work/doc.json" "$work/bad-key.json" "$work/x.json"
finish
