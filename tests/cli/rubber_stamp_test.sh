#!/usr/bin/env bash
# The Rubber Stamp on the command line with every module loaded, over a
# plasma picture made by ImageMagick and read back with NumPy: an Alt-click
# sets the source; the aligned style keeps the first stroke's offset for the
# next stroke, the non-aligned style starts every stroke at the click; an
# offset that leaves the picture on any side copies only where the source
# is; a stroke before any Alt-click tells the user and paints nothing, but
# an Impressionist one paints the colour under the pointer.
# usage: rubber_stamp_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
if [ ! -e "$modules/brushwork.LMT" ] || ! command -v convert >/dev/null ||
  ! "$python" -c 'import numpy, PIL' 2>/dev/null; then
  skip rubber_stamp "the paint module, ImageMagick, NumPy or Pillow is missing"
  exit 0
fi
use_all_modules
convert -seed 3 -size 400x400 plasma: PNG24:"$work/photo.png"

# stamp NAME STYLE_KEYS STEPS: the Stamp with the steps after it, from the
# tool's defaults (the options a run takes are stored), painting with the
# last brush of the list, a full square of 24 pixels whose middle is the
# pointer: every pixel it reaches is copied whole. (The popup offers "Last
# Brush" only while another brush is chosen.)
last_brush='{"context": [5, 5, "Previous Brush"]}, {"context": [5, 5, "Last Brush"]}'
stamp() {
  export XDG_CONFIG_HOME=$work/config-$1
  printf '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "stam"}%s, %s, {"clock": 5000}, %s]\n' \
    "$2" "$last_brush" "$3" >"$work/$1.json"
}
drag() { printf '{"press": [%s, %s]}, {"clock": 10}, {"move": [%s, %s]}, {"release": [%s, %s]}' "$1" "$2" \
  $(($1 + 10)) "$2" $(($1 + 20)) "$2"; }
alt() { printf '{"press": [%s, %s], "modifiers": ["alt"]}, {"release": [%s, %s]}' "$1" "$2" "$1" "$2"; }

# Every changed pixel equals the picture at its stroke's offset, each
# stroke's first dab is copied in full, and nothing comes from outside the
# picture. Arguments: the output, then per stroke: x y dv dh.
cat >"$work/offsets.py" <<'PY'
import sys
import numpy as np
from PIL import Image
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
src = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
strokes = [tuple(int(v) for v in s.split(",")) for s in sys.argv[3:]]
changed = (out != src).any(axis=2)
rows, cols = changed.shape
explained = np.zeros_like(changed)
bad = 0
for x, y, dv, dh in strokes:
    # The stroke's band: 24-pixel dabs along 20 pixels of its row.
    t, b, l, r = y - 12, y + 12, x - 12, x + 32
    for v in range(max(t, 0), min(b, rows)):
        for h in range(max(l, 0), min(r, cols)):
            sv, sh = v + dv, h + dh
            inside = 0 <= sv < rows and 0 <= sh < cols
            if changed[v, h]:
                explained[v, h] = True
                bad += 0 if inside and (out[v, h] == src[sv, sh]).all() else 1
first = [out[y, x] for x, y, dv, dh in strokes if 0 <= y + dv < rows and 0 <= x + dh < cols]
copied = sum(int((out[y, x] == src[y + dv, x + dh]).all()) for x, y, dv, dh in strokes
             if 0 <= y + dv < rows and 0 <= x + dh < cols)
print(bad, int((changed & ~explained).sum()), copied, len(first), int(changed.sum()))
PY
offsets() { "$python" "$work/offsets.py" "$work/$1.png" "$work/photo.png" "${@:2}"; }

stamp aligned '' "$(alt 100 100), $(drag 150 200), $(drag 300 300)"
check aligned-plays 0 '^$' -- run play "$work/photo.png" "$work/aligned.json" "$work/aligned.png"
# (v, h): the click at (100, 100), the first stroke at (200, 150): offset (-100, -50) for both.
check aligned-copies-at-the-first-offset 0 '^0 0 2 2 [1-9]' -- offsets aligned 150,200,-100,-50 300,300,-100,-50

