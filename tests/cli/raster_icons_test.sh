#!/usr/bin/env bash
# Icons through the command line, every module loaded: an icon ImageMagick
# wrote opens with its alpha as the picture's transparency, 32 x 32 pictures
# leave as icons that ImageMagick and Pillow read back pixel for pixel, any
# other size is refused with its reason, and damaged icons open nothing.
# usage: raster_icons_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
im=/usr/bin/convert
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x "$im" ] || ! "$python" -c 'import PIL, numpy' 2>/dev/null; then
  skip raster-icons "the raster module, ImageMagick, Pillow or numpy is missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }
differing() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1; }

# 1. ImageMagick's icon of a picture with soft and hard transparency opens as
#    a picture whose pixels and transparency are what ImageMagick reads.
$im -size 32x32 xc:none -fill 'rgba(200,30,60,0.5)' -draw 'circle 16,16 16,3' \
  -fill navy -draw 'rectangle 0,0 9,9' -define icon:auto-resize=32 "$work/soft.ico"
check open-icon 0 '' -- run convert "$work/soft.ico" "$work/soft.json"
# The document's picture and its mask as one RGBA PNG.
"$python" - "$work/soft.json" "$work/soft-ours.png" <<'EOF'
import base64, json, sys, zlib
import numpy as np
from PIL import Image
doc = json.load(open(sys.argv[1]))
obj = doc["pages"][0]["layers"][0]["objects"][0]
def planes(image):
    return [np.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), np.uint8).reshape(image["height"], image["width"])
            for c in image["channels"]]
rgb = planes(obj["content"]["image"])
alpha = planes(obj["content"]["mask"])[0]
Image.fromarray(np.dstack(rgb[:3] + [alpha])).save(sys.argv[2])
EOF
got=$(differing "$work/soft-ours.png" "$work/soft.ico")
[ "$got" = 0 ] && pass icon-alpha-as-imagemagick-reads-it || fail icon-alpha-as-imagemagick-reads-it "$got pixels differ"

# 1b. That picture leaves as an icon again with its transparency as the mask:
#     clear where ImageMagick's alpha is 0, opaque elsewhere (a mask has no
#     half tones), with the opaque pixels' colours as they came in.
check export-masked-icon 0 '' -- run convert "$work/soft.json" "$work/soft-back.ico"
got=$("$python" - "$work/soft-back.ico" "$work/soft-ours.png" <<'EOF'
import sys
import numpy as np
from PIL import Image
back = np.asarray(Image.open(sys.argv[1]).convert("RGBA")).astype(int)
ours = np.asarray(Image.open(sys.argv[2]).convert("RGBA")).astype(int)
want = np.where(ours[..., 3] > 0, 255, 0)
opaque = ours[..., 3] == 255
print(int((back[..., 3] != want).sum()), int((back[..., :3] != ours[..., :3])[opaque].any(axis=1).sum()),
      int((want == 0).sum()) > 0)
EOF
)
[ "$got" = "0 0 True" ] && pass pillow-reads-the-mask-back || fail pillow-reads-the-mask-back "$got"
got=$($im "$work/soft-back.ico" -alpha extract -format '%[fx:minima.r] %[fx:maxima.r]' info:)
[ "$got" = "0 1" ] && pass imagemagick-reads-the-mask-back || fail imagemagick-reads-the-mask-back "$got"

# 2. 32 x 32 pictures of three modes leave as icons: the entry's bit count and
#    byte count, ImageMagick's and Pillow's reading equal to the picture.
$im -size 32x32 plasma:fractal -depth 8 -type truecolor "$work/rgb.png"
$im -size 32x32 gradient:black-white -depth 8 -type grayscale "$work/grey.png"
for picture in "rgb 24 3240" "grey 8 2216"; do
  set -- $picture
  check "export-$1-icon" 0 '' -- run convert "$work/$1.png" "$work/$1.ico"
  got=$("$python" - "$work/$1.ico" "$work/$1.png" <<'EOF'
import struct, sys
import numpy as np
from PIL import Image
data = open(sys.argv[1], "rb").read()
entry = struct.unpack("<BBBBHHII", data[6:22])
icon = Image.open(sys.argv[1])
rgba = np.asarray(icon.convert("RGBA"))
want = np.asarray(Image.open(sys.argv[2]).convert("RGB"))
print(len(data) - 22, entry[5], icon.size, int((rgba[..., :3] != want).any(axis=2).sum()), int((rgba[..., 3] != 255).sum()))
EOF
)
  [ "$got" = "$3 $2 (32, 32) 0 0" ] && pass "pillow-reads-$1-icon" || fail "pillow-reads-$1-icon" "$got"
  got=$(differing "$work/$1.ico" "$work/$1.png")
  [ "$got" = 0 ] && pass "imagemagick-reads-$1-icon" || fail "imagemagick-reads-$1-icon" "$got pixels differ"
done

# 3. Another size: the reason, and no file.
$im -size 48x48 xc:red "$work/big.png"
check icon-of-48-pixels 1 'Images saved in the ICON format must have a fixed size of 32 by 32 pixels!' -- \
  run convert "$work/big.png" "$work/big.ico"
[ ! -e "$work/big.ico" ] && pass no-icon-of-48-pixels || fail no-icon-of-48-pixels "a file was written"

# 4. Damaged icons: one line saying why, nothing written.
"$python" - "$work" <<'EOF'
import struct, sys
def icon(bits=24, kind=1, cut=0):
    rows = ((4 * bits + 31) // 32) * 4
    data = struct.pack("<IiiHHIIiiII", 40, 4, 8, 1, bits, 0, 0, 0, 0, 0, 0) + bytes(rows * 4 + 16)
    data = data[:len(data) - cut]
    return struct.pack("<HHH", 0, kind, 1) + struct.pack("<BBBBHHII", 4, 4, 0, 0, 1, bits, len(data), 22) + data
for name, data in {"cursor": icon(kind=2), "sixteen": icon(bits=16), "cut": icon(cut=4)}.items():
    open(f"{sys.argv[1]}/{name}.ico", "wb").write(data)
EOF
check cursor-refused 1 'cursor.ico: Could not open the file' -- run convert "$work/cursor.ico" "$work/cursor.json"
check sixteen-bits-refused 1 'bit count other than 1, 2, 4, 8, 24 and 32' -- \
  run convert "$work/sixteen.ico" "$work/sixteen.json"
check cut-mask-refused 1 'its rows or mask run past its byte count' -- run convert "$work/cut.ico" "$work/cut.json"
[ ! -e "$work/cursor.json" ] && [ ! -e "$work/sixteen.json" ] && [ ! -e "$work/cut.json" ] &&
  pass damaged-icons-write-nothing || fail damaged-icons-write-nothing "a document was written"

finish
