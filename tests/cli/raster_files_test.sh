#!/usr/bin/env bash
# Raster files no one here wrote, through the command line: pictures that
# import and draw as their files hold them, the sample exported to raster
# formats as the host draws it, file names of every extension of a format,
# damaged files refused with their reason, CMYK kept or converted, and inputs
# whose declared sizes would take more memory or time than they should.
# Readers: ImageMagick's compare and identify, Pillow, libtiff's tools.
# usage: raster_files_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
data=$here/data/raster
im=/usr/bin/convert
python=/usr/bin/python3

if [ ! -e "$modules/rasterport.LMT" ] || [ ! -x "$im" ] || ! "$python" -c 'import PIL' 2>/dev/null; then
  skip raster-files "the raster module, ImageMagick or Pillow is missing (tools/install-deps.sh installs them)"
  exit 0
fi

use_modules rasterport
lumaro=("$lumaro" --quiet --modules "$modules" --settings "$work/settings")
run() { "${lumaro[@]}" "$@"; }

pass() { echo "ok   $1"; passed=$((passed + 1)); }
# differing A B [GEOMETRY]: pixels of A that differ from B (or B's region).
differing() { /usr/bin/compare -metric AE "$1" "$2${3:+[$3]}" null: 2>&1; }

# 1. Imported pictures draw as their files hold them: the page drawn at 72 dpi
#    (the files' resolution), the picture's corner cut out, compared with the
#    file as ImageMagick (or, for TGA, Pillow) reads it (a file with an
#    alpha laid over white, as the page shows through it). Files of several
#    images give each image a page of its own, image N on page N + 1. Icons'
#    own images take 96 pixels an inch and are drawn at that resolution
#    (reader@dpi).
#    file        image  reader  region of the page (default: the image's size)
if part; then
  pictures="
rgb.png      0 im
grey.png     0 im
palette.png  0 im
mono.bmp     0 im
palette.bmp  0 im
palette.gif  0 im
rgb.jpg      0 im
rgb.tif      0 im
tiled.tif    0 im
g4.tif       0 im
jpeg.tif     0 im
alpha.tif    0 imflat
palette.tga  0 pil
rgb.tga      0 pil
icon32.ico   0 im@96
multi.ico    2 im@96 16x16+0+0
multi.ico    0 im
pages.tif    2 im
"
  while read -r file image reader region; do
    [ -n "$file" ] || continue
    name="draw-$file-$image"
    doc=$work/$file.json
    dpi=72
    [[ $reader != *@* ]] || dpi=${reader#*@} reader=${reader%@*}
    if ! out=$(run convert "$data/$file" "$doc" 2>&1) || ! out=$(run render "$doc" "$work/$file.png" --dpi "$dpi" --page $((image + 1)) 2>&1); then
      fail "$name" "$out"
      continue
    fi
    if [ "$reader" = imflat ]; then
      # A picture with an alpha shows the page through it: over white.
      $im "$data/$file[$image]" -background white -flatten -alpha off -depth 8 "$work/reference.png"
    elif [ "$reader" = pil ]; then
      "$python" -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).convert("RGB").save(sys.argv[2])' \
        "$data/$file" "$work/reference.png"
    else
      # Eight bits a sample, as the files hold them (alpha divided out, then dropped).
      $im "$data/$file[$image]" -alpha off -depth 8 "$work/reference.png"
    fi
    [ -n "$region" ] || region=$(/usr/bin/identify -format '%wx%h+0+0' "$work/reference.png")
    $im "$work/reference.png" -crop "$region" +repage "$work/reference-part.png"
    ae=$(differing "$work/reference-part.png" "$work/$file.png" "$region")
    if [ "$ae" = 0 ]; then pass "$name"; else fail "$name" "$ae pixels differ in $region"; fi
  done <<<"$pictures"
fi

# 2. The sample's page exported to each raster format matches the host's
#    drawing of it: exactly where the format keeps every pixel, within a
#    peak signal-to-noise ratio where it does not (JPEG, GIF's palette).
#    extension  format (as identify names it)  lowest PSNR (dB; "exact" for none)
if part; then
  run render "$sample" "$work/page.png" || fail sample-render "lumaro render failed"
  exports="
