#!/usr/bin/env bash
# End-to-end timings of `lumaro convert` against the tools users would pick
# instead, on inputs generated here, with hyperfine. The two commands of a case
# run in alternation, one run each a round, the one that goes first changing
# every round (A B, B A, ...): a warm-up round, then `rounds` rounds, or as
# many more (at most 31) as give each side about 2 s of runs, so that a short
# command is measured as steadily as a long one. Prints one ratio line per
# case (each side's median, the median of the rounds' quotients and their
# range) and the peak memory of the raster imports.
#
# usage: bench/e2e.sh [BUILD_DIR] [WORK_DIR]   (defaults build-release, a fresh /tmp folder)
# ONLY=REGEX runs only the cases whose label matches (grep -E); the lines of
# memory run when it matches their names ("BMP -> JPEG memory", "DXF memory",
# "import memory").
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build-release}
work=${2:-$(mktemp -d /tmp/lumaro-e2e.XXXXXX)}
lumaro=$build/bin/lumaro
magick=/usr/bin/convert
python=/usr/bin/python3
rounds=${ROUNDS:-5}
only=${ONLY:-.}
[ -x "$lumaro" ] || { echo "no $lumaro: build the release preset first" >&2; exit 2; }
command -v hyperfine > /dev/null || { echo "hyperfine is missing: tools/install-bench-deps.sh" >&2; exit 2; }
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

echo "inputs in $work"
$magick -size 4000x3000 -seed 7 plasma:fractal -depth 8 "$work/in.png"
$magick "$work/in.png" -compress none "$work/in.tif"
$magick "$work/in.png" -quality 90 "$work/in.jpg"
$python "$here/make_shapes_doc.py" "$work/shapes.json" 20 1000

# Whether ONLY asks for the case or the lines of this label.
wanted() { grep -qE -- "$only" <<< "$1"; }

# case LABEL TARGET OURS THEIRS: both commands in alternation.
failures=0
case_() {
  local label=$1 target=$2 ours=$3 theirs=$4 round=0 last=$rounds peerRetries=2
  wanted "$label" || return 0
  local runs=() order
  while [ "$round" -le "$last" ]; do
    if [ $((round % 2)) = 1 ]; then order=(-n ours "$ours" -n theirs "$theirs"); else order=(-n theirs "$theirs" -n ours "$ours"); fi
    hyperfine --style basic --runs 1 --export-json "$work/t$round.json" "${order[@]}" > "$work/hyperfine.log" 2>&1 || {
      cat "$work/hyperfine.log"
      # A peer that crashes now and then (GEGL's worker threads have, in
      # libbabl) has its round run again; ours failing is never retried.
      if [ "$(grep -o 'Benchmark [0-9]*: [a-z]*' "$work/hyperfine.log" | tail -1 | cut -d' ' -f3)" = theirs ] &&
        [ "$peerRetries" -gt 0 ]; then
        peerRetries=$((peerRetries - 1))
        echo "$label: the peer's command failed; its round runs again"
        continue
      fi
      # The case keeps a row saying so, and the cases after it run.
      echo "$label: ours / theirs = not measured (a command failed)"
      failures=$((failures + 1))
      return 0
    }
    if [ "$round" = 0 ]; then  # the warm-up round, untimed: it tells how many rounds to run
      last=$($python -c 'import json,math,sys; t=max(r["times"][0] for r in json.load(open(sys.argv[1]))["results"]); print(max(int(sys.argv[2]), min(31, math.ceil(2.0 / max(t, 1e-3)))))' \
        "$work/t0.json" "$rounds")
    else
      runs+=("$work/t$round.json")
    fi
    round=$((round + 1))
  done
  $python - "$label" "$target" "${runs[@]}" << 'EOF_ROUNDS'
import json, statistics, sys
label, target, files = sys.argv[1], sys.argv[2], sys.argv[3:]
rounds = [{r["command"]: r["times"][0] for r in json.load(open(f))["results"]} for f in files]
quotients = [r["ours"] / r["theirs"] for r in rounds]
a, b = statistics.median(r["ours"] for r in rounds), statistics.median(r["theirs"] for r in rounds)
print("%-34s ours %7.3f s  theirs %7.3f s  ratio %.2f (target <= %s; %d alternated rounds, their quotients %.2f-%.2f)" %
      (label, a, b, statistics.median(quotients), target, len(rounds), min(quotients), max(quotients)))
EOF_ROUNDS
}

