#!/usr/bin/env bash
# The GIF/JPEG export through its Export Preview, answered from the command
# line and by a played script, with every module loaded; ImageMagick reads
# the files and the dialog's picture.
# usage: raster_preview_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python_calls

images=$root/modules/rasterport/tests/data/import
if [ ! -e "$modules/rasterport.LMT" ] || ! command -v convert >/dev/null || ! command -v identify >/dev/null; then
  skip raster-preview "the raster module or ImageMagick is missing"
  exit 0
fi
use_all_modules
entries() { identify -verbose "$1" | sed -n 's/^ *Colormap entries: //p'; }

# Without answers the export writes what pane 500 shows: its preview sits
# centred in the pane's area, and its size text is the file's size.
check preview-default-gif 0 '^$' -- run convert "$images/rgb.png" "$work/plain.gif" --snapshot "$work/shots"
shot=$work/shots/01-rasterport-100
check preview-pane-shows-the-file 0 '' -- cmp <(convert "$shot.png" -crop 21x13+289+203 +repage -depth 8 rgb:-) \
  <(convert "$work/plain.gif" -depth 8 rgb:-)
check preview-size-text-is-the-file-size 0 '^same$' -- py -c '
import json, os, sys
items = {i["id"]: i for i in json.load(open(sys.argv[1]))["items"]}
text = "%.2f K" % (os.path.getsize(sys.argv[2]) / 1024.0)
print("same" if items[520]["text"] == text else "pane says %r, the file is %r" % (items[520]["text"], text))' \
  "$shot.json" "$work/plain.gif"
check preview-shot-has-the-magnifications 0 '^3200 %,1600 %,800\. %,400\. %,200\. %,100\. %,50\.0 %,25\.0 %,12\.5 %,6\.25 %,3\.12 %$' -- \
  py -c 'import json, sys; print(",".join(next(i for i in json.load(open(sys.argv[1]))["items"] if i["id"] == 210)["entries"]))' "$shot.json"

# The controls' answers: at most 64 colours of the adaptive palette.
check preview-gif-64 0 '^$' -- run convert "$images/rgb.png" "$work/c64.gif" --set 220=64 --set 240=1
check preview-gif-64-colours 0 '^(6[0-4]|[1-5][0-9]|[1-9])$' -- entries "$work/c64.gif"
# Out of range or not a number: the field keeps its value.
check preview-gif-300-refused 0 '^$' -- run convert "$images/rgb.png" "$work/c300.gif" --set 220=300
check preview-gif-300-same-file 0 '' -- cmp "$work/plain.gif" "$work/c300.gif"

# JPEG: quality 60 and progressive.
check preview-jpeg-default 0 '^$' -- run convert "$images/rgb.png" "$work/plain.jpg"
check preview-jpeg-60 0 '^$' -- run convert "$images/rgb.png" "$work/q60.jpg" --set 140=60 --set 290=1
check preview-jpeg-60-progressive 0 '^JPEG$' -- identify -format '%[interlace]' "$work/q60.jpg"
check preview-jpeg-default-baseline 0 '^None$' -- identify -format '%[interlace]' "$work/plain.jpg"
# The pane's picture is decoded only when it is drawn (--snapshot draws it):
# the file is the same either way.
check preview-jpeg-drawn 0 '^$' -- run convert "$images/rgb.png" "$work/drawn.jpg" --snapshot "$work/jpeg-shots"
check preview-jpeg-drawn-same-file 0 '' -- cmp "$work/plain.jpg" "$work/drawn.jpg"
# The pane shows the file's picture, as ImageMagick decodes it within a few
# levels (two decoders round apart).
convert "$work/jpeg-shots/01-rasterport-100.png" -crop 21x13+289+203 +repage "$work/jpeg-pane.png"
check preview-jpeg-pane-shows-the-file 0 '^0$' -- bash -c 'compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1' _ \
  "$work/jpeg-pane.png" "$work/plain.jpg"
check preview-jpeg-60-coarser 0 '^coarser$' -- sh -c '[ "$(identify -format %Q "$1")" -lt "$(identify -format %Q "$2")" ] &&
  echo coarser' sh "$work/q60.jpg" "$work/plain.jpg"
