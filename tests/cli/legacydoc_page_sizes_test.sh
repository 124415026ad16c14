#!/usr/bin/env bash
# A document of a 720 x 540 master page with a shared layer, a 792 x 612
# page showing that layer with a compound path on it and a 252 x 144 page,
# saved as a version 3 file and opened again: the current page's size comes
# back on the pages, and the export names, by page, what the file cannot
# keep (the master page, the other sizes, the compound path as one shape).
# usage: legacydoc_page_sizes_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

/usr/bin/python3 - "$sample" "$work/doc.json" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
pages = doc["pages"]
assert [p["name"] for p in pages] == ["Shapes", "Groups", "Text"]
assert any(o["kind"] == 20 for o in pages[1]["layers"][0]["objects"])
for page, (width, height) in zip(pages, [(720, 540), (792, 612), (252, 144)]):
    page["rect"] = [0.0, 0.0, float(height), float(width)]
pages[0]["master"] = 1
pages[0]["layers"][0].update(shared=True, id=1)
pages[1]["layers"].insert(0, {"layer": 1, "visible": True, "printable": True, "grayed": False})
json.dump(doc, open(sys.argv[2], "w"))
PY

check saves 0 'leaves out .*1 compound path as loose polygons, the master page "Shapes", the size of page "Groups", the size of page "Text"(,|\.)' \
  -- run convert "$work/doc.json" "$work/doc.LMS"
check opens 0 '^$' -- run convert "$work/doc.LMS" "$work/back.json"
check sizes 0 '^720x540 720x540 720x540$' -- /usr/bin/python3 -c "import json, sys
pages = json.load(open(sys.argv[1]))['pages']
print(' '.join('%gx%g' % (p['rect'][3] - p['rect'][1], p['rect'][2] - p['rect'][0]) for p in pages))" "$work/back.json"
# A document of one page size and no master is written without a word of either.
check one-size 0 '^$' -- bash -c '! "$@" 2>&1 | grep -E "size of page|master page"' _ \
  "$lumaro" --modules "$modules" convert "$sample" "$work/sample.LMS"
finish
