#!/usr/bin/env bash
# A palette left open when lumaro ends comes back in the next run with the
# same --settings, where the user left it: the host keeps which palettes
# stood open, asks every module to save its palettes as it quits, and at
# the next start has each made again by its owner. Extrude's palette comes
# back only when the host asks for it (its module restores nothing by
# itself); Align's is saved and restored by its module. A palette the user
# closed stays closed, and a run without --settings brings nothing back.
# usage: palettes_come_back_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
echo '[]' >"$work/nothing.json"

# shown SHOTS: the palettes a run showed, "ID LEFT TOP" each, from the
# snapshot folder's pictures of the windows open at the end.
shown() {
  "$python" -c 'import glob, json, sys
for f in sorted(glob.glob(sys.argv[1] + "/*-end.json")):
    shot = json.load(open(f))
    print(shot["dialog"], *shot["place"][:2])' "$1"
}

# Each palette opened from its menu, dragged to a place of its own.
for palette in 'Extrude 117 320 210' 'Align 300 140 90'; do
  set -- $palette
  name=$1 id=$2 left=$3 top=$4
  printf '[{"menu": ["Palettes", "%s..."]}, {"place": [%s, %s, %s]}]' "$name" "$id" "$left" "$top" >"$work/$name.json"
  check "$name-opened" 0 '^$' -- run --settings "$work/$name" play "$sample" "$work/$name.json" "$work/out.json"
  check "$name-back-run" 0 '^$' -- \
    run --settings "$work/$name" --snapshot "$work/$name-back" play "$sample" "$work/nothing.json" "$work/out.json"
  check "$name-comes-back" 0 "^$id $left $top\$" -- shown "$work/$name-back"
  # Closed by the user in the second run, it stays closed in the third.
  printf '[{"close": %s}]' "$id" >"$work/close.json"
  check "$name-closed" 0 '^$' -- run --settings "$work/$name" play "$sample" "$work/close.json" "$work/out.json"
  run --settings "$work/$name" --snapshot "$work/$name-closed" play "$sample" "$work/nothing.json" "$work/out.json"
  check "$name-stays-closed" 0 '^$' -- shown "$work/$name-closed"
done

# The Macros palette, a panel of its own, left open is open again at the
# next start with no command run; its menu command then brings that one
# forward and makes no second one.
printf '[{"menu": ["Palettes", "Macros..."]}]' >"$work/macros.json"
panels() { (cd "$1" && ls | grep -- '-Macros-panel-300' | sed 's/^[0-9]*-//' | tr '\n' ' '); }
check macros-opened 0 '^$' -- run --settings "$work/macros" play "$sample" "$work/macros.json" "$work/out.json"
for script in nothing macros; do
  check "macros-back-$script" 0 '^$' -- \
    run --settings "$work/macros" --snapshot "$work/macros-$script" play "$sample" "$work/$script.json" "$work/out.json"
  check "macros-open-once-$script" 0 '^Macros-panel-300\.png Macros-panel-300-end\.png $' -- panels "$work/macros-$script"
done

# Without --settings nothing is kept.
run play "$sample" "$work/Extrude.json" "$work/out.json"
run --snapshot "$work/none" play "$sample" "$work/nothing.json" "$work/out.json"
check no-settings-brings-nothing 0 '^$' -- shown "$work/none"
finish
