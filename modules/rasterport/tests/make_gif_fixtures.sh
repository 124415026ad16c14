#!/bin/sh
# Makes the TIFF strip fixtures of the coder tests with independent tools:
# Pillow draws the source images, libtiff's tiffcp compresses them, and
# Pillow (through libtiff) reads the compressed files back into raw pixels.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/data/tiff"
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

/usr/bin/python3 - "$tmp" <<'PY'
import random, sys
from PIL import Image
tmp = sys.argv[1]
random.seed(7)
# Photo-like RGB: gradients with noise, enough distinct strings to fill the
# LZW table several times.
w, h = 160, 120
photo = Image.new("RGB", (w, h))
photo.putdata([((x * 255 // w + random.randint(0, 24)) % 256,
                (y * 255 // h + random.randint(0, 24)) % 256,
                ((x ^ y) + random.randint(0, 8)) % 256) for y in range(h) for x in range(w)])
photo.save(tmp + "/photo.tif", compression=None)
# Flat grey: long runs and literal stretches, for PackBits.
w, h = 200, 40
flat = Image.new("L", (w, h))
flat.putdata([(x // 50) * 60 if y % 8 else random.randint(0, 255) for y in range(h) for x in range(w)])
flat.save(tmp + "/flat.tif", compression=None)
PY

for name in photo flat; do
  tiffcp -c lzw -r 16 "$tmp/$name.tif" "$out/${name}_lzw.tif"
  tiffcp -c packbits -r 16 "$tmp/$name.tif" "$out/${name}_packbits.tif"
done

/usr/bin/python3 - "$out" <<'PY'
import sys
from PIL import Image
out = sys.argv[1]
for name in ("photo", "flat"):
    ref = Image.open(f"{out}/{name}_lzw.tif").tobytes()
    assert Image.open(f"{out}/{name}_packbits.tif").tobytes() == ref
    open(f"{out}/{name}.raw", "wb").write(ref)
PY
tiffinfo "$out/photo_lzw.tif" | grep -q 'Compression Scheme: LZW'
tiffinfo "$out/flat_packbits.tif" | grep -q 'Compression Scheme: PackBits'
echo "fixtures written to $out"
