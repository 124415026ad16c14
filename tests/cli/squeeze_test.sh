#!/usr/bin/env bash
# The compression module: `lumaro modules` lists it running, and the page's
# images in PostScript output are its coded data, run-length by default and
# JPEG with --jpeg-quality, which Ghostscript's filters and djpeg decode to
# the picture's pixels and Ghostscript draws as the host does. Without the
# module the host paints the images into the PostScript itself.
# usage: squeeze_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

check lists-squeeze 0 "^'PsCp' +squeeze .*running$" -- run modules

# Pictures made by ImageMagick: a colour one of flat bands and a gradient
# (runs and literals), a grey one, and one of CMYK inks without black (which
# every conversion of inks to colours turns into the same colours).
/usr/bin/convert -size 64x48 gradient:'#ff2000-#0040ff' \( -size 64x16 xc:'#30a050' \) -append -depth 8 PNG24:"$work/colour.png"
/usr/bin/convert -size 40x30 gradient:white-black -colorspace Gray -depth 8 -define png:color-type=0 -define png:bit-depth=8 "$work/grey.png"
/usr/bin/convert -size 64x48 gradient:'#ff2000-#0040ff' -colorspace CMYK -channel K -evaluate set 0 +channel -depth 8 \
  "$work/inks.tif"

use_modules squeeze rasterport
for picture in colour.png grey.png inks.tif; do
  name=${picture%.*}
  check "import-$name" 0 '' -- run convert "$work/$picture" "$work/$name.json"
  check "ps-$name" 0 '' -- run render "$work/$name.json" "$work/$name.ps"
  check "run-length-$name" 0 '^RunLengthDecode [0-9]+x[0-9]+ ([0-9]+)/\1 0 0$' \
    -- /usr/bin/python3 "$here/postscript_images.py" "$work/$name.ps" "$work/$picture"
  check "jpeg-ps-$name" 0 '' -- run render "$work/$name.json" "$work/$name-jpeg.ps" --jpeg-quality 90
  check "jpeg-$name" 0 '^DCTDecode [0-9]+x[0-9]+ ([0-9]+)/\1 [0-9]+ [0-3]$' \
    -- /usr/bin/python3 "$here/postscript_images.py" "$work/$name-jpeg.ps" "$work/$picture"
done

# Ghostscript draws both forms as the host draws the page, which is the
# picture's own size. The host turns inks into colours without a colour
# profile, and so does Ghostscript with UseFastColor. The JPEG form may
# differ on the two rows each side of the colour band's sharp edge, where
# the decoder's smoothing of the halved colour planes mixes the two sides;
# the run-length form nowhere.
for ps in colour colour-jpeg inks inks-jpeg; do
  name=${ps%-jpeg}
  [ -e "$work/$name-host.png" ] || check "png-$name" 0 '' -- run render "$work/$name.json" "$work/$name-host.png"
  read -r width height < <(/usr/bin/identify -format '%w %h\n' "$work/$name-host.png")
  share=0.001
  [ "$ps" = "$name" ] || share=0.05
  check "drawn-$ps" 0 '^same$' -- /usr/bin/python3 - "$work/$ps.ps" "$work/$name-host.png" "$width" "$height" "$share" <<'PY'
import subprocess, sys
import numpy as np
from PIL import Image
ps, png, width, height, share = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
out = ps + ".png"
subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72", "-dUseFastColor",
                "-dDEVICEWIDTHPOINTS=%d" % width, "-dDEVICEHEIGHTPOINTS=%d" % height, "-dFIXEDMEDIA",
                "-sOutputFile=" + out, ps], check=True)
a = np.asarray(Image.open(out).convert("RGB"), dtype=int)
b = np.asarray(Image.open(png).convert("RGB"), dtype=int)
off = (np.abs(a - b).max(axis=2) > 24).mean() if a.shape == b.shape else 1
print("same" if off <= share else "differ %s %s %.4f" % (a.shape, b.shape, off))
PY
done

check jpeg-needs-ps 2 'jpeg-quality' -- run render "$work/colour.json" "$work/x.png" --jpeg-quality 90
check jpeg-quality-range 2 'from 1 to 100' -- run render "$work/colour.json" "$work/x.ps" --jpeg-quality 101

# Without the module the host paints the picture itself: no coded data.
use_modules rasterport
check ps-without-squeeze 0 '' -- run render "$work/colour.json" "$work/plain.ps"
check no-coded-data 1 '' -- grep -aE 'RunLengthDecode|DCTDecode' "$work/plain.ps"
finish