png  PNG  exact
tif  TIFF exact
bmp  BMP3 exact
jpg  JPEG 35
gif  GIF  40
"
  while read -r extension format psnr; do
    [ -n "$extension" ] || continue
    name="sample-to-$extension"
    target=$work/sample.$extension
    if ! out=$(run convert "$sample" "$target" 2>&1); then
      fail "$name" "$out"
      continue
    fi
    read -r kind size < <(/usr/bin/identify -format '%m %wx%h\n' "$target" 2>&1)
    if [ "$kind" != "$format" ] || [ "$size" != 612x792 ]; then
      fail "$name" "written as $kind $size"
    elif [ "$psnr" = exact ]; then
      ae=$(differing "$target" "$work/page.png")
      if [ "$ae" = 0 ]; then pass "$name"; else fail "$name" "$ae pixels differ from the page"; fi
    else
      got=$(/usr/bin/compare -metric PSNR "$target" "$work/page.png" null: 2>&1)
      if "$python" -c 'import sys; sys.exit(0 if float(sys.argv[1]) >= float(sys.argv[2]) else 1)' "$got" "$psnr" 2>/dev/null
      then pass "$name ($got dB)"; else fail "$name" "PSNR $got dB, wanted $psnr"; fi
    fi
  done <<<"$exports"
  # A JPEG's quality from the command line: more quality, more bytes and a
  # closer picture (ImageMagick's PSNR against the page); a value outside
  # 1..100 is refused by name and writes nothing. Every module is loaded, as
  # users run it.
  every() { "${lumaro[0]}" --quiet --modules "$all_modules" --settings "$work/settings" "$@"; }
  for q in 30 90 100; do
    every convert "$sample" "$work/q$q.jpg" --set compres=$q || fail "jpeg-quality-$q" "convert failed"
  done
  psnr() { /usr/bin/compare -metric PSNR "$1" "$work/page.png" null: 2>&1; }
  if "$python" -c 'import sys; a, b, c = map(float, sys.argv[1:4]); sys.exit(0 if a < b < c else 1)' \
    "$(psnr "$work/q30.jpg")" "$(psnr "$work/sample.jpg")" "$(psnr "$work/q90.jpg")" &&
    [ "$(stat -c %s "$work/q30.jpg")" -lt "$(stat -c %s "$work/sample.jpg")" ] &&
    [ "$(stat -c %s "$work/sample.jpg")" -lt "$(stat -c %s "$work/q90.jpg")" ]; then
    pass jpeg-quality-sweep
  else
    fail jpeg-quality-sweep "30, default and 90 not in order of size and PSNR"
  fi
  if ! every convert "$sample" "$work/q0.jpg" --set compres=0 2>"$work/q0.txt" && [ ! -e "$work/q0.jpg" ] &&
    grep -q 'compres takes a whole number from 1 to 100, not "0"' "$work/q0.txt"; then
    pass jpeg-quality-out-of-range
  else
    fail jpeg-quality-out-of-range "compres=0 is not refused: $(cat "$work/q0.txt")"
  fi
fi

# 3. A file is written under the name given, whatever extension of its format
#    the name has, and .tiff reads as .tif does; nothing else is touched.
if part; then
  echo "earlier" >"$work/named.jpg"
  check name-jpeg 0 '^$' -- run convert "$data/rgb.png" "$work/named.jpeg"
  check name-jpe 0 '^$' -- run convert "$data/rgb.png" "$work/named.jpe"
  check name-tiff 0 '^$' -- run convert "$data/rgb.png" "$work/named.tiff"
  check name-written 0 '^JPEG JPEG TIFF $' -- /usr/bin/identify -format '%m ' "$work/named.jpeg" "$work/named.jpe" \
    "$work/named.tiff"
  check name-jpg-untouched 0 '^earlier$' -- cat "$work/named.jpg"
  check name-tiff-reads 0 '^$' -- run convert "$work/named.tiff" "$work/named.json"
  check name-tiff-same 0 '^0$' -- differing "$data/rgb.png" "$work/named.tiff"
  # An option the exporter does not have is a mistake in the command: the
  # file the exporter wrote without it is not left behind.
  # The refusal names the option the user meant, with its range and where
  # the scale is explained, and the help maps it to the usual numbers.
  check unknown-option 2 "^lumaro: --set quality=85: the .jpeg exporter has no option 'quality'; its options: compres \(1 to 100, default 80; see lumaro convert --help\)$" -- \
    run convert "$data/rgb.png" "$work/option.jpeg" --set quality=85
  check quality-scale-explained 0 "compres C quantises about as quality 50 \+ C/2" -- run convert --help
  check unknown-option-leaves-nothing 1 '' -- test -e "$work/option.jpeg"
  # With every module loaded, as users run it (in the part that made the file).
  chosen=$modules
  use_all_modules
  check all-modules-name-tiff-reads 0 '^$' -- run convert "$work/named.tiff" "$work/all-named.json"
  check all-modules-same-document 0 '' -- same_drawing "$work/named.json" "$work/all-named.json"
  modules=$chosen
