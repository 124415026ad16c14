#!/usr/bin/env bash
# An export onto a full disk fails with the reason in words and leaves
# nothing in the folder: no file, no temporary, no empty folder of pictures.
# The disk fills at 16 KB: a file size limit (with its signal ignored, a
# write past it fails as on a full disk), which needs no privilege; for EPS
# it reaches the PostScript surface's own temporary file too.
source "$(dirname "$0")/lib.sh"
/usr/bin/convert -size 600x600 plasma:fractal -seed 7 "$work/noise.png" 2>/dev/null ||
  /usr/bin/python3 -c 'import numpy, PIL.Image, sys
PIL.Image.fromarray(numpy.random.default_rng(7).integers(0, 255, (600, 600, 3), dtype=numpy.uint8)).save(sys.argv[1])' \
    "$work/noise.png"
# format  the reason after "OUT: "
rows="
bmp   Could not export the image because the disk is full\.
png   Could not export the image because the disk is full\.
tif   Could not export the image because the disk is full\.
gif   Could not export the image because the disk is full\.
jpg   Could not export the image because the disk is full\.
pdf   the export failed: .*the disk is full
psd   the export failed: the disk is full
LMS   the export failed: the disk is full
json  cannot write: the disk is full
svg   the export failed: .*the disk is full
eps   the export failed: .*the disk is full
swf   the export failed: .*the disk is full
html  the export failed: .*the disk is full
"
while read -r format reason; do
  [ -n "$format" ] || continue
  # The run and what the folder holds afterwards.
  rm -rf "$work/full" && mkdir -p "$work/full"
  out=$(bash -c 'trap "" XFSZ; ulimit -f 16; "${@:3}" "$1/noise.png" "$1/full/out.$2" 2>&1; echo "exit $?"' \
    - "$work" "$format" "$lumaro" --quiet --modules "$modules" convert 2>&1
    echo "left: $(ls -A "$work/full" | tr "\n" " ")")
  check "$format-says-why" 0 "^lumaro: $work/full/out\.$format: $reason" -- echo "$out"
  check "$format-fails" 0 '^exit 1$' -- echo "$out"
  check "$format-leaves-nothing" 0 '^left: $' -- echo "$out"
done <<<"$rows"
finish
