#!/usr/bin/env bash
# Version 3 documents with paint objects: Windows bitmaps of 24, 4, 8 and
# 1 bits (black on white and red on white) and Macintosh pixel maps of 32, 8
# and 1 bits open as paint objects whose render, read with Pillow, shows the
# pixels the fixture wrote, and come back the same from a save; bitmaps
# whose rows run past their data or of
# depths 2 and 32 open with one warning and the other pictures.
# usage: legacydoc_bitmaps_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
data=$root/modules/legacydoc/tests/data
warning='One or more objects could not be loaded because of unrecognizable data.'
use_all_modules

# same_pixels PNG DPI ORDER: every pixel of every bitmap, at the middle of
# where it lies on the rendered page, is the fixture's colour.
cat >"$work/pixels.py" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from PIL import Image
import make_v3
page = Image.open(sys.argv[2]).convert("RGB")
scale = float(sys.argv[3]) / 72
mac = sys.argv[4] == "mac"
bad = []
for (top, left, bottom, right), pixels, win_depth, mac_depth in make_v3.BITMAPS:
    if mac and mac_depth is None:
        continue
    step = 1 if mac else 10  # points a pixel
    for y, row in enumerate(pixels):
        for x, want in enumerate(row):
            h, v = left + step * (x + 0.5), top + step * (y + 0.5)
            # The page's grid shows a dot every 18 points.
            if min(h % 18, -h % 18) < 2 and min(v % 18, -v % 18) < 2:
                continue
            at = (int(h * scale), int(v * scale))
            got = page.getpixel(at)
            if max(abs(a - b) for a, b in zip(got, want)) > 3:
                bad.append((win_depth, x, y, want, got))
print("ok" if not bad else bad[:5])
PY

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  /usr/bin/python3 "$data/make_v3.py" "$work/pictures.LMS" --bitmaps $option
  check "$order-opens" 0 '^$' -- run convert "$work/pictures.LMS" "$work/doc.json"
  check "$order-paint-objects" 0 "^$([ $order = mac ] && echo 4 || echo 5)\$" -- \
    jq '[.pages[0].layers[] | select(.name == "Pictures") | .objects[] | select(.kind == 55)] | length' "$work/doc.json"
  dpi=$([ $order = mac ] && echo 720 || echo 72)
  check "$order-render" 0 '' -- run render "$work/doc.json" "$work/page.png" --dpi $dpi
  check "$order-pixels" 0 '^ok$' -- /usr/bin/python3 "$work/pixels.py" "$data" "$work/page.png" $dpi $order
  # Saved and opened again, every picture has the same image.
  check "$order-saves" 0 '^$' -- run convert "$work/doc.json" "$work/new.LMS"
  check "$order-opens-again" 0 '^$' -- run convert "$work/new.LMS" "$work/again.json"
  pictures='[.pages[0].layers[] | select(.name == "Pictures") | .objects[] | [.frame, .content]]'
  check "$order-images-kept" 0 '' -- test "$(jq -c "$pictures" "$work/doc.json")" = "$(jq -c "$pictures" "$work/again.json")"
done

for order in windows mac; do
  option=$([ $order = mac ] && echo --mac)
  for bad in bitmaprows depth2 depth32; do
    # A Windows bitmap of 32 bits and a Macintosh pixel map of 2 bits have no reading here.
    [ $order = mac ] && [ $bad = depth32 ] && continue
    /usr/bin/python3 "$data/make_v3.py" "$work/bad.LMS" --bitmaps --bad $bad $option
    check "$order-$bad-warns" 0 "^lumaro: .*: $warning\$" -- run convert "$work/bad.LMS" "$work/bad.json"
    check "$order-$bad-keeps-the-others" 0 "^$([ $order = mac ] && echo 3 || echo 4)\$" -- \
      jq '[.pages[0].layers[] | select(.name == "Pictures") | .objects[]] | length' "$work/bad.json"
  done
done
finish