out=$work/out
case_ "PNG -> BMP" 1.0 "$lumaro convert $work/in.png $out-a.bmp" "$magick $work/in.png $out-b.bmp"
case_ "TIFF -> BMP" 1.0 "$lumaro convert $work/in.tif $out-a.bmp" "$magick $work/in.tif $out-b.bmp"
for ext in tif png jpg; do
  case_ "${ext^^} -> doc.json (vs BMP)" 1.2 "$lumaro convert $work/in.$ext $out-a.json" "$magick $work/in.$ext $out-b.bmp"
done
case_ "shapes -> SVG (vs cairo SVG)" 1.0 "$lumaro convert $work/shapes.json $out-a.svg" \
  "$python $here/cairo_shapes.py $work/shapes.json $out-b.svg"
case_ "shapes -> PDF (vs cairo PDF)" 1.0 "$lumaro convert $work/shapes.json $out-a.pdf" \
  "$python $here/cairo_shapes.py $work/shapes.json $out-b.pdf"
wanted "shapes -> PDF" && echo "PDF size ours / cairo: $(stat -c %s "$out-a.pdf") / $(stat -c %s "$out-b.pdf")"
wanted "text -> PDF" && $python "$here/make_text_doc.py" "$work/text.json" 20
case_ "text -> PDF (vs cairo PDF)" 1.0 "rm -f $out-t.pdf && $lumaro convert $work/text.json $out-t.pdf" \
  "$python $here/cairo_text.py $work/text.json $out-u.pdf"
wanted "text -> PDF" && echo "PDF text size ours / cairo: $(stat -c %s "$out-t.pdf") / $(stat -c %s "$out-u.pdf") (target <= 1.1)"

# HTML export of one page of random overlapping shapes, every module loaded:
# 10,000 against 1,000 shapes (linear: target 10), and 16,000 against cairo
# drawing them onto its SVG surface (target 4). Each run writes into a new
# empty folder of its own, made in the timed command; the folders go with the
# work folder at the end, outside the timings: on a busy disk removing a run's
# 16,000 pictures takes longer than the run that wrote them.
fresh() { echo "d=\$(mktemp -d $work/$1.XXXXXX) && $lumaro convert $work/shapes$2.json \$d/page.htm"; }
html() { fresh "h$1" "$1"; }
# The folder of the last run of NAME.
last_run() { ls -dt "$work/$1".* 2> /dev/null | head -1; }
if wanted "HTML"; then
  for n in 1000 10000 16000; do $python "$here/make_shapes_doc.py" "$work/shapes$n.json" 1 "$n"; done
fi
case_ "HTML 10,000 shapes (vs 1,000)" 10 "$(html 10000)" "$(html 1000)"
case_ "HTML 16,000 shapes (vs cairo SVG)" 4 "$(html 16000)" \
  "$python $here/cairo_shapes.py $work/shapes16000.json $out-h.svg"
# The same page in positioned boxes (iExportMode=2), where every shape is a
# picture file of its own: 16,000 files through the write road, against cairo
# drawing each shape onto a picture of its own and writing it as a PNG (the
# same work: 16,000 drawings and 16,000 files, each run into a fresh folder).
positioned() { echo "$(fresh "p$1" "$1") --set iExportMode=2"; }
case_ "HTML 16,000 shapes in positioned boxes (vs cairo writing each shape's PNG)" 1.0 "$(positioned 16000)" \
  "d=\$(mktemp -d $work/c16000.XXXXXX) && $python $here/cairo_shapes.py $work/shapes16000.json \$d/"
