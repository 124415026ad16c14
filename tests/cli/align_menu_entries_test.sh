#!/usr/bin/env bash
# The align module's menu entries as the menus drop down, every module
# loaded: with no document open (`lumaro modules`) the host asks the module
# to bring its entries up to date and every one of them is greyed, while an
# entry of another module stays as it was; with a document open the same
# asking leaves the align commands to be chosen (the selection aligned).
# usage: align_menu_entries_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

run modules >"$work/modules.txt" 2>&1
# align_entries: the align module's menu lines, and how many are greyed.
align_entries() {
  sed -n "/^'ALGN'/,/^'/p" "$work/modules.txt" | grep -E "^ +menu " >"$work/align.txt"
  echo "$(wc -l <"$work/align.txt") $(grep -c ' (greyed)$' "$work/align.txt")"
}
check all-greyed 0 '^9 9$' -- align_entries
check top-greyed 0 "menu 'Align' item 12 Top \\(greyed\\)$" -- cat "$work/modules.txt"
check palette-greyed 0 "menu 'Palettes' item 30 Align\\.\\.\\. \\(greyed\\)$" -- cat "$work/modules.txt"
check other-module-kept 0 "menu 'Xtras' item 1 Easy Shape Template$" -- cat "$work/modules.txt"

# With a document open the entries are enabled: the Align menu's Top puts
# two boxes' top edges together (left, top, right, bottom from the SVG).
check fixture 0 '' -- "$python" "$here/align_fixture.py" "$work"
printf '[{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}, {"menu": ["Align", "Top"]}]' \
  >"$work/top.json"
check align-top 0 '^$' -- run play "$work/three-boxes.json" "$work/top.json" "$work/top-out.json"
tops() {
  run convert "$work/top-out.json" "$work/top.svg" >/dev/null &&
    "$python" "$here/align_edges.py" "$work/top.svg" | head -2 | awk '{print $2}' | sort -u | wc -l
}
check tops-together 0 '^1$' -- tops
finish
