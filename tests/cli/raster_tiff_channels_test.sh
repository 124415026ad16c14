#!/usr/bin/env bash
# TIFF extra samples and JPEG camera data through the command line, every
# module loaded: TIFFs that ImageMagick and libtiff's tiffcp write (plain,
# LZW with differencing, PackBits, fax-coded) open with the colour pixels
# Pillow reads and the extra sample as a channel "Alpha #1"; the channel
# leaves again as an extra sample (ImageMagick finds no pixel changed) and
# survives a copy of the document; a JPEG whose first segment is Pillow's
# Exif block keeps the values exiftool reports, byte for byte in a copy.
# usage: raster_tiff_channels_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
im=/usr/bin/convert
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x "$im" ] || ! command -v tiffcp >/dev/null ||
  ! command -v exiftool >/dev/null || ! "$python" -c 'import PIL, numpy' 2>/dev/null; then
  skip raster-tiff-channels "the raster module, ImageMagick, libtiff-tools, exiftool, Pillow or numpy is missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }

# The document's first picture: its channels, names and overlays against
# Pillow's reading of the file (RGBA, or L for one-bit pictures).
compare_doc() {
  "$python" - "$1" "$2" <<'EOF'
import base64, json, sys, zlib
import numpy as np
from PIL import Image
doc = json.load(open(sys.argv[1]))
image = doc["pages"][0]["layers"][0]["objects"][0]["content"]["image"]
h, w = image["height"], image["width"]
planes = [np.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), np.uint8).reshape(h, w) for c in image["channels"]]
picture = Image.open(sys.argv[2])
if picture.mode == "1":
    want = np.asarray(picture.convert("L"))
    got = np.where(planes[0] != 0, 0, 255)
    print(image["mode"], int((got != want).sum()))
    sys.exit()
want = np.asarray(picture.convert("RGBA"))
bad = sum(int((planes[k] != want[..., k]).sum()) for k in range(3)) + int((planes[3] != want[..., 3]).sum())
names = [(c["name"], c["overlay"], c["showsMaskedAreas"]) for c in image["channels"][3:]]
print(image["mode"], bad, names)
EOF
}

$im -size 23x17 plasma:fractal -seed 4 \( -size 23x17 gradient:white-black \) -alpha off -compose copy_opacity \
  -composite -depth 8 -compress none "$work/rgba.tif"
tiffcp -c lzw:2 "$work/rgba.tif" "$work/rgba-lzw.tif"
tiffcp -c packbits -r 5 "$work/rgba.tif" "$work/rgba-packbits.tif"
for f in rgba rgba-lzw rgba-packbits; do
  check "open-$f" 0 '' -- run convert "$work/$f.tif" "$work/$f.json"
  got=$(compare_doc "$work/$f.json" "$work/$f.tif")
  [ "$got" = "3 0 [('Alpha #1', [0, 0, 0, 127], 1)]" ] && pass "$f-channels-as-pillow-reads" ||
    fail "$f-channels-as-pillow-reads" "$got"
done

# One-bit pictures coded for fax by tiffcp and by ImageMagick.
$im -size 61x29 xc:white -fill black -draw 'circle 30,14 30,3' -draw 'rectangle 2,2 9,26' -monochrome "$work/mono.png"
$im "$work/mono.png" -type bilevel -depth 1 -compress None "$work/mono.tif"
tiffcp -c g3 "$work/mono.tif" "$work/g3.tif"
tiffcp -c g4 "$work/mono.tif" "$work/g4.tif"
$im "$work/mono.png" -compress Group4 "$work/im-g4.tif"
for f in g3 g4 im-g4; do
  check "open-$f" 0 '' -- run convert "$work/$f.tif" "$work/$f.json"
  got=$(compare_doc "$work/$f.json" "$work/$f.tif")
  [ "$got" = "0 0" ] && pass "$f-pixels-as-pillow-reads" || fail "$f-pixels-as-pillow-reads" "$got"
done

# The alpha channel leaves as an extra sample and survives a copy.
check export-extra-sample 0 '' -- run convert "$work/rgba-lzw.json" "$work/back.tif"
check back-has-extra-sample 0 'Extra Samples: 1<unspecified>' -- tiffinfo "$work/back.tif"
got=$(/usr/bin/compare -metric AE "$work/rgba.tif" "$work/back.tif" null: 2>&1)
[ "$got" = 0 ] && pass back-pixels-unchanged || fail back-pixels-unchanged "$got pixels differ"
check copy-document 0 '' -- run convert "$work/rgba-lzw.json" "$work/copy.json"
got=$(compare_doc "$work/copy.json" "$work/rgba.tif")
[ "$got" = "3 0 [('Alpha #1', [0, 0, 0, 127], 1)]" ] && pass copy-keeps-channel || fail copy-keeps-channel "$got"
check reopen-exported 0 '' -- run convert "$work/back.tif" "$work/back.json"
got=$(compare_doc "$work/back.json" "$work/rgba.tif")
[ "$got" = "3 0 [('Alpha #1', [0, 0, 0, 127], 1)]" ] && pass exported-names-read-back || fail exported-names-read-back "$got"