wanted "HTML 16,000 shapes in positioned boxes" && echo "  positioned boxes: $(ls "$(last_run p16000)/page/_res" | wc -l) picture files"
# What the pages mean: each exported page as headless Chromium shows it,
# against lumaro render of the page: the pixels that differ by more than 10%
# and by more than 25%, and the picture files the page needs.
differ() { /usr/bin/compare -metric AE -fuzz "$1" "$2" "$3" null: 2>&1 || true; }
if wanted "HTML" && command -v chromium > /dev/null; then
  for n in 1000 10000 16000; do
    page=$(last_run "h$n")/page/page.htm
    [ -f "$page" ] || continue
    $lumaro render "$work/shapes$n.json" "$work/host$n.png" > /dev/null
    read -r _ table_w table_h <<< "$($python "$here/../tests/cli/html_table_cells.py" "$page")"
    timeout 120 chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --force-device-scale-factor=1 \
      --window-size="$table_w,$table_h" --screenshot="$work/shown$n.png" "file://$page" > /dev/null 2>&1
    read -r w h <<< "$(/usr/bin/identify -format '%w %h' "$work/host$n.png")"
    shown=$work/shown$n-page.png
    $magick "$work/shown$n.png" -crop "${w}x$h+$((table_w - w))+$((table_h - h))" +repage "$shown"
    echo "  HTML $n shapes in Chromium against lumaro render: $(differ 10% "$shown" "$work/host$n.png") of" \
      "$((w * h)) pixels differ by more than 10%, $(differ 25% "$shown" "$work/host$n.png") by more than 25%;" \
      "$(ls "$(dirname "$page")/_res" | wc -l) picture files"
  done
fi

# JPEG at several qualities (the Export Preview's quality field, item 140),
# beside ImageMagick's writer at the quality that loses as much (the two
# scales differ): the lowest of its qualities whose PSNR against the source,
# measured by ImageMagick, reaches ours, with chroma halved both ways as ours
# (convert keeps it whole from quality 90). Time, size and PSNR of both.
psnr() { /usr/bin/compare -metric PSNR "$work/in.png" "$1" null: 2>&1 || true; }
# The lowest quality from 1 to 100 at which COMMAND (QUALITY in it stands
# for the quality) writes FILE at a PSNR of at least TARGET dB.
equal_psnr_quality() {
  local target=$1 file=$2 command=$3 low=1 high=100 middle
  while [ "$low" -lt "$high" ]; do
    middle=$(((low + high) / 2))
    eval "${command//QUALITY/$middle}" > /dev/null 2>&1
    if awk -v a="$(psnr "$file")" -v b="$target" 'BEGIN { exit !(a >= b) }'; then high=$middle; else low=$((middle + 1)); fi
  done
  echo "$low"
}
for quality in 50 75 90; do
  label="PNG -> JPEG quality $quality (vs convert)"
  theirs_quality=$quality
  if wanted "$label"; then
    $lumaro convert "$work/in.png" "$out-q.jpg" --set 140=$quality > /dev/null 2>&1
    theirs_quality=$(equal_psnr_quality "$(psnr "$out-q.jpg")" "$out-r.jpg" \
      "$magick $work/in.png -sampling-factor 2x2 -quality QUALITY $out-r.jpg")
  fi
  case_ "$label" 1.0 "$lumaro convert $work/in.png $out-q.jpg --set 140=$quality" \
    "$magick $work/in.png -sampling-factor 2x2 -quality $theirs_quality $out-r.jpg"
  wanted "$label" && echo "  quality $quality: ours $(stat -c %s "$out-q.jpg") bytes, PSNR $(psnr "$out-q.jpg") dB;" \
    "convert -quality $theirs_quality $(stat -c %s "$out-r.jpg") bytes, PSNR $(psnr "$out-r.jpg") dB"
