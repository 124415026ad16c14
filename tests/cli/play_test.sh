#!/usr/bin/env bash
# lumaro play: a JSON script of user actions on a document, written out as
# convert writes it. Bad scripts stop with one line naming the action, exit 1
# and no output.
# usage: play_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

data=$here/data
if ! command -v jq >/dev/null; then
  skip play "jq is not installed (tools/install-deps.sh lists it)"
  exit 0
fi
use_modules textprobe vectorweb
title='.pages[2].layers[0].objects[0].content'
# Edit the title at a range, type over it, select two characters back and delete them.
check play-type 0 '^$' -- run play "$sample" "$data/play-type.json" "$work/out.json"
check play-type-golden 0 '' -- cmp <(jq -S "$title" "$work/out.json") "$data/play-type.golden.json"
check play-again 0 '^$' -- run convert "$work/out.json" "$work/again.json"
check play-again-same-bytes 0 '' -- cmp "$work/out.json" "$work/again.json"
check play-rest-untouched 0 '' -- cmp <(jq -S 'del(.pages[2].layers[0].objects[0].content)' "$sample") \
  <(jq -S 'del(.pages[2].layers[0].objects[0].content)' "$work/out.json")
# Output by extension, as convert: an exporter writes what was played.
if [ -e "$modules/vectorweb.LMT" ]; then
  check play-to-svg 0 '^$' -- run play "$sample" "$data/play-type.json" "$work/out.svg" --set separatePages=0
  check play-svg-xml 0 '' -- xmllint --noout "$work/out.svg"
  check play-sample-svg 0 '^$' -- run convert "$sample" "$work/sample.svg" --set separatePages=0
  check play-svg-shows-the-change 1 '' -- cmp -s "$work/out.svg" "$work/sample.svg"
fi
# A menu command of a module, whose dialog takes the answers that follow it.
if [ -e "$modules/textprobe.LMT" ]; then
  check play-menu-dialog 0 '^$' -- run play "$sample" "$data/play-word.json" "$work/word.json"
  check play-menu-dialog-text 0 '^"Our sample drawing!"$' -- jq "$title.chars" "$work/word.json"
else
  skip play-menu-dialog "the text probe is not built"
fi

while IFS='|' read -r name script pattern; do
  printf '%s' "$script" > "$work/$name.json"
  check "play-refuses-$name" 1 "^lumaro: .*$name\.json: $pattern" -- run play "$sample" "$work/$name.json" "$work/$name-out.json"
  check "play-refuses-$name-left-nothing" 1 '' -- test -e "$work/$name-out.json"
done <<'TABLE'
not-json|[{"type": "x"}|not JSON: 
not-a-list|{"type": "x"}|a script is a list of actions$
unknown-action|[{"select": []}, {"frobnicate": 1}]|action 1: unknown action "frobnicate"$
not-an-object|[{"select": ["/pages/0/layers/0/objects/99"]}]|action 0 \(select\): /pages/0/layers/0/objects/99: not an object$
types-into-nothing|[{"select": []}, {"type": "x"}]|action 1 \(type\): no text is being edited$
edit-not-text|[{"edit": "/pages/0/layers/0/objects/0"}]|action 0 \(edit\): not a text object$
range-past-end|[{"edit": "/pages/2/layers/0/objects/0", "range": [0, 99]}]|action 0 \(edit\): the range \[0, 99\] is outside
answer-no-dialog|[{"select": []}, {"dialog": [1, 5]}]|action 1 \(dialog\): no dialog took the answers from here on: action 0 \(select\)
TABLE
check play-missing-script 1 '^lumaro: .*absent\.json: cannot open' -- run play "$sample" "$work/absent.json" "$work/x.json"
check play-missing-input 1 '^lumaro: .*absent-doc\.json: cannot open' -- \
  run play "$work/absent-doc.json" "$data/play-type.json" "$work/y.json"
check play-left-nothing 1 '' -- test -e "$work/x.json" -o -e "$work/y.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-play-type 0 '^$' -- run play "$sample" "$data/play-type.json" "$work/all-out.json"
check all-modules-play-type-golden 0 '' -- cmp <(jq -S "$title" "$work/all-out.json") "$data/play-type.golden.json"
finish
