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
# Rows 29 to 60, in row order, but FlashPix (41), Photo CD (48) and Sun
# Raster (54), which no filter decodes.
rows=$(awk "/^'ioft'/ {on = 1; next} /^'/ {on = 0} on && /^ +import/ {print \$2}" <<<"$listing" | tr '\n' ' ')
check import-rows 0 "^$(seq -s ' ' 29 60 | sed 's/ 41 / /; s/ 48 / /; s/ 54 / /') \$" -- echo "$rows"

# A drawing the stand-in kit replays: two pictures, two pages named as the
# script names them.
compile=$(dirname "$lumaro")/gdsf-compile
fixtures=$root/modules/Import/tests/data
if [ ! -x "$compile" ]; then
  skip import-convert "the build has no gdsf-compile"
else
  "$compile" "$fixtures/two_pictures.gdsf.txt" "$work/fixture.drw"
  check convert-drw 0 '' -- run convert "$work/fixture.drw" "$work/doc.json"
  pages=$(python3 -c 'import json, sys; print(",".join(p["name"] for p in json.load(open(sys.argv[1]))["pages"]))' \
    "$work/doc.json" 2>&1)
  check convert-drw-pages 0 '^Plan,Elevation$' -- echo "$pages"
  # A script that names no filter reads through the filter of any row.
  grep -v '^filter' "$fixtures/two_pictures.gdsf.txt" >"$work/any.txt"
  "$compile" "$work/any.txt" "$work/any.hgl"
  for ext in hgl dxf ai pdf; do
    cp "$work/any.hgl" "$work/any.$ext"
    check "convert-$ext" 0 '' -- run convert "$work/any.$ext" "$work/any_$ext.json"
  done
  # A cut drawing fails with the module's sentence and the kit's reason on one
  # line and writes nothing.
  head -c 100 "$work/fixture.drw" >"$work/cut.drw"
  check convert-cut 1 '^lumaro: .*cut\.drw: The file cannot be opened\. It might be saved in the wrong version or contain unsupported data\. broken stream script: more steps than the file holds$' \
    -- run convert "$work/cut.drw" "$work/cut.json"
  check convert-cut-no-output 0 '^absent$' -- bash -c "[ -e '$work/cut.json' ] && echo present || echo absent"
  # A drawing of another filter under this row's extension is refused as such.
  cp "$work/fixture.drw" "$work/other.ppt"
  check convert-other 1 'other\.ppt: not recognised by its importer$' -- run convert "$work/other.ppt" "$work/other.json"
  check convert-other-no-output 0 '^absent$' -- bash -c "[ -e '$work/other.json' ] && echo present || echo absent"

  # With every module loaded, as users run it: cadbridge takes .dxf first,
  # does not recognise the kit's script and hands it on to the kit's row.
  use_all_modules
  check all-modules-convert-dxf 0 '^$' -- run convert "$work/any.dxf" "$work/all_dxf.json"
  check all-modules-same-document 0 '' -- same_drawing "$work/any_dxf.json" "$work/all_dxf.json"
fi

finish
