#!/usr/bin/env bash
# What the host asks of the modules for the user to read, with every module
# loaded: a tool chosen in the toolbox puts its tip in the status line (the
# Lasso's "Lasso tool[L]" in field 3 of the --snapshot folder's status
# texts), and `lumaro modules --menus` shows under each menu command the help
# its module gives for it (TM_MENU_HELP).
# usage: tool_tips_and_menu_help_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3

# tip TOOL: the status texts after the tool is chosen, "FIELD TEXT" a line.
tip() {
  printf '[{"tool": "%s"}]' "$1" >"$work/tool.json"
  rm -rf "$work/shots"
  run --snapshot "$work/shots" play "$sample" "$work/tool.json" "$work/out.json" || return
  "$python" -c 'import glob, json, sys
for f in glob.glob(sys.argv[1] + "/*-status.json"):
    for t in json.load(open(f)):
        print(t["field"], t["text"])' "$work/shots"
}
check lasso-tip 0 '^3 Lasso tool\[L\]$' -- tip laso

check menus 0 '' -- sh -c "'$lumaro' --quiet --modules '$modules' modules --menus >'$work/menus.txt'"
# help TEXT: the help line under the first command item whose line holds TEXT.
help() { grep -A1 -F -- "$1" "$work/menus.txt" | sed -n '2{s/^ *//;p;q}'; }
check align-top-help 0 '^help "Align top"$' -- help "menu 'Align' item 12 Top"
check extrude-help 0 '^help "Extrude tool creates 3D objects from draw objects"$' -- help "item 2 Extrude..."
check envelope-help 0 '^help "Display the Envelope palette to warp or reshape vector objects"$' -- \
  help "menu 'Palettes' item 5 Envelope..."
# Without --menus the list holds no help; a word it does not know is a usage error.
check no-help-without-menus 1 '' -- sh -c "'$lumaro' --quiet --modules '$modules' modules | grep -q 'help \"'"
check bad-option 2 "modules takes only --menus, not '--menu'" -- run modules --menu
finish
