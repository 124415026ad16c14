#!/usr/bin/env bash
# Pages printed as PostScript: `lumaro render DOC OUT.ps` writes the page as
# the host draws it, which Ghostscript renders as `lumaro render DOC
# OUT.png` draws it; `--separations` writes a file a process plate, and the
# plates, each rendered by Ghostscript, printed over each other give the
# composite. EPS export writes the page through the host's EPS writer.
# usage: postscript_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_modules
check render-png 0 '' -- run render "$sample" "$work/page.png"
check render-ps 0 '' -- run render "$sample" "$work/page.ps"
check ps-header 0 '^%!PS-Adobe-3\.0$' -- head -1 "$work/page.ps"
check ps-bounding-box 0 '^%%BoundingBox: 0 0 612 792$' -- grep -a '^%%BoundingBox: 0 0 612' "$work/page.ps"
check ps-as-drawn 0 '^([0-9]|[1-9][0-9]|1[0-9][0-9]|200)$' \
  -- /usr/bin/python3 "$here/postscript_pixels.py" drawn "$work/page.ps" "$work/page.png"

check render-plates 0 '' -- run render "$sample" "$work/plate.ps" --separations
for plate in Cyan Magenta Yellow Black; do
  check "plate-$plate" 0 "^%%PlateName: $plate\$" -- grep -a '^%%PlateName:' "$work/plate-$plate.ps"
done
check plates-sum 0 '^([0-9]|[1-9][0-9]|[1-2][0-9][0-9]|300)$' \
  -- /usr/bin/python3 "$here/postscript_pixels.py" plates "$work/page.ps" \
  "$work/plate-Cyan.ps" "$work/plate-Magenta.ps" "$work/plate-Yellow.ps" "$work/plate-Black.ps"
check plates-need-ps 2 'separations' -- run render "$sample" "$work/plate.png" --separations

# EPS export (through the EPSF module) writes the page with the bounding
# box of its drawing: Ghostscript's bbox device finds the same box (to the
# point), and the file renders as the page is drawn.
use_modules postframe
check export-eps 0 '' -- run convert "$sample" "$work/out.eps"
check eps-dsc 0 '^DSC EPSF' -- epstool --dump "$work/out.eps"
read -r llx lly urx ury < <(awk '/^%%BoundingBox:/ {print $2, $3, $4, $5; exit}' "$work/out.eps")
read -r gllx glly gurx gury < <(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$work/out.eps" 2>&1 |
  awk '/^%%BoundingBox:/ {print $2, $3, $4, $5}')
check eps-box 0 '^within$' -- bash -c "d() { local v=\$((\$1 - \$2)); [ \${v#-} -le 1 ]; }
  d $llx $gllx && d $lly $glly && d $urx $gurx && d $ury $gury && echo within || echo '$llx $lly $urx $ury / $gllx $glly $gurx $gury'"
check eps-box-not-page 0 '^drawn$' -- bash -c "[ '$llx $lly $urx $ury' != '0 0 612 792' ] && echo drawn"
check eps-as-drawn 0 '^([0-9]|[1-9][0-9]|1[0-9][0-9]|200)$' \
  -- /usr/bin/python3 "$here/postscript_pixels.py" drawn "$work/out.eps" "$work/page.png"
finish
