#!/usr/bin/env bash
# Dialogs: a picture of each one shown, and item answers from the command line.
# usage: dialogs_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/rasterport.LMT" ]; then
  skip dialogs "the raster module is not built"
  exit 0
fi
use_modules rasterport
# A bitmap whose two resolutions differ makes the importer ask for one.
cp "$root/modules/rasterport/tests/data/import/palette.bmp" "$work/odd.bmp"
printf '\x10\x27\x00\x00' | dd of="$work/odd.bmp" bs=1 seek=42 conv=notrunc 2>/dev/null
check set-unknown-item 1 '^lumaro: --set 5=1: no dialog showed item 5 that takes a value$' -- \
  run --snapshot "$work/shots" --set 17210=150 --set 5=1 convert "$work/odd.bmp" "$work/odd.json"
check set-known-item-taken 1 '' -- grep -q 17210 <<<"$("$lumaro" --quiet --modules "$modules" --snapshot "$work/shots2" \
  --set 17210=150 convert "$work/odd.bmp" "$work/odd.json" 2>&1)"
check snapshot-written 0 '^89504e470d0a1a0a$' -- sh -c "head -c 8 '$work/shots/01-rasterport-17110.png' | od -An -tx1 | tr -d ' \n'; echo"
check snapshot-only-dialogs-shown 0 '^01-rasterport-17110\.json 01-rasterport-17110\.png $' -- \
  sh -c "ls '$work/shots' | tr '\n' ' '"
# Beside the picture, the dialog's items, with the id that --set answered.
check snapshot-items-beside 0 '"id": 17210,' -- cat "$work/shots/01-rasterport-17110.json"

# With every module loaded, as users run it.
use_all_modules
# The bitmap goes to rasterport before the Import module's kit row.
check all-modules-dialog-shown 0 '^01-rasterport-17110\.png$' -- sh -c "'$lumaro' --quiet --modules '$modules' \
  --snapshot '$work/shots-all' --set 17210=150 convert '$work/odd.bmp' '$work/odd-all.json' >/dev/null; ls '$work/shots-all'"
finish