fi

# 4. Damaged files are refused with what is wrong with them, and no output
#    is left behind.
#    file             what the refusal says
if part; then
  refusals="
rgb-cut.tif       the file format was truncated and tried to read past end of file\.$
pages-half.tif    the file format was truncated and tried to read past end of file \(only image 1 could be read\)\.$
pages-most.tif    the file format was truncated and tried to read past end of file \(only images 1 to 2 could be read\)\.$
jpeg-marked.tif   the file is corrupted or not of that format\.$
g4-flipped.tif    the file is corrupted or not of that format\.$
"
  while read -r file reason; do
    [ -n "$file" ] || continue
    check "refuse-$file" 1 "^lumaro: .*$file: Could not open the file because $reason" -- \
      run convert "$data/$file" "$work/refused.json"
    check "refuse-$file-left-nothing" 1 '' -- test -e "$work/refused.json"
  done <<<"$refusals"
fi

# 5. CMYK pictures keep their inks as TIFF and become RGB in the formats
#    without CMYK (as ImageMagick converts them, within a level of rounding).
if part; then
  for file in cmyk.tif cmyk.jpg; do
    run convert "$data/$file" "$work/$file.json" || fail "cmyk-$file" "the import failed"
    check "cmyk-$file-to-tif" 0 '^$' -- run convert "$work/$file.json" "$work/$file.tif"
    check "cmyk-$file-inks" 0 '' -- cmp <($im "$data/$file" -depth 8 cmyk:-) <($im "$work/$file.tif" -depth 8 cmyk:-)
    for extension in png bmp jpg; do
      check "cmyk-$file-to-$extension" 0 '^$' -- run convert "$work/$file.json" "$work/$file.$extension"
    done
    $im "$data/$file" -colorspace sRGB -depth 8 "$work/$file-rgb.png"
    check "cmyk-$file-as-rgb" 0 '^0$' -- /usr/bin/compare -metric AE -fuzz 1% "$work/$file-rgb.png" "$work/$file.png" null:
  done
fi