# Non-aligned (the options' style popup): every stroke starts at the click.
stamp loose ', {"dialog": [108, 2]}, {"dialog": [1]}' "$(alt 100 100), $(drag 150 200), $(drag 300 300)"
check non-aligned-plays 0 '^$' -- run play "$work/photo.png" "$work/loose.json" "$work/loose.png"
check non-aligned-starts-each-stroke-at-the-click 0 '^0 0 2 2 [1-9]' -- \
  offsets loose 150,200,-100,-50 300,300,-200,-200

stamp fresh '' "$(alt 100 100), $(drag 150 200), $(alt 100 100), $(drag 300 300)"
check fresh-click-plays 0 '^$' -- run play "$work/photo.png" "$work/fresh.json" "$work/fresh.png"
check fresh-click-takes-a-new-offset 0 '^0 0 2 2 [1-9]' -- offsets fresh 150,200,-100,-50 300,300,-200,-200

# Offsets that leave the picture above, left, below and right: a copy only
# where the source is, and some of each stroke is copied.
stamp edges '' "$(alt 2 200), $(drag 100 200), $(alt 200 2), $(drag 200 100), \
$(alt 396 200), $(drag 300 200), $(alt 200 396), $(drag 200 300)"
check edges-play 0 '^$' -- run play "$work/photo.png" "$work/edges.json" "$work/edges.png"
cat >"$work/edges.py" <<'PY'
import sys
import numpy as np
from PIL import Image
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
src = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
changed = (out != src).any(axis=2)
# Each stroke alone in its quarter: (click x, y, stroke x, y).
strokes = [(2, 200, 100, 200), (200, 2, 200, 100), (396, 200, 300, 200), (200, 396, 200, 300)]
report = []
for cx, cy, x, y in strokes:
    dv, dh = cy - y, cx - x
    band = changed[y - 12:y + 12, x - 12:x + 32]
    ys, xs = np.nonzero(band)
    ok = all(0 <= v + y - 12 + dv < 400 and 0 <= h + x - 12 + dh < 400 and
             (out[v + y - 12, h + x - 12] == src[v + y - 12 + dv, h + x - 12 + dh]).all() for v, h in zip(ys, xs))
    report.append("%d:%d" % (int(ok), int(band.sum())))
print(" ".join(report))
PY
said=$("$python" "$work/edges.py" "$work/edges.png" "$work/photo.png")
check edges-copy-only-where-the-source-is 0 '' -- test "$(sed 's/:[0-9]*//g' <<<"$said")" = "1 1 1 1"
check edges-copy-something 0 '' -- test -z "$(grep -oE ':0( |$)' <<<"$said")"

# Multiply (the mode popup): the first dab's centre takes mul(image, source)
# in full, and every changed pixel lies between the image and that product.
stamp multiply ', {"context": [150, 150, "Multiply"]}' "$(alt 100 100), $(drag 150 200)"
check multiply-plays 0 '^$' -- run play "$work/photo.png" "$work/multiply.json" "$work/multiply.png"
cat >"$work/multiply.py" <<'PY'
import sys
import numpy as np
from PIL import Image
out = np.array(Image.open(sys.argv[1]).convert("RGB"), np.int32)
src = np.array(Image.open(sys.argv[2]).convert("RGB"), np.int32)
dv, dh = -100, -50
shifted = np.zeros_like(src)
shifted[100:, 50:] = src[:-100, :-50]
product = (src * shifted + 127) // 255
changed = (out != src).any(axis=2)
lo, hi = np.minimum(src, product), np.maximum(src, product)
between = ((out >= lo) & (out <= hi)).all(axis=2)
print(int((out[200, 150] == product[200, 150]).all()), int((changed & ~between).sum()), int(changed.sum()))
PY
check multiply-multiplies-through-the-coverage 0 '^1 0 [1-9]' -- \
  "$python" "$work/multiply.py" "$work/multiply.png" "$work/photo.png"

