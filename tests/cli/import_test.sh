#!/usr/bin/env bash
# The import module on the command line: it starts from the kit folder laid
# out beside the program and lists the file types of the filters it found.
# usage: import_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$all_modules/Import.LMT" ]; then
  skip import "the build has no Import module"
  finish
  exit
fi
use_modules Import
listing=$(run modules 2>&1)
check lists-import 0 "^'ioft' +Import +8\.0\.0 +running$" -- echo "$listing"
check import-drw 0 '^ +import +35  Micrografx Draw \(\*\.DRW\)  \*\.DRW$' -- echo "$listing"
check import-hpgl 0 '^ +import +45  HPGL \(\*\.HGL;\*\.HPGL\)  \*\.HGL;\*\.HPGL$' -- echo "$listing"
# Rows 29 to 60, in row order.
rows=$(awk "/^'ioft'/ {on = 1; next} /^'/ {on = 0} on && /^ +import/ {print \$2}" <<<"$listing" | tr '\n' ' ')
check import-rows 0 "^$(seq -s ' ' 29 60) \$" -- echo "$rows"

finish
