#!/usr/bin/env bash
# lumaro play with commands, tools and buttons whose work is not built yet:
# each tells the user that it is not available, and the play stops there
# with that line, exit 1 and no output, instead of succeeding with nothing
# done.
# usage: not_available_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

# name|module|script|action that stops|what is not available
cases=$(cat <<'TABLE'
comments|linkmarks|[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": [1117, "Comments..."]}]|1 \(menu\)|Could not run the command because Comments\.\.\.
TABLE
)

# refusals PREFIX: every case, with its own module alone, or (PREFIX
# all-modules-) with every module loaded, as users run it.
refusals() {
  local prefix=$1 name module script action what
  while IFS='|' read -r name module script action what; do
    if [ ! -e "$all_modules/$module.LMT" ]; then
      skip "$name" "the $module module is missing"
      continue
    fi
    [ -n "$prefix" ] || use_modules "$module"
    name=$prefix$name
    printf '%s' "$script" >"$work/$name.json"
    check "$name" 1 "^lumaro: .*/$name\.json: action $action: $what is not available yet\. \(Error -30102\)$" -- \
      run play "$sample" "$work/$name.json" "$work/$name-out.json"
    check "$name-writes-nothing" 1 '' -- test -e "$work/$name-out.json"
  done <<<"$cases"
}

refusals ""
use_all_modules
refusals all-modules-
finish
