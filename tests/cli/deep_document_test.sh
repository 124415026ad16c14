#!/usr/bin/env bash
# A document of groups 1,000 deep saves in a file that grows with its size,
# not with its depth: at most 3 times the compact text, the same bytes when
# saved again, and the same values for Python's own JSON reader.
# usage: deep_document_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_modules
/usr/bin/python3 "$here/../../bench/make_nested_doc.py" "$work/deep.json" 1000 3
check save 0 '^$' -- run convert "$work/deep.json" "$work/saved.json"
check save-again 0 '^$' -- run convert "$work/saved.json" "$work/again.json"
check byte-stable 0 '' -- cmp "$work/saved.json" "$work/again.json"
check at-most-3-times-compact 0 '' -- test "$(stat -c %s "$work/saved.json")" -le $((3 * $(stat -c %s "$work/deep.json")))
check same-values 0 '^same$' -- /usr/bin/python3 -c '
import json, sys
sys.setrecursionlimit(20000)
a, b = (json.load(open(p)) for p in sys.argv[1:])
print("same" if a["pages"] == b["pages"] else "differ")' "$work/deep.json" "$work/saved.json"
finish
