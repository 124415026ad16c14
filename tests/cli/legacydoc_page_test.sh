#!/usr/bin/env bash
# A version 3 document of shapes, gradient and hatch fills, arrowheads, texts
# and bitmaps, opened and rendered, differs from the page cairo paints from
# the same description in under 2 % of its pixels (the oval's dot pattern,
# which cairo paints as its mean colour, left out), in both byte orders and
# again once saved and opened again.
# usage: legacydoc_page_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
make_v3=$root/modules/legacydoc/tests/data/make_v3.py
use_all_modules

# differing A.png B.png: the share of pixels whose colours differ by more
# than a quarter, the patterned oval (30..130 down, 150..300 across) aside.
differing() {
  /usr/bin/python3 -c "import sys, numpy
from PIL import Image
a, b = (numpy.asarray(Image.open(p).convert('RGB'), dtype=int) for p in sys.argv[1:3])
d = numpy.abs(a - b).max(axis=2) > 64
d[30:131, 150:301] = False
print('%.4f' % d.mean())" "$1" "$2"
}

/usr/bin/python3 "$make_v3" --draw "$work/drawn.png" --full
for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$make_v3" "$work/page.LMS" --fills --arrows --text --bitmaps $option
  check "$order-opens" 0 '^$' -- run convert "$work/page.LMS" "$work/page.json"
  check "$order-renders" 0 '' -- run render "$work/page.json" "$work/page.png"
  check "$order-as-drawn" 0 '^0\.0(0|1)[0-9]*$' -- differing "$work/page.png" "$work/drawn.png"
  check "$order-saves" 0 '^$' -- run convert "$work/page.json" "$work/again.LMS"
  check "$order-opens-again" 0 '^$' -- run convert "$work/again.LMS" "$work/again.json"
  check "$order-renders-again" 0 '' -- run render "$work/again.json" "$work/again.png"
  check "$order-as-drawn-again" 0 '^0\.0(0|1)[0-9]*$' -- differing "$work/again.png" "$work/drawn.png"
done
finish
