#!/usr/bin/env bash
# A document whose text extensions' record table is damaged (cut, a wrong
# byte-order byte or mark, a record longer than the table) or whose styles
# name records past the table's count is read with those extensions dropped
# and the text kept, says so in one line naming the text's place in the
# file, and is written back with a table that holds together; written and
# read again, the table stays byte for byte.
# usage: linkmarks_bad_table_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
doc=$here/extension_table_doc.py
cat > "$work/picture.json" <<'SCRIPT'
[
  {"select": ["/pages/2/layers/0/objects/1"]},
  {"copy": "picture"},
  {"edit": "/pages/2/layers/0/objects/0", "range": [5, 5]},
  {"menu": ["Links", "Insert Picture"]}
]
SCRIPT
check bad-table-fixture 0 '^$' -- run play "$sample" "$work/picture.json" "$work/good.json"
check bad-table-sound 0 '^records 1 bytes [0-9]+$' -- /usr/bin/python3 "$doc" check "$work/good.json"

chars='^chars "Lumar\\u0002o sample drawing"$'
for case in cut byte-order mark overlap past-count; do
  /usr/bin/python3 "$doc" damage "$case" "$work/good.json" "$work/$case.json"
  check "bad-table-$case-convert" 0 '' -- run convert "$work/$case.json" "$work/$case-out.json"
  run convert "$work/$case.json" "$work/$case-again.json" 2>"$work/$case.log"
  check "bad-table-$case-one-line" 0 '^1$' -- wc -l <"$work/$case.log"
  check "bad-table-$case-path" 0 '^linkmarks: /pages/2/layers/0/objects/0: .* dropped$' -- cat "$work/$case.log"
  check "bad-table-$case-table" 0 '^records [01] bytes [0-9]+$' -- \
    /usr/bin/python3 "$doc" check "$work/$case-out.json"
  check "bad-table-$case-styles" 0 '^extended styles 0$' -- /usr/bin/python3 "$doc" check "$work/$case-out.json"
  check "bad-table-$case-text" 0 "$chars" -- /usr/bin/python3 "$doc" check "$work/$case-out.json"
  check "bad-table-$case-render" 0 '' -- run render "$work/$case.json" "$work/$case.png"
  check "bad-table-$case-reread" 0 '^$' -- run convert "$work/$case-out.json" "$work/$case-reread.json"
  check "bad-table-$case-same-bytes" 0 '' -- cmp "$work/$case-out.json" "$work/$case-reread.json"
done
finish
