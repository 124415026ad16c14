#!/usr/bin/env bash
# File > Open... with every module loaded: the user highlights a PDF file
# with page thumbnails, a CorelDRAW file, an Illustrator file with a TIFF
# preview (added by epstool) and a TIFF file, then cancels. --snapshot
# keeps each preview area's picture and the texts the dialog showed: the
# PDF's first thumbnail as Pillow wrote it, the Corel bitmap and the TIFF
# centred unscaled, the Illustrator preview as tiff2rgba reads the TIFF
# inside the file, spread over the area, and the file's title and creator.
# usage: open_preview_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
for tool in epstool gs tiff2rgba /usr/bin/convert /usr/bin/compare; do
  if ! command -v "$tool" >/dev/null; then
    skip open-preview "$tool is not installed"
    exit 0
  fi
done
if [ ! -e "$all_modules/Import.LMT" ] || [ ! -e "$all_modules/rasterport.LMT" ] || ! "$python" -c 'import PIL, numpy'; then
  skip open-preview "the Import or raster module, Pillow or numpy is missing"
  exit 0
fi
use_all_modules
"$python" "$root/modules/Import/tests/data/thumbnail_pdf.py" "$work/thumbs.pdf" "$work"
"$python" "$here/open_preview_files.py" "$work"
epstool --quiet --add-tiff-preview --device tiff24nc "$work/art.eps" "$work/art.ai"

printf '[{"menu": ["File", "Open..."]}, {"file": {"paths": ["%s", "%s", "%s", "%s"], "highlight": true}}]' \
  "$work/thumbs.pdf" "$work/drawing.cdr" "$work/art.ai" "$work/photo.tif" >"$work/preview.json"
check open-and-cancel 0 '^$' -- run --snapshot "$work/shots" play "$sample" "$work/preview.json" "$work/result.json"
check nothing-opened 0 '' -- same_drawing "$sample" "$work/result.json"

shot() { echo "$work/shots/0$1-host-open-preview"; }
check pdf-texts 0 $'^file: thumbs.pdf$\n^preview: yes$\n^title: $' -- cat "$(shot 1).txt"
check cdr-texts 0 $'^file: drawing.cdr$\n^preview: yes$' -- cat "$(shot 2).txt"
check ai-texts 0 $'^file: art.ai$\n^preview: yes$\n^title: Harbour plan$\n^creator: Ann Lee$\n^creator part 2: Studio North$' \
  -- cat "$(shot 3).txt"
check tif-texts 0 $'^file: photo.tif$\n^preview: yes$' -- cat "$(shot 4).txt"

# "left top right bottom" of what is not white in a 200 x 200 area, and the
# largest difference of a sample there from a reference picture of that size.
drawn() {
  "$python" - "$1" "$2" <<'PY'
import sys
import numpy as np
from PIL import Image
shot = np.asarray(Image.open(sys.argv[1]).convert("RGB")).astype(int)
ys, xs = np.nonzero((shot != 255).any(axis=2))
box = (int(xs.min()), int(ys.min()), int(xs.max()) + 1, int(ys.max()) + 1)
ref = np.asarray(Image.open(sys.argv[2]).convert("RGB")).astype(int)
area = shot[box[1]:box[3], box[0]:box[2]]
print(*box, int(np.abs(area - ref).max()) if area.shape == ref.shape else "sizes differ")
PY
}
# The PDF's first thumbnail (page 2's, 80 x 60), centred.
check pdf-thumbnail 0 '^60 70 140 130 [01]$' -- drawn "$(shot 1).png" "$work/thumb_rgb.png"
check cdr-bitmap 0 '^75 80 125 120 0$' -- drawn "$(shot 2).png" "$work/corel.png"
check tif-picture 0 '^50 75 150 125 0$' -- drawn "$(shot 4).png" "$work/photo.png"
# The Illustrator file's 60 x 40 TIFF over the area's width: at most one
# column of the 200 x 133 picture samples its neighbour (a 10/3 scale).
"$python" -c 'import struct, sys
b = open(sys.argv[1], "rb").read()
offset, length = struct.unpack("<II", b[20:28])
open(sys.argv[2], "wb").write(b[offset:offset + length])' "$work/art.ai" "$work/embedded.tif"
tiff2rgba -c none "$work/embedded.tif" "$work/embedded.rgba.tif"
/usr/bin/convert "$work/embedded.rgba.tif" -alpha off -filter point -resize '200x133!' "$work/ai-ref.png"
/usr/bin/convert "$(shot 3).png" -crop 200x133+0+33 +repage "$work/ai-got.png"
check ai-preview-placed 0 '^0 33 200 166 ' -- drawn "$(shot 3).png" "$work/ai-ref.png"
check ai-preview-pixels 0 '^(1[0-2][0-9]|13[0-3]|[0-9]{1,2})$' -- bash -c \
  "/usr/bin/compare -metric AE '$work/ai-got.png' '$work/ai-ref.png' null: 2>&1; true"

# A damaged file shows nothing: a DOS EPS header whose preview lies past the end.
head -c 2000 "$work/art.ai" >"$work/cut.ai"
printf '[{"menu": ["File", "Open..."]}, {"file": {"paths": ["%s"], "highlight": true}}]' "$work/cut.ai" >"$work/cut.json"
check open-cut 0 '^$' -- run --snapshot "$work/cut-shots" play "$sample" "$work/cut.json" "$work/cut-result.json"
check cut-texts 0 $'^preview: no$\n^title: Harbour plan$' -- cat "$work/cut-shots/01-host-open-preview.txt"
check cut-area-white 0 '^255 255$' -- "$python" -c 'import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert("L"))
print(a.min(), a.max())' "$work/cut-shots/01-host-open-preview.png"

finish
