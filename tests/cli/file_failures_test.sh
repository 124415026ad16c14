#!/usr/bin/env bash
# Every file module's import and export that does not succeed, with every
# module loaded as users run it: a file that is not the importer's, a
# damaged file and a place that cannot be written each end in one line
# "lumaro: FILE: why", exit 1, and nothing written; an option value out of
# range the same, with exit 2 and the usage line, as a usage error.
# usage: file_failures_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

for name in cadbridge postframe photolayers rasterport legacydoc Import docpress vectorweb webpage Flash Export; do
  if [ ! -e "$all_modules/$name.LMT" ]; then
    skip file-failures "the build has no $name module"
    finish
    exit
  fi
done
use_all_modules

# The inputs: none is a file its importer can read.
echo "hello, no drawing" >"$work/text.dxf"
printf '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\nxx\n' >"$work/bad.dxf"
printf '%%!PS-Adobe-3.0 EPSF-3.0\n%%%%Title: no box\n%%%%EndComments\n' >"$work/nobox.eps"
printf '8BPS\0\1\0\0\0\0\0\0\0\3\0\0' >"$work/short.psd"
printf '\211PNG\r\n\032\n\0\0\0\rIHDR' >"$work/cut.png"
echo "not a document" >"$work/other.LMS"
compile=$(dirname "$lumaro")/gdsf-compile
"$compile" "$root/modules/Import/tests/data/two_pictures.gdsf.txt" "$work/whole.drw"
head -c 100 "$work/whole.drw" >"$work/cut.drw"
cp "$work/whole.drw" "$work/other.ppt"
mkdir -p "$work/taken.ai"

# name        input                 output                        --set    the line's file and its reason
rows="
dxf-next      text.dxf              text.json                     -        text.dxf: The file cannot be opened\. It might be saved in the wrong version or contain unsupported data\. Drawing Exchange Format: format not supported
dxf-bad       bad.dxf               bad.json                      -        bad.dxf: Bad data in DXF file
eps-not-mine  nobox.eps             nobox.json                    -        nobox.eps: not recognised by its importer
psd-bad       short.psd             short.json                    -        short.psd: the file ends early \(error -39\)
png-bad       cut.png               cut.json                      -        cut.png: Could not open the file because the file is corrupted or not of that format\.
lms-not-mine  other.LMS             other.json                    -        other.LMS: not recognised by its importer
drw-bad       cut.drw               cut.json                      -        cut.drw: The file cannot be opened\. It might be saved in the wrong version or contain unsupported data\. broken stream script: more steps than the file holds
ppt-not-mine  other.ppt             other.json                    -        other.ppt: not recognised by its importer
eps-folder    SAMPLE                missing/out.eps               -        missing/out.eps: the export failed: the folder does not exist
pdf-folder    SAMPLE                missing/out.pdf               -        missing/out.pdf: the export failed: The file cannot be opened: $work/missing/out.pdf: the folder does not exist
pdf-option    SAMPLE                out.pdf                       reso=9   out.pdf: the export failed: The option reso takes a whole number from 72 to 1200, not \"9\"
svg-option    SAMPLE                out.svg                       imageQuality=7 out.svg: the export failed: The option imageQuality takes a whole number from 1 to 4, not \"7\"
htm-option    SAMPLE                out.htm                       iLineEnding=x out.htm: the export failed: The option iLineEnding takes a whole number from 0 to 3, not \"x\"
swf-folder    SAMPLE                missing/out.swf               -        missing/out.swf: the export failed: The file cannot be opened: $work/missing/out.swf: the folder does not exist
ai-taken      SAMPLE                taken.ai                      -        taken.ai: (the export failed: The file cannot be saved: )?a folder of that name is in the way
png-folder    SAMPLE                missing/out.png               -        missing/out.png: Could not export the image because cannot create the file \(the folder does not exist\)\.
jpg-folder    SAMPLE                missing/out.jpg               -        missing/out.jpg: Could not export the image because the folder does not exist \(error -120\)\.
gif-folder    SAMPLE                missing/out.gif               -        missing/out.gif: Could not export the image because the folder does not exist \(error -120\)\.
psd-folder    SAMPLE                missing/out.psd               -        missing/out.psd: the export failed: the folder does not exist
dxf-folder    SAMPLE                missing/out.dxf               -        missing/out.dxf: the export failed: the folder does not exist
lms-folder    SAMPLE                missing/out.LMS               -        missing/out.LMS: the export failed: the folder does not exist
"
# refused OUT PATTERN STATUS: OUT, a run's output and exit status, is one
# line that matches PATTERN and "exit STATUS"; with status 2 (a --set value
# the exporter refuses is a usage error) the command's usage line between.
refused() {
  printf '%s\n' "$1"
  local lines=2
  [ "$3" = 2 ] && lines=3
  [ "$(wc -l <<<"$1")" = $lines ] && grep -qE -- "$2" <<<"$(head -n 1 <<<"$1")" && [ "$(tail -n 1 <<<"$1")" = "exit $3" ]
}
while read -r name input output set reason; do
  [ -n "$name" ] || continue
  [ "$input" = SAMPLE ] && input=$sample || input=$work/$input
  options=() status=1
  [ "$set" = - ] || options=(--set "$set") status=2
  out=$(
    run convert "$input" "$work/$output" "${options[@]}" 2>&1
    echo "exit $?"
  )
  check "$name" 0 '' -- refused "$out" "^lumaro: $work/$reason\$" $status
  check "$name-wrote-nothing" 1 '' -- test -f "$work/$output"
done <<<"$rows"
check drw-opens 0 '^$' -- run convert "$work/whole.drw" "$work/whole.json"
finish
