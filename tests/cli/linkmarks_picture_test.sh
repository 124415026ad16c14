#!/usr/bin/env bash
# Links > Insert Picture: a picture copied from the selection goes into the
# text being edited as one character whose style names the picture's record;
# saving and reading the document again keeps it byte for byte.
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
finish
