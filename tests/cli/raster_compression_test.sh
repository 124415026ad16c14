#!/usr/bin/env bash
# The compression of written raster files, every module loaded: the BMP
# options dialog (answered with --set, by a played script, seen in a
# snapshot) and the "compres" option of a batch TIFF export. ImageMagick
# and libtiff read the files.
# usage: raster_compression_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
im=/usr/bin/convert

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x "$im" ] || ! command -v tiffinfo >/dev/null; then
  skip raster-compression "the raster module, ImageMagick or libtiff's tools are missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }
differing() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1; }
compression() { /usr/bin/identify -verbose "$1" | sed -n 's/^ *Compression: //p'; }

$im -size 40x30 gradient:black-white -type grayscale -depth 8 "$work/grey.png"
$im -size 40x30 plasma:fractal -type truecolor -depth 8 "$work/rgb.png"

# 1. A grey picture leaves as a run-length BMP when "Compressed" is chosen,
#    uncompressed by default; both keep every pixel.
check bmp-compressed 0 '' -- run convert "$work/grey.png" "$work/packed.bmp" --set 4020=1
check bmp-default 0 '' -- run convert "$work/grey.png" "$work/plain.bmp"
for file in "packed RLE" "plain None"; do
  set -- $file
  got=$(compression "$work/$1.bmp")
  [ "$got" = "$2" ] && pass "bmp-$1-is-$2" || fail "bmp-$1-is-$2" "identify says $got"
  got=$(differing "$work/$1.bmp" "$work/grey.png")
  [ "$got" = 0 ] && pass "bmp-$1-pixels" || fail "bmp-$1-pixels" "$got pixels differ"
done

# 2. The dialog as the user sees it: "None" on, "Compressed" off, and not
#    offered for an RGB picture, for which --set 4020 finds nothing to answer.
check bmp-dialog-snapshot 0 '' -- run --snapshot "$work/shots" convert "$work/rgb.png" "$work/rgb.bmp"
got=$(/usr/bin/python3 - "$work/shots" <<'EOF'
import glob, json, sys
shown = json.load(open(glob.glob(sys.argv[1] + "/*-1000.json")[0]))
items = {i["id"]: i for i in shown["items"]}
print(shown["title"], "|", items[100]["text"], "|", items[4010]["text"], items[4010]["value"], "|",
      items[4020]["text"], items[4020]["value"], items[4020]["enabled"])
EOF
)
[ "$got" = "Export BMP | BMP Compression | None 1.0 | Compressed 0.0 False" ] && pass bmp-dialog-items ||
  fail bmp-dialog-items "$got"
[ "$(compression "$work/rgb.bmp")" = None ] && pass bmp-rgb-uncompressed || fail bmp-rgb-uncompressed "compressed"
check bmp-rgb-not-compressible 1 'no dialog showed item 4020' -- \
  run convert "$work/rgb.png" "$work/rgb2.bmp" --set 4020=1

# 3. The export command's road: the BMP command, the file, "Compressed", OK.
cat >"$work/bmp.json" <<EOF
[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Export", "BMP..."]}, {"file": "$work/played.bmp"},
 {"dialog": [4020]}, {"dialog": [1]}]
EOF
check bmp-played 0 '' -- run play "$work/grey.png" "$work/bmp.json" "$work/played.json"
[ "$(compression "$work/played.bmp")" = RLE ] && pass bmp-played-is-rle || fail bmp-played-is-rle "not RLE"

# 4. Recorded, the step keeps "Compressed" and a replay, which asks nothing,
#    writes the same file again; a step recorded with "None" replays as None.
sed 's|^\[|[{"record": "start"}, |; s|\]$|, {"record": "stop"}]|; s|played.bmp|recorded.bmp|' "$work/bmp.json" \
  >"$work/record.json"
check bmp-recorded 0 '' -- run play "$work/grey.png" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
cp "$work/recorded.bmp" "$work/first.bmp" && rm "$work/recorded.bmp"
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"replay": "%s"}]' "$work/steps.json" >"$work/replay.json"
check bmp-replayed 0 '' -- run play "$work/grey.png" "$work/replay.json" "$work/replayed.json"
[ "$(compression "$work/recorded.bmp")" = RLE ] && pass bmp-replayed-is-rle || fail bmp-replayed-is-rle "not RLE"
cmp -s "$work/first.bmp" "$work/recorded.bmp" && pass bmp-replay-same-file || fail bmp-replay-same-file "files differ"
sed 's|{"dialog": \[4020\]}, ||; s|recorded.bmp|plain-recorded.bmp|' "$work/record.json" >"$work/record-none.json"
check bmp-recorded-none 0 '' -- run play "$work/grey.png" "$work/record-none.json" "$work/none.json" \
  --record "$work/steps-none.json"
rm -f "$work/plain-recorded.bmp"
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"replay": "%s"}]' "$work/steps-none.json" >"$work/replay-none.json"
check bmp-replayed-none 0 '' -- run play "$work/grey.png" "$work/replay-none.json" "$work/none2.json"
[ "$(compression "$work/plain-recorded.bmp")" = None ] && pass bmp-replayed-none-is-none ||
  fail bmp-replayed-none-is-none "compressed"

# 5. A batch TIFF export with compres: LZW, RLE (PackBits) or none, read
#    back by tiffinfo and compared by ImageMagick; any other value is
#    refused, naming the accepted ones, and writes nothing.
for option in "LZW LZW" "RLE PackBits" "none None"; do
  set -- $option
  check "tiff-compres-$1" 0 '' -- run convert "$work/rgb.png" "$work/$1.tif" --set "compres=$1"
  got=$(tiffinfo "$work/$1.tif" 2>/dev/null | sed -n 's/^ *Compression Scheme: //p')
  [ "$got" = "$2" ] && pass "tiff-compres-$1-is-$2" || fail "tiff-compres-$1-is-$2" "tiffinfo says $got"
  got=$(differing "$work/$1.tif" "$work/rgb.png")
  [ "$got" = 0 ] && pass "tiff-compres-$1-pixels" || fail "tiff-compres-$1-pixels" "$got pixels differ"
done
for value in ZIP JPEG 5 abc; do
  check "tiff-compres-$value-refused" 2 "compres takes RLE, LZW or none for TIFF, not \"$value\"" -- \
    run convert "$work/rgb.png" "$work/refused-$value.tif" --set "compres=$value"
  [ ! -e "$work/refused-$value.tif" ] && pass "tiff-compres-$value-nothing-written" ||
    fail "tiff-compres-$value-nothing-written" "a file was left"
done

finish