# The quality field fixes the file's tables: the standard luminance and
# chrominance tables scaled by level = 100 - quality percent, each step cut to
# a whole number and at least 1 (Pillow reads them back). ImageMagick's %Q
# reads those tables on its own scale, where they are quality (200 - level) / 2.
check preview-jpeg-60-tables 0 '^level 39, tables as fixed, ImageMagick near$' -- py -c '
import subprocess, sys
import numpy as np
from PIL import Image
luma = [16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55, 14, 13, 16, 24, 40, 57, 69, 56,
        14, 17, 22, 29, 51, 87, 80, 62, 18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99]
chroma = [17, 18, 24, 47] + [99] * 4 + [18, 21, 26, 66] + [99] * 4 + [24, 26, 56] + [99] * 5 + [47, 66] + [99] * 38
level = int(100.0 - 100.0 * float(np.float32(0.6)))
factor = np.float32(level) / np.float32(100)
def scaled(base):
    return [1 if s <= 1 else int(s) for s in (np.float32(b) * factor for b in base)]
tables = Image.open(sys.argv[1]).quantization
fixed = list(tables[0]) == scaled(luma) and list(tables[1]) == scaled(chroma)
q = int(subprocess.run(["identify", "-format", "%Q", sys.argv[1]], capture_output=True, text=True).stdout)
near = abs(q - (200 - level) / 2) <= 2
print("level %d, tables %s, ImageMagick %s" % (level, "as fixed" if fixed else list(tables[0]),
      "near" if near else "reads %d" % q))' "$work/q60.jpg"
check preview-jpeg-abc-refused 0 '^$' -- run convert "$images/rgb.png" "$work/qabc.jpg" --set 140=abc
check preview-jpeg-abc-same-file 0 '' -- cmp "$work/plain.jpg" "$work/qabc.jpg"

# File > Export played: four panes, pane 600 picked and set to the saved
# "JPEG 80%", its quality lowered to 30, Export.
check preview-picture-doc 0 '^$' -- run convert "$images/rgb.png" "$work/picture.json"
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [2080]}, {"dialog": [610]},
  {"dialog": [630, "JPEG 80%%"]}, {"dialog": [140, 30]}, {"dialog": [1]}]' "$work/played.gif" >"$work/play.json"
check preview-play-four-panes 0 '' -- run play "$work/picture.json" "$work/play.json" "$work/played-out.json"
check preview-play-wrote-pane-600s-jpeg 0 '^JPEG 21x13$' -- identify -format '%m %wx%h' "$work/played.jpg"
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [2]}]' "$work/cancelled.gif" >"$work/cancel.json"
check preview-play-cancel 0 '' -- run play "$work/picture.json" "$work/cancel.json" "$work/cancel-out.json"
check preview-cancel-writes-nothing 0 '' -- test ! -e "$work/cancelled.gif"
check preview-play-quality-30 0 '^coarser$' -- sh -c '[ "$(identify -format %Q "$1")" -lt "$(identify -format %Q "$2")" ] &&
  echo coarser' sh "$work/played.jpg" "$work/q60.jpg"
# Four panes; two zoom presses in pane 600 (400 %: the 40 x 20 stripes show
# 160 x 80 from (64, 14) of its area), a drag there that selects it, the
# toggle dropper and a press on the blue stripe: the GIF's transparent colour.
convert -size 10x20 xc:red xc:lime xc:blue xc:white +append -define png:color-type=2 "$work/stripes.png"
check preview-stripes-doc 0 '^$' -- run convert "$work/stripes.png" "$work/stripes.json"
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [2080]},
  {"dialog": [610, {"press": [144, 54], "modifiers": ["zoom"]}]}, {"dialog": [610, {"release": [144, 54]}]},
  {"dialog": [610, {"press": [144, 54], "modifiers": ["zoom"]}]}, {"dialog": [610, {"release": [144, 54]}]},
  {"dialog": [610, {"drag": [[100, 40], [90, 30], [80, 30]]}]},
  {"dialog": [2110]}, {"dialog": [610, {"press": [164, 54]}]}, {"dialog": [610, {"release": [164, 54]}]},
  {"dialog": [1]}]' "$work/picked.gif" >"$work/pick.json"