# Impressionist needs no source: the colour under the pointer goes in.
stamp impressionist ', {"dialog": [108, 3]}, {"dialog": [1]}' "$(drag 150 200)"
check impressionist-plays 0 '^$' -- run play "$work/photo.png" "$work/impressionist.json" "$work/impressionist.png"
check impressionist-paints 1 '' -- test "$(compare -metric AE "$work/impressionist.png" "$work/photo.png" null: 2>&1)" = 0

stamp nosource '' "$(drag 150 200)"
check no-source-tells-the-user 1 'action [0-9]+ \(release\): Could not use the rubber stamp because a clone start location has not been defined' -- \
  run play "$work/photo.png" "$work/nosource.json" "$work/nosource.png"
check no-source-writes-nothing 1 '' -- test -e "$work/nosource.png"

# The source set in a second document, that document closed, a stroke in
# the first: the source went with its image, so the user is told and
# nothing is painted.
convert -seed 5 -size 400x400 plasma: PNG24:"$work/other.png"
edit='{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "stam"}, '$last_brush
export XDG_CONFIG_HOME=$work/config-closed
printf '[{"open-document": "%s"}, %s, {"clock": 5000}, %s, {"close-document": true}, %s, %s]\n' \
  "$work/other.png" "$edit" "$(alt 100 100)" "$edit" "$(drag 150 200)" >"$work/closed.json"
check closed-source-tells-the-user 1 'action [0-9]+ \(release\): Could not use the rubber stamp because a clone start location has not been defined' -- \
  run play "$work/photo.png" "$work/closed.json" "$work/closed.png"
check closed-source-writes-nothing 1 '' -- test -e "$work/closed.png"
# Without the close the second document is the one painted, from its source.
printf '[{"open-document": "%s"}, %s, {"clock": 5000}, %s, %s]\n' \
  "$work/other.png" "$edit" "$(alt 100 100)" "$(drag 150 200)" >"$work/open.json"
check open-source-plays 0 '^$' -- run play "$work/photo.png" "$work/open.json" "$work/open.png"
check open-source-paints-the-second 0 '^0 0 1 1 [1-9]' -- \
  "$python" "$work/offsets.py" "$work/open.png" "$work/other.png" 150,200,-100,-50

# A bitmap: the bits at the offset, read by psd-tools, wherever a row of
# the source or the destination starts in its byte.
if "$python" -c 'import psd_tools' 2>/dev/null; then
  convert -size 160x90 -seed 3 plasma:fractal -monochrome -depth 1 "$work/bits.psd"
  stamp bits '' "$(alt 111 40), $(drag 21 40)"
  check bits-play 0 '^$' -- run play "$work/bits.psd" "$work/bits.json" "$work/bits-out.psd"
  cat >"$work/bits.py" <<'PY'
import sys
import numpy as np
import psd_tools
def bits(path):
    return np.asarray(psd_tools.PSDImage.open(path).composite().convert("L")) < 128
out, src = bits(sys.argv[1]), bits(sys.argv[2])
dh = 90
changed = out != src
ys, xs = np.nonzero(changed)
bad = sum(1 for v, h in zip(ys, xs) if not (h + dh < src.shape[1] and out[v, h] == src[v, h + dh]))
# The middles of the drag's two 24-pixel dabs, at its press and its
# release, compared whole with the source beside them.
same = int(all((out[38:43, x - 4:x + 5] == src[38:43, x - 4 + dh:x + 5 + dh]).all() for x in (21, 41)))
print(bad, same, int(changed.sum()))
PY
  check bits-copy-the-source-bits 0 '^0 1 [1-9]' -- "$python" "$work/bits.py" "$work/bits-out.psd" "$work/bits.psd"
fi
finish
