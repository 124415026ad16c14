#!/usr/bin/env bash
# Flash: the sample as one movie and as a file per page, each read back by
# an SWF parser no one here wrote.
# usage: flash_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/Flash.LMT" ]; then
  skip flash "the Flash module is not built"
  exit 0
fi
use_modules Flash
swf_summary() {  # swf_summary FILE: signature, frames, whether the stated length is the size, shapes
  /usr/bin/python3 -c '
import os, sys
from yaswfp import swfparser
path = sys.argv[1]
movie = swfparser.parsefile(path)
names = [tag.name for tag in movie.tags]
print("%s %d frames, length %s, %d shapes, %d placed" % (
    movie.header.Signature, movie.header.FrameCount,
    "ok" if movie.header.FileLength == os.path.getsize(path) else "wrong",
    names.count("DefineShape"), names.count("PlaceObject2")))' "$1"
}
check convert-sample-to-swf 0 '^$' -- run convert "$sample" "$work/sample.swf"
check convert-swf-pages 0 '^$' -- run --set 2050=2 convert "$sample" "$work/pages.swf"
check convert-swf-page-files 0 '^pages-Groups\.swf pages-Shapes\.swf pages-Text\.swf $' -- \
  sh -c "cd '$work' && ls pages-*.swf | tr '\n' ' '"
if /usr/bin/python3 -c 'import yaswfp' 2>/dev/null; then
  check swf-movie-parses 0 '^FWS 3 frames, length ok, [1-9][0-9]* shapes, [1-9][0-9]* placed$' -- \
    swf_summary "$work/sample.swf"
  for page in Shapes Groups Text; do
    check "swf-page-$page-parses" 0 '^FWS 1 frames, length ok, [0-9]+ shapes' -- swf_summary "$work/pages-$page.swf"
  done
else
  skip swf-parses "python3-yaswfp is not installed"
fi

# With every module loaded, as users run it.
use_all_modules
check all-modules-swf 0 '^$' -- run convert "$sample" "$work/all.swf"
check all-modules-swf-same 0 '' -- cmp "$work/sample.swf" "$work/all.swf"
finish
