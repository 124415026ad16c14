#!/usr/bin/env bash
# An operation the host refuses while another module's edit runs
# (IsOperationBlocked): with an easy shape's handle edit under way, the
# Smart Line manager does not come up for a smart line; the user is told
# why, the played script stops there (exit 1) and no output is left behind.
# Without the edit the manager comes up, and the easy shape's own module
# may begin its edit again (it finishes the running one first).
# usage: operation_blocked_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
"$python" "$root/modules/shapekit/tests/data/shapekit_fixture.py" blank "$work/blank.json"

arrow='{"tool": "TB01"}, {"press": [100, 100]}, {"move": [200, 130]}, {"release": [300, 160]}'
line='{"tool": "OLn1"}, {"press": [300, 300]}, {"move": [350, 320]}, {"release": [400, 340]}'
printf '[%s, %s, {"edit": [350, 320]}, {"dialog": [2]}]' "$arrow" "$line" >"$work/manager.json"
printf '[%s, %s, {"edit": [200, 130]}, {"edit": [350, 320]}]' "$arrow" "$line" >"$work/blocked.json"
printf '[%s, {"edit": [200, 130]}, {"edit": [200, 130]}]' "$arrow" >"$work/again.json"

check manager-comes-up 0 '^$' -- run play "$work/blank.json" "$work/manager.json" "$work/manager-out.json"
check manager-refused-while-editing 1 \
  'action 9 \(edit\): Could not bring up the smart line manager because an object is being edited\.$' -- \
  run play "$work/blank.json" "$work/blocked.json" "$work/blocked-out.json"
check nothing-written 0 '^absent$' -- bash -c "[ -e '$work/blocked-out.json' ] && echo written || echo absent"
check own-edit-again 0 '^$' -- run play "$work/blank.json" "$work/again.json" "$work/again-out.json"
finish