done

# The JPEG export beside cjpeg (libjpeg-turbo) on the same BMP: ours at
# compres 70 (what convert --help calls quality 85), cjpeg at the lowest
# quality whose PSNR against the source reaches ours, with the sizes, the
# PSNR and the peak memory of both.
$magick "$work/in.png" BMP3:"$work/in.bmp"  # the BMP version cjpeg reads
bmp_jpeg="BMP -> JPEG quality 85 (vs cjpeg)"
cjpeg_quality=85
if wanted "$bmp_jpeg" || wanted "BMP -> JPEG memory"; then
  $lumaro convert "$work/in.bmp" "$out-c.jpg" --set compres=70 > /dev/null 2>&1
  cjpeg_quality=$(equal_psnr_quality "$(psnr "$out-c.jpg")" "$out-d.jpg" "cjpeg -quality QUALITY -outfile $out-d.jpg $work/in.bmp")
fi
case_ "$bmp_jpeg" 1.0 "$lumaro convert $work/in.bmp $out-c.jpg --set compres=70" \
  "cjpeg -quality $cjpeg_quality -outfile $out-d.jpg $work/in.bmp"
if wanted "BMP -> JPEG memory"; then
  $lumaro convert "$work/in.bmp" "$out-c.jpg" --set compres=70
  cjpeg -quality $cjpeg_quality -outfile "$out-d.jpg" "$work/in.bmp"
  echo "  compres 70: ours $(stat -c %s "$out-c.jpg") bytes, PSNR $(psnr "$out-c.jpg") dB;" \
    "cjpeg -quality $cjpeg_quality $(stat -c %s "$out-d.jpg") bytes, PSNR $(psnr "$out-d.jpg") dB"
  peak=$(/usr/bin/time -f %M "$lumaro" convert "$work/in.bmp" "$out-c.jpg" --set compres=70 2>&1 > /dev/null | tail -1)
  theirs=$(/usr/bin/time -f %M cjpeg -quality $cjpeg_quality -outfile "$out-d.jpg" "$work/in.bmp" 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; p,t,i=int(sys.argv[1])*1024,int(sys.argv[2])*1024,int(sys.argv[3]); print("  peak memory of the JPEG export: %.1f MiB = %.2f x the image (target <= 2); cjpeg %.1f MiB" % (p/2**20, p/i, t/2**20))' \
    "$peak" "$theirs" $((4000 * 3000 * 3))
fi

# The JPEG export from PNG beside pngtopnm | cjpeg with the same tables: our
# file's quantisation tables (read from its DQT segment) are handed to
# cjpeg with -qtables, both 2 x 2 chroma. Sizes and PSNR against the source
# first, so that the timing compares like files; then the peak memory of the
# export against the image (ONLY="PNG -> JPEG memory").
png_jpeg="PNG -> JPEG compres 85 (vs pngtopnm | cjpeg)"
if wanted "$png_jpeg"; then
  $lumaro convert "$work/in.png" "$out-j.jpg" --set compres=85
  $python - "$out-j.jpg" "$work/ours.qtables" << 'EOF_TABLES'
import sys
data = open(sys.argv[1], "rb").read()
zigzag = [0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14,
          21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60,
          61, 54, 47, 55, 62, 63]
tables, at = {}, 2
while at + 4 <= len(data) and data[at] == 0xFF and data[at + 1] != 0xDA:
    length = data[at + 2] << 8 | data[at + 3]
    if data[at + 1] == 0xDB:
        body = data[at + 4:at + 2 + length]
        for k in range(0, len(body), 65):
            natural = [0] * 64
            for z in range(64):
                natural[zigzag[z]] = body[k + 1 + z]
            tables[body[k] & 15] = natural
    at += 2 + length
with open(sys.argv[2], "w") as out:
    for slot in sorted(tables):
        out.write("\n".join(" ".join(map(str, tables[slot][r * 8:r * 8 + 8])) for r in range(8)) + "\n\n")
EOF_TABLES
  pngtopnm "$work/in.png" | cjpeg -qtables "$work/ours.qtables" -outfile "$out-k.jpg"
  echo "  compres 85: ours $(stat -c %s "$out-j.jpg") bytes, PSNR $(psnr "$out-j.jpg") dB;" \
    "cjpeg, our tables: $(stat -c %s "$out-k.jpg") bytes, PSNR $(psnr "$out-k.jpg") dB"
fi
case_ "$png_jpeg" 1.0 "$lumaro convert $work/in.png $out-j.jpg --set compres=85" \
  "sh -c 'pngtopnm $work/in.png | cjpeg -qtables $work/ours.qtables -outfile $out-k.jpg'"
if wanted "PNG -> JPEG memory"; then
  peak=$(/usr/bin/time -f %M "$lumaro" convert "$work/in.png" "$out-j.jpg" --set compres=85 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; p,i=int(sys.argv[1])*1024,int(sys.argv[2]); print("  peak memory of the PNG -> JPEG export: %.1f MiB = %.2f x the image (target <= 2)" % (p/2**20, p/i))' \
    "$peak" $((4000 * 3000 * 3))
  # The same export of a 16 x 16 picture: what the program holds with every
  # module loaded before any image, part of the peak above.
  $magick -size 16x16 xc:gray "$work/small.png"
  small=$(/usr/bin/time -f %M "$lumaro" convert "$work/small.png" "$out-s.jpg" --set compres=85 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; s,i=int(sys.argv[1])*1024,int(sys.argv[2]); print("  of which the export of a 16 x 16 picture: %.1f MiB = %.2f x the image" % (s/2**20, s/i))' \
    "$small" $((4000 * 3000 * 3))
fi

# A document of 50 MB of rectangles in groups 10 levels deep beside the same
# rectangles 1,000 levels deep, each opened and saved again (linear: 1).
if wanted "document 10 levels"; then
  $python "$here/make_nested_doc.py" "$work/deep10.json" 10 59000
  $python "$here/make_nested_doc.py" "$work/deep1000.json" 1000 590
fi
case_ "document 10 levels (vs 1,000 levels)" 1.5 "$lumaro convert $work/deep10.json $out-e.json" \
  "$lumaro convert $work/deep1000.json $out-f.json"

# The DXF import's peak memory: 80,000 lines against 20,000, a line's share
# of the difference (linear, target <= 1 KB a line).
if wanted "DXF memory"; then
  for lines in 20000 80000; do $python "$here/make_lines_dxf.py" "$work/lines$lines.dxf" $lines; done
  small=$(/usr/bin/time -f %M "$lumaro" convert "$work/lines20000.dxf" "$out-l.json" 2>&1 > /dev/null | tail -1)
  large=$(/usr/bin/time -f %M "$lumaro" convert "$work/lines80000.dxf" "$out-l.json" 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; s,l=map(int,sys.argv[1:3]); print("peak memory of a DXF import to JSON: 20,000 lines %.1f MiB, 80,000 lines %.1f MiB: %.2f KiB a line (target <= 1)" % (s/1024, l/1024, (l-s)/60000))' \
    "$small" "$large"
fi

# The memory of a loaded document: the peak of a PDF export of 100,000
# shapes less that of the same document with none, a shape's share of the
# difference (target <= 1 KB a shape).
if wanted "document memory"; then
  $python "$here/make_shapes_doc.py" "$work/shapes0.json" 1 0
  $python "$here/make_shapes_doc.py" "$work/shapes100000.json" 1 100000
  empty=$(/usr/bin/time -f %M "$lumaro" convert "$work/shapes0.json" "$out-n.pdf" 2>&1 > /dev/null | tail -1)
  full=$(/usr/bin/time -f %M "$lumaro" convert "$work/shapes100000.json" "$out-n.pdf" 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; e,f=map(int,sys.argv[1:3]); print("peak memory of a PDF export of a loaded document: no shapes %.1f MiB, 100,000 shapes %.1f MiB: %.2f KiB a shape (target <= 1)" % (e/1024, f/1024, (f-e)/100000))' \
    "$empty" "$full"
fi

# The Gaussian and neighbourhood filters through `lumaro filter`, beside
# ImageMagick (MagickCore's GaussianBlurImage, StatisticImage and
# UnsharpMaskImage behind convert) and GEGL on the same file.
filter="$lumaro filter $work/in.png $out-f.png --module pixelfx"
# GEGL's `-o` writes a 16-bit PNG at zlib level 3; ours is 8-bit at level 6
# (libpng's default): GEGL's side saves the same kind of file.
gegl_png="gegl:png-save path=$out-g.png bitdepth=8 compression=6"
for sigma in 2 20; do
  case_ "Gaussian Blur sigma $sigma (vs convert)" 1.0 "$filter --id 16020 --set 101=$sigma" \
    "$magick $work/in.png -gaussian-blur 0x$sigma $out-g.png"
  if command -v gegl > /dev/null; then
    case_ "Gaussian Blur sigma $sigma (vs gegl)" 1.0 "$filter --id 16020 --set 101=$sigma" \
      "gegl $work/in.png -- gegl:gaussian-blur std-dev-x=$sigma std-dev-y=$sigma $gegl_png"
  fi
done
case_ "Median radius 3 (vs convert)" 1.0 "$filter --id 16110 --set 101=3" \
  "$magick $work/in.png -statistic Median 7x7 $out-g.png"
case_ "Unsharp Mask sigma 2 (vs convert)" 1.0 "$filter --id 16330 --set 101=100 --set 103=2 --set 105=0" \
  "$magick $work/in.png -unsharp 0x2+1.0+0 $out-g.png"

# The 3 x 3 kernels of Blur, Blur More and Sharpen through `lumaro filter`
# (the filter host's tiles, bands and commits included), beside the same
# convolutions by ImageMagick's morphology.
case_ "Blur (vs convert -morphology)" 1.0 "$filter --id 16000" \
  "$magick $work/in.png -define convolve:scale=0.0625 -morphology Convolve 3x3:1,2,1,2,4,2,1,2,1 $out-g.png"
case_ "Blur More (vs convert -morphology)" 1.0 "$filter --id 16010" \
  "$magick $work/in.png -define convolve:scale=0.111111 -morphology Convolve 3x3:1,1,1,1,1,1,1,1,1 $out-g.png"
case_ "Sharpen (vs convert -morphology)" 1.0 "$filter --id 16300" \
  "$magick $work/in.png -define convolve:scale=0.25 -morphology Convolve 3x3:-1,-1,-1,-1,12,-1,-1,-1,-1 $out-g.png"

# The directional blurs and Add Noise through `lumaro filter`, beside
# ImageMagick (MagickCore's MotionBlurImage, RotationalBlurImage and
# AddNoiseImage behind convert) and GEGL on the same file.
motion="--id 18248 --set 35214=30 --set dist=50 --set aftr=0 --set befr=0 --set phse=0 --set dltx=0 --set dlty=0"
case_ "Motion Blur 30 deg, 50 px (vs convert)" 1.0 "$filter $motion" \
  "$magick $work/in.png -motion-blur 50x17+30 $out-g.png"
case_ "Radial Blur spin 10, Good (vs convert)" 1.0 "$filter --id 18249 --set 7769=10 --set 7772=1" \
  "$magick $work/in.png -rotational-blur 10 $out-g.png"
case_ "Add Noise 20 uniform (vs convert)" 1.0 "$filter --id 16100 --set amnt=20 --set gaus=0 --set mono=0 --set strt=7" \
  "$magick $work/in.png -attenuate 0.3 +noise Uniform $out-g.png"
if command -v gegl > /dev/null; then
  case_ "Motion Blur 30 deg, 50 px (vs gegl)" 1.0 "$filter $motion" \
    "gegl $work/in.png -- gegl:motion-blur-linear length=50 angle=30 $gegl_png"
  case_ "Radial Blur spin 10, Good (vs gegl)" 1.0 "$filter --id 18249 --set 7769=10 --set 7772=1" \
    "gegl $work/in.png -- gegl:motion-blur-circular angle=10 $gegl_png"
  case_ "Add Noise 20 uniform (vs gegl)" 1.0 "$filter --id 16100 --set amnt=20 --set gaus=0 --set mono=0 --set strt=7" \
    "gegl $work/in.png -- gegl:noise-rgb independent=true gaussian=false red=0.08 green=0.08 blue=0.08 $gegl_png"
fi

# The distortions and Clouds through `lumaro filter`, beside ImageMagick
# (MagickCore's ImplodeImage, SwirlImage, WaveImage and PlasmaImage behind
# convert) and GEGL on the same file.
case_ "Spherize 7, anti-alias (vs convert)" 1.0 "$filter --id 16430 --set 109=0 --set 104=1 --set 102=7" \
  "$magick $work/in.png -implode 0.5 $out-g.png"
case_ "Twirl 180 (vs convert)" 1.0 "$filter --id 17247 --set 6751=0 --set 6745=180" \
  "$magick $work/in.png -swirl 180 $out-g.png"
case_ "Ripple defaults (vs convert)" 1.0 "$filter --id 18247" "$magick $work/in.png -wave 25x150 $out-g.png"
case_ "Clouds (vs convert)" 1.0 "$filter --id 16200 --set 35251=7" \
  "$magick -size 4000x3000 -seed 7 plasma:fractal $out-g.png"
if command -v gegl > /dev/null; then
  case_ "Spherize 7, anti-alias (vs gegl)" 1.0 "$filter --id 16430 --set 109=0 --set 104=1 --set 102=7" \
    "gegl $work/in.png -- gegl:spherize amount=0.6 $gegl_png"
  case_ "Twirl 180 (vs gegl)" 1.0 "$filter --id 17247 --set 6751=0 --set 6745=180" \
    "gegl $work/in.png -- gegl:whirl-pinch whirl=180 $gegl_png"
  case_ "Ripple defaults (vs gegl)" 1.0 "$filter --id 18247" \
    "gegl $work/in.png -- gegl:ripple amplitude=25 period=150 $gegl_png"
fi

# Peak resident memory of an import against the decoded image (4000 x 3000 RGB).
image=$((4000 * 3000 * 3))
wanted "import memory" || exit $((failures > 0))
for ext in tif png jpg; do
  peak=$(/usr/bin/time -f %M "$lumaro" convert "$work/in.$ext" "$out-m.json" 2>&1 > /dev/null | tail -1)
  theirs=$(/usr/bin/time -f %M $magick "$work/in.$ext" "$out-m.bmp" 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; p,t=int(sys.argv[1])*1024,int(sys.argv[4])*1024; print("peak memory of a %s import: %.1f MiB = %.2f x the image (target <= 2); convert to BMP: %.1f MiB" % (sys.argv[3], p/2**20, p/int(sys.argv[2]), t/2**20))' \
    "$peak" "$image" "${ext^^}" "$theirs"
done
# Peak resident memory of a JPEG photo's conversions to the formats that
# write a picture whole (the same image; target <= 2 times it).
for ext in png tif; do
  peak=$(/usr/bin/time -f %M "$lumaro" convert "$work/in.jpg" "$out-x.$ext" 2>&1 > /dev/null | tail -1)
  $python -c 'import sys; p=int(sys.argv[1])*1024; print("peak memory of a JPEG -> %s conversion: %.1f MiB = %.2f x the image (target <= 2)" % (sys.argv[3], p/2**20, p/int(sys.argv[2])))' \
    "$peak" "$image" "${ext^^}"
done
exit $((failures > 0))
