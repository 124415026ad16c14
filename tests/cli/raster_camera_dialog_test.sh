#!/usr/bin/env bash
# The camera information dialog through the command line, every module
# loaded: a JPEG whose camera data Pillow writes is opened, its picture
# selected and "DSC information (EXIF)" played; the comment typed on the
# "User Info" page is what the saved document's camera block holds (read
# with Python, beside exiftool's reading of the file), and --snapshot draws
# the frame and each of the five pages.
# usage: raster_camera_dialog_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || ! command -v exiftool >/dev/null || ! command -v identify >/dev/null ||
  ! "$python" -c 'import PIL' 2>/dev/null; then
  skip raster-camera-dialog "the raster module, exiftool, ImageMagick or Pillow is missing (tools/install-deps.sh installs them)"
  exit 0
fi
run() { "$lumaro" --quiet --modules "$modules" --settings "$work/settings" "$@"; }
pass() { echo "ok   $1"; passed=$((passed + 1)); }

"$python" "$here/exif_photo.py" "$work/photo.jpg"
check open-photo 0 '' -- run convert "$work/photo.jpg" "$work/photo.json"
cat >"$work/camera.json" <<'EOF'
[{"select": ["/pages/0/layers/0/objects/0"]},
 {"menu": ["Images", "DSC information (EXIF)"]},
 {"dialog": [26001, 3]},
 {"dialog": [26024, "seen at dusk"]},
 {"dialog": [26031]}]
EOF
check play-camera-dialog 0 '' -- run --snapshot "$work/shots" play "$work/photo.json" "$work/camera.json" "$work/out.json"
got=$("$python" - "$work/photo.json" "$work/out.json" <<'EOF'
import base64, json, struct, sys
def record(path):
    obj = json.load(open(path))["pages"][0]["layers"][0]["objects"][0]
    block = base64.b64decode([t for t in obj["tagged"] if t["kind"] == 1][0]["data"])[4:]
    u32 = lambda o: struct.unpack("<I", block[o:o + 4])[0]
    comment = block[u32(56):u32(56) + u32(60)]
    return block[:56], block[64:376], comment
before, after = record(sys.argv[1]), record(sys.argv[2])
# Only the comment changed; it is the typed text and its NUL.
print(before[0] == after[0], before[1] == after[1], after[2])
EOF
)
[ "$got" = "True True b'seen at dusk\x00'" ] && pass camera-comment-stored || fail camera-comment-stored "$got"
# exiftool reads the exposure the first page's row shows.
check exiftool-exposure 0 '^1/60$' -- exiftool -s3 -ExposureTime "$work/photo.jpg"
# The frame and the five pages, each a picture of its own size.
check camera-snapshots 0 '^26002 250x230
^26003 250x230
^26004 250x230
^26005 250x230
^26006 250x230
^26030 255x284$' -- bash -c 'for f in "$1"/*-rasterport-260[0-9][0-9].png; do
  n=${f##*-}; echo "${n%.png} $(identify -format %wx%h "$f")"; done | sort' _ "$work/shots"
check camera-version-shown 0 '"text": ?"0210"' -- bash -c 'tr -d "\n" <"$(ls "$1"/*-rasterport-26002.json)" | grep -o "\"id\": *26013[^}]*"' _ "$work/shots"
finish