# 6. Inputs that declare more than they hold, or ask for more than is drawn,
#    take at most 512 MB of their own and end with one line. The sanitizer's
#    pool of freed memory is not the program's: it is kept empty while these
#    are measured. What the build takes for any input (the program, its
#    modules, a sanitizer's runtime and shadow of them) is not the input's:
#    a trivial input's peak under the same build is the floor.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0
peak_kb() { sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$1"; }
/usr/bin/time -v -o "$work/floor.txt" "${lumaro[@]}" convert "$data/rgb.png" "$work/floor.json" >/dev/null 2>&1
floor_kb=$(peak_kb "$work/floor.txt")
# measured NAME RC PATTERN SECONDS -- COMMAND...: as check, within 512 MB above the floor and SECONDS.
measured() {
  local name=$1 rc=$2 pattern=$3 seconds=$4 out got kb start took
  shift 5
  start=$(date +%s)
  out=$(/usr/bin/time -v -o "$work/time.txt" "$@" 2>&1)
  got=$?
  took=$(($(date +%s) - start))
  kb=$(($(peak_kb "$work/time.txt") - ${floor_kb:-0}))
  if [ "$got" != "$rc" ] || ! grep -qE -- "$pattern" <<<"$out" || [ "$(wc -l <<<"$out")" != 1 ]; then
    fail "$name" "rc=$got: $out"
  elif [ "$kb" -ge $((512 * 1024)) ] || [ "$took" -gt "$seconds" ]; then
    fail "$name" "$((kb / 1024)) MB above the floor of $((floor_kb / 1024)) MB, $took s"
  else
    pass "$name ($((kb / 1024)) MB above the floor of $((floor_kb / 1024)) MB, $took s)"
  fi
}
if part; then
  # A document of 6 KB whose picture says it is 65536 x 65536.
  run convert "$data/rgb.png" "$work/picture.json"
  "$python" - "$work/picture.json" "$work/huge-picture.json" <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
def grow(value):
    if isinstance(value, dict):
        if "channels" in value and "width" in value:
            value["width"] = value["height"] = 65536
        for item in value.values():
            grow(item)
    elif isinstance(value, list):
        for item in value:
            grow(item)
grow(document)
json.dump(document, open(sys.argv[2], "w"))
PY
  measured huge-picture-declared 1 'not 4294967296 deflated pixels in base64$' 60 -- \
    "${lumaro[@]}" convert "$work/huge-picture.json" "$work/huge-picture.png"
  # A page of 32000 points, and the sample at 2400 dpi.
  "$python" - "$sample" "$work/huge-page.json" <<'PY'
import json, sys
document = json.load(open(sys.argv[1]))
page = document["pages"][0]
document["pages"] = [page]
document["document"]["pageSize"] = [32000, 32000]
page["rect"] = [0, 0, 32000, 32000]
json.dump(document, open(sys.argv[2], "w"))
PY
  # render draws a page beyond the picture limit at the largest resolution
  # under it (a quarter of a gigapixel, in bands), and says so.
  measured huge-page-render 0 '^lumaro: page 1 at 72 dpi is more than 268435456 pixels: drawn at 36\.86 dpi$' 240 -- \
    "${lumaro[@]}" render "$work/huge-page.json" "$work/huge-page.png"
  check huge-page-size 0 '^16382 16382$' -- "$python" -c 'import sys; from PIL import Image
Image.MAX_IMAGE_PIXELS = None
print(*Image.open(sys.argv[1]).size)' "$work/huge-page.png"
  rm -f "$work/huge-page.png"
  # A conversion into a picture file does the same under the picture limit.
  measured huge-page-export 0 '^lumaro: .*huge-page\.png: the picture at 72 dpi is more than 33554432 pixels: drawn at 13\.03 dpi$' 60 -- \
    "${lumaro[@]}" convert "$work/huge-page.json" "$work/huge-page.png"
  check huge-page-export-size 0 '^5791 5791$' -- "$python" -c 'import sys; from PIL import Image
Image.MAX_IMAGE_PIXELS = None
print(*Image.open(sys.argv[1]).size)' "$work/huge-page.png"
  rm -f "$work/huge-page.png"
  measured sample-at-2400-dpi 0 '^lumaro: page 1 at 2400 dpi is more than 268435456 pixels: drawn at 1694\.39 dpi$' 240 -- \
    "${lumaro[@]}" render "$sample" "$work/fine.png" --dpi 2400
  rm -f "$work/fine.png"
  check huge-left-nothing 1 '' -- test -e "$work/huge-page.png" -o -e "$work/huge-picture.png"
fi
if part; then
  # 20,000 frames of one pixel: every frame costs the same, so the whole file
  # takes about as long as 20,000 small pictures.
  "$python" - "$work/frames.gif" <<'PY'
import sys
from PIL import Image
palette = [v for i in range(4) for v in (i * 80, 255 - i * 80, 40)]
frames = []
for i in range(20000):
    frame = Image.new("P", (1, 1), i % 4)
    frame.putpalette(palette)
    frames.append(frame)
frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], loop=0)
PY
  measured gif-20000-frames 0 '^$' 180 -- "${lumaro[@]}" convert "$work/frames.gif" "$work/frames.json"
  check gif-20000-objects 0 '^20000$' -- grep -c '"kind": 55' "$work/frames.json"
fi

finish