check preview-play-dropper 0 '' -- run play "$work/stripes.json" "$work/pick.json" "$work/pick-out.json"
check preview-dropper-transparent-blue 0 '^blue$' -- py -c '
import sys
from PIL import Image
image = Image.open(sys.argv[1])
index = image.info.get("transparency")
palette = image.getpalette()
print("blue" if index is not None and palette[3 * index:3 * index + 3] == [0, 0, 255] else (index, palette[:12]))' \
  "$work/picked.gif"
# ImageMagick's histogram: blue's pixels are the ones without alpha.
check preview-dropper-imagemagick 0 '^ +200: \(0,0,255,0\)' -- identify -verbose "$work/picked.gif"
# A picture's alpha channel as the GIF's transparency (pop-up 370, entry
# "Alpha #1"): the left half it leaves uncovered is transparent in the file
# as ImageMagick reads it, the right half opaque.
convert -size 4x4 xc:'rgba(0,90,200,0)' -size 4x4 xc:'rgba(200,30,40,1)' +append -depth 8 \
  -define tiff:alpha=unassociated "$work/half-clear.tif"
check preview-channel-transparency 0 '' -- run convert "$work/half-clear.tif" "$work/half-clear.gif" --set 370=2
check preview-channel-transparent-pixels 0 '^0 1 $' -- sh -c 'for x in 0 4; do
  convert "$1" -crop 4x4+$x+0 -alpha extract -format "%[fx:mean] " info:; done; echo' sh "$work/half-clear.gif"
# Dithering (box 250, amount 260) of a smooth picture to 32 colours: seen
# through a blur, the dithered file keeps shades that the plain one bands,
# and it comes as near the picture as ImageMagick's own Floyd-Steinberg
# dither to as many colours (within a fifth more error).
convert -size 160x120 gradient:'rgb(20,40,200)-rgb(230,200,30)' \( -size 120x160 gradient:black-white -rotate 90 \) \
  -compose multiply -composite "$work/smooth.png"
check preview-gif-banded 0 '^$' -- run convert "$work/smooth.png" "$work/banded.gif" --set 220=32 --set 240=1
check preview-gif-dithered 0 '^$' -- run convert "$work/smooth.png" "$work/dithered.gif" --set 220=32 --set 240=1 \
  --set 250=1 --set 260=100
convert "$work/smooth.png" -dither FloydSteinberg -colors 32 "$work/theirs.gif"
blurred_rmse() {
  convert "$1" -blur 0x3 "$work/blur-a.png" && convert "$2" -blur 0x3 "$work/blur-b.png"
  compare -metric RMSE "$work/blur-a.png" "$work/blur-b.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/'
}
check preview-gif-dither-keeps-the-shades 0 '^closer$' -- py -c '
import sys
banded, dithered, theirs = (float(v) for v in sys.argv[1:])
print("closer" if dithered < banded * 0.75 and dithered <= theirs * 1.2 else
      "banded %.4f, dithered %.4f, ImageMagick dithered %.4f" % (banded, dithered, theirs))' \
  "$(blurred_rmse "$work/smooth.png" "$work/banded.gif")" "$(blurred_rmse "$work/smooth.png" "$work/dithered.gif")" \
  "$(blurred_rmse "$work/smooth.png" "$work/theirs.gif")"
check preview-gif-dither-32-colours 0 '^([12][0-9]|3[0-2]|[1-9])$' -- entries "$work/dithered.gif"
# Optimized (box 160) takes away a one-pixel vertical line between equal sides.
convert -size 9x9 xc:white -fill black -draw 'line 4,0 4,8' "$work/line.png"
check preview-gif-optimized 0 '^$' -- run convert "$work/line.png" "$work/line.gif" --set 160=1
check preview-gif-optimized-line-gone 0 '^1$' -- identify -format '%[fx:mean]\n' "$work/line.gif"
check preview-gif-plain-line-kept 0 '^$' -- run convert "$work/line.png" "$work/line-kept.gif"
check preview-gif-plain-line-there 0 '^0\.888' -- identify -format '%[fx:mean]\n' "$work/line-kept.gif"
# Alpha up to 100 is transparent, from 101 opaque.
convert -size 4x4 xc:'rgba(0,90,200,0.39216)' -size 4x4 xc:'rgba(200,30,40,0.39608)' +append -depth 8 \
  -define tiff:alpha=unassociated "$work/alpha-100.tif"
