#!/usr/bin/env bash
# The TIFF export's options (compression, rows per strip) answered on the
# command line and in played scripts, with every module loaded; libtiff's
# tiffinfo and ImageMagick read the files.
# usage: raster_tiff_options_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

images=$root/modules/rasterport/tests/data/import
if [ ! -e "$modules/rasterport.LMT" ] || ! command -v tiffinfo >/dev/null || ! command -v compare >/dev/null; then
  skip raster-tiff-options "the raster module, tiffinfo or ImageMagick is missing"
  exit 0
fi
layout() { tiffinfo "$1" 2>/dev/null | sed -n 's/^ *\(Compression Scheme\|Rows\/Strip\): /\1 /p' | tr '\n' ';'; }
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ] && echo same; }

# 200 x 100 RGB: 600 bytes a row, 13 rows in 8 kB.
convert -size 200x100 gradient:red-blue -depth 8 -define png:color-type=2 "$work/big.png"
for compression in 3010:None 3050:PackBits 3070:LZW; do
  for strip in 3080:100 3090:13 3100:1; do
    name=${compression#*:}-${strip#*:}
    check "tiff-$name" 0 '^$' -- run convert "$work/big.png" "$work/$name.tif" --set "${compression%%:*}=1" \
      --set "${strip%%:*}=1"
    check "tiff-$name-layout" 0 "^Compression Scheme ${compression#*:};Rows/Strip ${strip#*:};$" -- layout "$work/$name.tif"
    check "tiff-$name-pixels" 0 '^same$' -- same "$work/$name.tif" "$work/big.png"
  done
done
# A fax compression for a one-bit picture; refused (greyed) for an RGB one.
check tiff-group4 0 '^$' -- run convert "$images/mono.bmp" "$work/g4.tif" --set 3030=1
check tiff-group4-layout 0 '^Compression Scheme CCITT Group 4;' -- layout "$work/g4.tif"
check tiff-group4-pixels 0 '^same$' -- same "$work/g4.tif" "$images/mono.bmp"
check tiff-rgb-no-fax 1 'no dialog showed item 3030' -- run convert "$work/big.png" "$work/nofax.tif" --set 3030=1

# In one run the second export opens on the first one's choice; a recorded
# export replays to the same file without asking.
check tiff-picture 0 '^$' -- run convert "$work/big.png" "$work/picture.json"
printf '[{"record": "start"}, {"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [3070]}, {"dialog": [3100]},
  {"dialog": [1]}, {"record": "stop"}, {"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [1]}]' \
  "$work/recorded.tif" "$work/again.tif" >"$work/record.json"
check tiff-record 0 '' -- run play "$work/picture.json" "$work/record.json" "$work/record-out.json" \
  --record "$work/steps.json"
check tiff-again-opens-on-lzw 0 '^Compression Scheme LZW;Rows/Strip 1;$' -- layout "$work/again.tif"
mv "$work/recorded.tif" "$work/first.tif"
printf '[{"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check tiff-replay 0 '' -- run play "$work/picture.json" "$work/replay.json" "$work/replay-out.json" --snapshot "$work/shots"
check tiff-replay-same-file 0 '' -- cmp "$work/first.tif" "$work/recorded.tif"
check tiff-replay-asks-nothing 0 '^$' -- bash -c "ls '$work/shots' | grep -- '-3000' || true"
# A stored step whose compression code no TIFF here is written with (the
# recorded LZW code made the one that passes compression 6 on) is refused
# before a file is begun.
rm -f "$work/recorded.tif"
sed 's/36635/36538/' "$work/steps.json" >"$work/steps-6.json"
printf '[{"replay": "%s"}]' "$work/steps-6.json" >"$work/replay-6.json"
check tiff-replay-unwritable-compression 1 'answered -8024' -- run play "$work/picture.json" "$work/replay-6.json" \
  "$work/replay-6-out.json"
check tiff-replay-unwritable-writes-nothing 0 '' -- test ! -e "$work/recorded.tif"
finish
