#!/usr/bin/env bash
# Links > Insert Picture: a picture copied from the selection goes into the
# text being edited as one character whose style names the picture's record;
# saving and reading the document again keeps it byte for byte, and the
# rendered page draws the picture in the line.
# usage: linkmarks_picture_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if ! command -v jq >/dev/null; then
  skip linkmarks-picture "jq is not installed (tools/install-deps.sh lists it)"
  exit 0
fi
use_all_modules
title='.pages[2].layers[0].objects[0].content'
cat > "$work/picture.json" <<'SCRIPT'
[
  {"select": ["/pages/2/layers/0/objects/1"]},
  {"copy": "picture"},
  {"edit": "/pages/2/layers/0/objects/0", "range": [5, 5]},
  {"menu": ["Links", "Insert Picture"]}
]
SCRIPT
check linkmarks-picture 0 '^$' -- run play "$sample" "$work/picture.json" "$work/out.json"
check linkmarks-picture-char 0 '^"Lumar\\u0002o sample drawing"$' -- jq "$title.chars" "$work/out.json"
check linkmarks-picture-style 0 '^\[131072,1\]$' -- \
  jq -c "$title | .styles[.runs[] | select(.first == 5) | .style] | [.flags, .extension]" "$work/out.json"
check linkmarks-picture-again 0 '^$' -- run convert "$work/out.json" "$work/again.json"
check linkmarks-picture-same-bytes 0 '' -- cmp "$work/out.json" "$work/again.json"

# Without a picture on the clipboard the command is not enabled.
cat > "$work/nothing.json" <<'SCRIPT'
[
  {"edit": "/pages/2/layers/0/objects/0", "range": [5, 5]},
  {"menu": ["Links", "Insert Picture"]}
]
SCRIPT
check linkmarks-picture-none 1 'no enabled item "Insert Picture"' -- \
  run play "$sample" "$work/nothing.json" "$work/nothing-out.json"
echo '[{"copy": "text"}]' > "$work/copy-text.json"
check linkmarks-copy-needs-picture 1 'action 0 \(copy\): "copy" is "picture"' -- \
  run play "$sample" "$work/copy-text.json" "$work/copy-text-out.json"
echo '[{"select": []}, {"copy": "picture"}]' > "$work/copy-nothing.json"
check linkmarks-copy-needs-selection 1 'nothing is selected' -- \
  run play "$sample" "$work/copy-nothing.json" "$work/copy-nothing-out.json"

# The picture is drawn where the text puts it: after "AB", on the line's
# baseline, as cairo places it (inline_picture_reference.py).
/usr/bin/python3 "$here/inline_picture_reference.py" fixture "$work/inline.json" "$sample"
cat > "$work/inline-script.json" <<'SCRIPT'
[
  {"select": ["/pages/0/layers/0/objects/1"]},
  {"copy": "picture"},
  {"edit": "/pages/0/layers/0/objects/0", "range": [2, 2]},
  {"menu": ["Links", "Insert Picture"]}
]
SCRIPT
check linkmarks-inline-play 0 '^$' -- run play "$work/inline.json" "$work/inline-script.json" "$work/inline-out.json"
check linkmarks-inline-render 0 '' -- run render "$work/inline-out.json" "$work/inline.png"
place=$(/usr/bin/python3 "$here/inline_picture_reference.py" reference "$work/inline.png" "$work/inline-ref.png")
/usr/bin/convert "$work/inline.png" -crop "$place" +repage "$work/inline-crop.png"
/usr/bin/convert "$work/inline-ref.png" -crop "$place" +repage "$work/inline-ref-crop.png"
check linkmarks-inline-red 0 '^srgb\(220,40,40\)$' -- \
  /usr/bin/convert "$work/inline-crop.png" -format '%[pixel:p{28,14}]' info:
ae=$(/usr/bin/compare -metric AE -fuzz 5% "$work/inline-crop.png" "$work/inline-ref-crop.png" null: 2>&1)
if [ "${ae%%.*}" -le 20 ] 2>/dev/null; then
  echo "ok   linkmarks-inline-matches-cairo"
  passed=$((passed + 1))
else
  fail linkmarks-inline-matches-cairo "$ae pixels of the picture's place differ from cairo's ($place)"
fi
finish