check preview-alpha-100-is-there 0 '^100 101 $' -- sh -c 'for x in 0 4; do
  convert "$1" -crop 1x1+$x+0 -alpha extract -depth 8 -format "%[fx:int(255*p{0,0}.r+0.5)] " info:; done; echo' \
  sh "$work/alpha-100.tif"
check preview-alpha-100-exported 0 '^$' -- run convert "$work/alpha-100.tif" "$work/alpha-100.gif" --set 370=2
check preview-alpha-100-clear-101-opaque 0 '^0 1 $' -- sh -c 'for x in 0 4; do
  convert "$1" -crop 4x4+$x+0 -alpha extract -format "%[fx:mean] " info:; done; echo' sh "$work/alpha-100.gif"
# The colour grid: the toggle dropper and a press on the grid's third cell
# make palette entry 2 the GIF's transparent colour.
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [2110]},
  {"dialog": [2000, {"press": [19, 3]}]}, {"dialog": [2000, {"release": [19, 3]}]}, {"dialog": [1]}]' \
  "$work/grid.gif" >"$work/grid.json"
check preview-play-grid 0 '' -- run play "$work/stripes.json" "$work/grid.json" "$work/grid-out.json"
check preview-grid-transparent-entry-2 0 '^2$' -- py -c '
import sys
from PIL import Image
print(Image.open(sys.argv[1]).info.get("transparency"))' "$work/grid.gif"

# The dialog's picture after each tool button: four panes (two columns of
# two), one above the other (2070), side by side (2060) and one pane; the
# stripes picture shows once in every pane shown, and the panes' items show
# with it.
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [2080]}, {"dialog": [100, {"snapshot": true}]},
  {"dialog": [2070]}, {"dialog": [100, {"snapshot": true}]}, {"dialog": [2060]}, {"dialog": [100, {"snapshot": true}]},
  {"dialog": [2050]}, {"dialog": [100, {"snapshot": true}]}, {"dialog": [1]}]' "$work/tiles.gif" >"$work/tiles.json"
check preview-play-tile-shots 0 '' -- run --snapshot "$work/tile-shots" play "$work/stripes.json" "$work/tiles.json" \
  "$work/tiles-out.json"
check preview-tile-shots-show-the-panes 0 '^2x2:800:610,710,810 1x2:400:710 2x1:400:610 1x1:200:$' -- py -c '
import json, sys
import numpy as np
from PIL import Image
def groups(values):
    values = sorted(set(values.tolist()))
    return sum(1 for i, v in enumerate(values) if i == 0 or v > values[i - 1] + 1)
out = []
for n in range(2, 6):
    shot = "%s/%02d-rasterport-100" % (sys.argv[1], n)
    a = np.asarray(Image.open(shot + ".png").convert("RGB")).astype(int)[:360]
    ys, xs = np.nonzero((a[:, :, 0] == 255) & (a[:, :, 1] == 0) & (a[:, :, 2] == 0))
    shown = [str(i["id"]) for i in json.load(open(shot + ".json"))["items"] if i["id"] in (610, 710, 810) and i["visible"]]
    out.append("%dx%d:%d:%s" % (groups(xs), groups(ys), len(xs), ",".join(shown)))
print(" ".join(out))' "$work/tile-shots"
# A dialog dragged larger (and one asked below its least size) still
# exports what the panes show.
for size in '800, 600' '300, 200'; do
  name=resized-${size%%,*}
  printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [100, {"resize": [%s]}]}, {"dialog": [1]}]' \
    "$work/$name.gif" "$size" >"$work/$name.json"
  check preview-play-$name 0 '' -- run play "$work/picture.json" "$work/$name.json" "$work/$name-out.json"
