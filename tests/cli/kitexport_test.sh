#!/usr/bin/env bash
# The export module on the command line: each of its five formats written
# through the stand-in graphics filter kit (its output is the kit's call
# trace), the Illustrator TIFF preview read by independent tools, and the
# failures that leave no output behind.
# usage: kitexport_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$all_modules/Export.LMT" ]; then
  skip kitexport "the build has no Export module"
  finish
  exit
fi
use_modules Export
sample="$(dirname "$0")/../../samples/sample.json"

for ext in ai drw wpg hgl igs; do
  check "convert-$ext" 0 '^$' -- run convert "$sample" "$work/out.$ext"
  check "trace-$ext" 0 'CEndMetafile' -- cat "$work/out.$ext"
done
check ai-header 0 'CHeaderItem 258 11 "8.0.3 b591"' -- cat "$work/out.ai"
check ai-title 0 'CHeaderItem 262 7 "out.ai"' -- cat "$work/out.ai"
check drw-no-header 1 '^$' -- grep CHeaderItem "$work/out.drw"
check layers 0 'CBeginLayer 1 ' -- cat "$work/out.drw"

# The preview pop-up's second item is TIFF.
check preview-convert 0 '^$' -- run convert "$sample" "$work/preview.ai" --set 129:317=2
# The DOS EPS header's words: the magic, the PostScript section from byte 32
# up to the TIFF, the TIFF up to the end of the file, no checksum.
words=$(od -An -tu4 -N32 "$work/preview.ai" | tr -s ' \n' ' ')
read -r magic psStart psLength wmfStart wmfLength start length tail <<<"$words"
size=$(stat -c %s "$work/preview.ai")
check preview-header 0 '^3335770309 32 0 0 ok 65535$' -- \
  echo "$magic $psStart $wmfStart $wmfLength $([ $((psStart + psLength)) = "$start" ] && [ $((start + length)) = "$size" ] && echo ok) $((tail & 0xFFFF))"
tail -c +"$((start + 1))" "$work/preview.ai" | head -c "$length" >"$work/preview.tif"
check preview-tiff 0 'Image Width: 612 Image Length: 792' -- tiffinfo "$work/preview.tif"
# The stand-in kit writes its call trace, not PostScript: a reader of EPS
# files finds the header and the preview but no DSC comments to go with them.
if command -v epstool >/dev/null; then
  check preview-epstool 1 "didn't have DSC comments" -- epstool --dump "$work/preview.ai"
fi

# Failures: one line, status 1, nothing left behind.
check no-folder 1 '^lumaro: .*: the export failed: Not enough disk space left to save the file$' -- \
  run convert "$sample" "$work/missing/out.igs"
check no-folder-file 1 '' -- test -e "$work/missing/out.igs"

finish
