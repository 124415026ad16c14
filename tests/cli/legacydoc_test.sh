#!/usr/bin/env bash
# Version 3 documents: the sample saved as .LMS and opened again keeps its
# pages in order with their names, their layers and every object (the
# composite as the polygons the host draws for it); the save says on one line
# what the file leaves out (the objects' names and the locked, non-printing
# layer's settings), and the file opens again without a word.
# usage: legacydoc_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

# round_trip NAME: the sample through NAME.LMS with the modules loaded now.
round_trip() {
  local name=$1 said
  said=$(run convert "$sample" "$work/$name.LMS" 2>&1)
  check "$name-save" 0 '' -- test -s "$work/$name.LMS"
  check "$name-one-warning" 0 '' -- test "$said" = "lumaro: $work/$name.LMS: The Lumaro 3.5 file leaves out the names of 13 objects, 1 compound path as loose polygons, the lock and printing of layer \"Notes\"."
  check "$name-open" 0 '^$' -- run convert "$work/$name.LMS" "$work/$name.json"
  # Kind 20 (the composite) has no record: it comes back as the polygons drawn for it.
  check "$name-pages-layers-objects" 0 '' -- /usr/bin/python3 "$here/lms_round_trip.py" "$sample" "$work/$name.json" 20
  check "$name-page-names" 0 '' -- test "$(jq -c '[.pages[].name]' "$work/$name.json")" = '["Shapes","Groups","Text"]'
}

use_modules legacydoc
round_trip legacydoc
# The same file as the previous release wrote it, with an empty tag
# directory in place of the page list, still opens: its layers on one page.
/usr/bin/python3 - "$work/legacydoc.LMS" "$work/old.LMS" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
heap = struct.unpack_from("<I", data, len(data) - 4 - 392)[0]
assert heap == 392, heap
directory = len(data) - 4 - heap - 64 - 4
assert struct.unpack_from("<I", data, directory)[0] == 64
assert data[directory + 4:directory + 12] == b"PageList"
open(sys.argv[2], "wb").write(data[:directory] + bytes(8))
PY
check old-file-opens 0 '^$' -- run convert "$work/old.LMS" "$work/old.json"
check old-file-one-page 0 '' -- test "$(jq -c '[.pages[] | [.layers[] | select(.special | not) | .name]]' "$work/old.json")" = '[["Shapes","Groups","Notes","Text"]]'

# With every module loaded, as users run it.
use_all_modules
round_trip all
finish