done
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [1]}]' "$work/unresized.gif" >"$work/unresized.json"
check preview-play-unresized 0 '' -- run play "$work/picture.json" "$work/unresized.json" "$work/unresized-out.json"
check preview-resized-same-file 0 '' -- cmp "$work/unresized.gif" "$work/resized-800.gif"
check preview-resized-to-least-same-file 0 '' -- cmp "$work/unresized.gif" "$work/resized-300.gif"
# A setting saved in one run ("+" of pane 500, named "Few colours") is there
# in the next: the preferences file keeps the module's preference stream in
# place of its block, and the second run's pop-up offers it.
keep=$work/keep
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"alert": "Few colours"}, {"dialog": [220, 32]},
  {"dialog": [550]}, {"dialog": [1]}]' "$work/saving.gif" >"$work/save-setting.json"
check preview-play-save-setting 0 '' -- run --settings "$keep" play "$work/picture.json" "$work/save-setting.json" \
  "$work/save-out.json"
check preview-setting-kept-as-stream 0 '^block no, stream yes$' -- py -c '
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:4] == b"LMPF" and struct.unpack_from("<H", data, 4)[0] == 2, data[:8]
at = 8
def store():
    global at
    count, = struct.unpack_from("<I", data, at); at += 4
    keys = set()
    for _ in range(count):
        code, key, size = struct.unpack_from("<IiI", data, at); at += 12 + size
        keys.add((code, key))
    return keys
blocks, windows, streams = store(), store(), store()
assert at == len(data)
gear = (int.from_bytes(b"gear", "big"), 100)
print("block %s, stream %s" % ("yes" if gear in blocks else "no", "yes" if gear in streams else "no"))' \
  "$keep/preferences.lmp"
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [530, "Few colours"]},
  {"dialog": [100, {"snapshot": true}]}, {"dialog": [1]}]' "$work/saved.gif" >"$work/use-setting.json"
check preview-play-use-saved-setting 0 '' -- run --settings "$keep" --snapshot "$work/kept-shots" play \
  "$work/picture.json" "$work/use-setting.json" "$work/use-out.json"
check preview-saved-setting-offered 0 '^JPEG 80%,GIF 256,Few colours$' -- py -c '
import json, sys
items = json.load(open(sys.argv[1]))["items"]
print(",".join(next(i for i in items if i["id"] == 530)["entries"]))' "$work/kept-shots/02-rasterport-100.json"
check preview-saved-setting-32-colours 0 '^([12][0-9]|3[0-2]|[1-9])$' -- entries "$work/saved.gif"
# A stream damaged in the file (its tag changed): the next run says once
# that the settings start again, and offers the two defaults.
check preview-damage-the-stream 0 '^damaged$' -- py -c '
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at, damaged = 8, False
for store in range(3):
    count, = struct.unpack_from("<I", data, at)
    at += 4
    for _ in range(count):
        code, key, size = struct.unpack_from("<IiI", data, at)
        if store == 2 and (code, key) == (int.from_bytes(b"gear", "big"), 100):
            data[at + 12] ^= 0xFF
            damaged = True
        at += 12 + size
open(sys.argv[1], "wb").write(data)
print("damaged" if damaged else "no stream")' "$keep/preferences.lmp"
printf '[{"menu": ["File", "Export..."]}, {"file": "%s"}, {"dialog": [100, {"snapshot": true}]}, {"dialog": [1]}]' \
  "$work/after-damage.gif" >"$work/after-damage.json"
check preview-damaged-stream-said-once 0 '^[^|]*could not be read; they start again from the two defaults\.$' -- joined \
  run --settings "$keep" --snapshot "$work/damaged-shots" play "$work/picture.json" "$work/after-damage.json" \
  "$work/after-damage-out.json"
check preview-damaged-stream-defaults 0 '^JPEG 80%,GIF 256$' -- py -c '
import json, sys
items = json.load(open(sys.argv[1]))["items"]
print(",".join(next(i for i in items if i["id"] == 530)["entries"]))' "$work/damaged-shots/02-rasterport-100.json"
finish