# A JPEG whose first segment is Pillow's Exif block.
"$python" - "$work/photo.jpg" <<'EOF'
import sys
from PIL import Image, TiffImagePlugin
exif = Image.Exif()
sub = {
    0x829A: TiffImagePlugin.IFDRational(1, 250),   # ExposureTime
    0x829D: TiffImagePlugin.IFDRational(28, 10),   # FNumber
    0x8827: 400,                                   # ISOSpeedRatings
    0x9003: "2024:05:06 07:08:09",                 # DateTimeOriginal
    0x9209: 16,                                    # Flash
    0x920A: TiffImagePlugin.IFDRational(50, 1),    # FocalLength
    0x9286: b"ASCII\0\0\0seen at dusk",            # UserComment
    0xA002: 16, 0xA003: 8,                          # valid width and height
}
exif[0x8769] = sub
data = exif.tobytes()
Image.new("RGB", (16, 8), (90, 120, 30)).save(sys.argv[1], exif=data, quality=95)
raw = open(sys.argv[1], "rb").read()
# Pillow writes JFIF first; the camera block must be the first segment.
assert raw[2:4] == b"\xff\xe0"
length = raw[4] << 8 | raw[5]
open(sys.argv[1], "wb").write(raw[:2] + raw[4 + length:])
EOF
check camera-jpeg-exif-first 0 '^ffe1 Exif$' -- "$python" -c '
import sys; d = open(sys.argv[1], "rb").read(); print(d[2:4].hex(), d[6:10].decode())' "$work/photo.jpg"
check open-camera-jpeg 0 '' -- run convert "$work/photo.jpg" "$work/photo.json"
exiftool -n -j -ExposureTime -FNumber -ISO -DateTimeOriginal -Flash -FocalLength -UserComment \
  -ExifImageWidth -ExifImageHeight "$work/photo.jpg" >"$work/exiftool.json"
got=$("$python" - "$work/photo.json" "$work/exiftool.json" <<'EOF'
import base64, json, struct, sys
obj = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]
tagged = [t for t in obj.get("tagged", []) if t["kind"] == 1]
block = base64.b64decode(tagged[0]["data"])
version, record = struct.unpack("<I", block[:4])[0], block[4:]
u16 = lambda o: struct.unpack("<H", record[o:o + 2])[0]
u32 = lambda o: struct.unpack("<I", record[o:o + 4])[0]
rational = lambda o: u32(o) / u32(o + 4)
iso_at, iso_len = u32(184), u32(188)
comment_at, comment_len = u32(56), u32(60)
ours = {
    "ExposureTime": rational(148), "FNumber": rational(160), "ISO": u16(iso_at) if iso_len else None,
    "DateTimeOriginal": record[77:97].split(b"\0")[0].decode(), "Flash": u16(278), "FocalLength": rational(284),
    "UserComment": record[comment_at + 8:comment_at + comment_len].decode(),
    "ExifImageWidth": u32(32), "ExifImageHeight": u32(40),
}
theirs = json.load(open(sys.argv[2]))[0]
theirs.pop("SourceFile")
wrong = [k for k in theirs if (abs(ours[k] - theirs[k]) > 1e-9 if isinstance(theirs[k], float) else ours[k] != theirs[k])]
print(version, len(theirs), wrong, record[12], record[156])
EOF
)
[ "$got" = "1 9 [] 0 1" ] && pass camera-data-as-exiftool-reads || fail camera-data-as-exiftool-reads "$got"
check copy-camera-document 0 '' -- run convert "$work/photo.json" "$work/again.json"
got=$("$python" -c '
import json, sys
blocks = [json.load(open(p))["pages"][0]["layers"][0]["objects"][0].get("tagged") for p in sys.argv[1:]]
print(blocks[0] == blocks[1] and bool(blocks[0]))' "$work/photo.json" "$work/again.json")
[ "$got" = True ] && pass camera-data-byte-exact-in-copy || fail camera-data-byte-exact-in-copy "$got"
finish
