#!/usr/bin/env bash
# An operation the host refuses while an edit runs (IsOperationBlocked):
# with an easy shape's handle edit under way, a second edit of it is not
# begun; the user is told why, the played script stops there (exit 1) and
# no output is left behind.
# usage: operation_blocked_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
"$python" "$root/modules/shapekit/tests/data/shapekit_fixture.py" blank "$work/blank.json"

arrow='{"tool": "TB01"}, {"press": [100, 100]}, {"move": [200, 130]}, {"release": [300, 160]}'
printf '[%s, {"edit": [200, 130]}]' "$arrow" >"$work/edit.json"
printf '[%s, {"edit": [200, 130]}, {"edit": [200, 130]}]' "$arrow" >"$work/again.json"

check one-edit-runs 0 '^$' -- run play "$work/blank.json" "$work/edit.json" "$work/edit-out.json"
check second-edit-refused 1 \
  'action 5 \(edit\): Could not edit object because an object is being edited\.$' -- \
  run play "$work/blank.json" "$work/again.json" "$work/again-out.json"
check nothing-written 0 '^absent$' -- bash -c "[ -e '$work/again-out.json' ] && echo written || echo absent"
finish
