#!/usr/bin/env bash
# PDF text as text, with every module loaded: pdftotext gives the words back,
# pdffonts lists each font with its type, embedding and subset, fontTools'
# t1Lib reads the embedded Type 1 programs, pages with embedded fonts look
# like the host's rendering, and Ghostscript renders them without a warning.
# usage: pdf_text_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

for tool in qpdf pdffonts pdftotext pdftoppm compare gs; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-text "$tool is not installed"
    exit 0
  fi
done
if [ ! -e /usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1 ]; then
  skip pdf-text "the Type 1 sample faces are not installed"
  exit 0
fi
use_all_modules
# The host's Type 1 cache of this run.
export XDG_CACHE_HOME="$work/cache"
/usr/bin/python3 "$here/pdf_text_fixture.py" "$sample" "$work" || fail fixture "the documents were not made"

# Name, type, encoding, embedded, subset; a subset's tag as TAG+.
fonts_of() {
  pdffonts "$1" | awk 'NR > 2 { out = $1; for (i = 2; i <= NF - 3; i++) out = out " " $i; print out }' |
    sed 's/^[A-Z]\{6\}+/TAG+/'
}
text_page() { pdftotext -layout -f 3 -l 3 "$1" - | tr -s ' \n' ' '; }
no_gs_warning() {
  local said
  said=$(gs -q -dNOPAUSE -dBATCH -sDEVICE=nullpage "$1" 2>&1)
  echo "${said:-clean}"
  [ -z "$said" ]
}
like_host() {  # like_host DOC PDF PAGE
  local differ
  run render "$1" "$work/host.png" --page "$3" --dpi 144 || return 1
  pdftoppm -r 144 -f "$3" -l "$3" -singlefile -png "$2" "$work/pdf" || return 1
  differ=$(compare -metric AE -fuzz 25% "$work/host.png" "$work/pdf.png" /dev/null 2>&1)
  echo "$differ pixels differ"
  [ "${differ%%.*}" -le $((1224 * 1584 / 100)) ]
}

check text-convert 0 '^$' -- run convert "$sample" "$work/sample.pdf"
check text-qpdf 0 'No syntax or stream encoding errors' -- qpdf --check "$work/sample.pdf"
check text-words 0 'Lumaro sample drawing Body text in a serif face, with a sans word inside.' -- text_page "$work/sample.pdf"
check text-truetype-subsets 0 'TAG\+DejaVuSerif TrueType WinAnsi yes yes' -- fonts_of "$work/sample.pdf"
check text-ghostscript 0 '^clean$' -- no_gs_warning "$work/sample.pdf"
check text-looks-like-host 0 'pixels differ' -- like_host "$sample" "$work/sample.pdf" 3

check type1-convert 0 '^$' -- run convert "$work/nimbus.json" "$work/nimbus.pdf"
check type1-qpdf 0 'No syntax or stream encoding errors' -- qpdf --check "$work/nimbus.pdf"
check type1-words 0 'Lumaro sample drawing Body text in a serif face, with a sans word inside.' -- text_page "$work/nimbus.pdf"
check type1-subsets 0 'TAG\+NimbusRoman-Regular Type 1 [A-Za-z]+ yes yes' -- fonts_of "$work/nimbus.pdf"
check type1-programs 0 'NimbusSans-Bold: [0-9]+ glyphs ok' -- /usr/bin/python3 "$here/pdf_type1_programs.py" "$work/nimbus.pdf"
check type1-ghostscript 0 '^clean$' -- no_gs_warning "$work/nimbus.pdf"
check type1-looks-like-host 0 'pixels differ' -- like_host "$work/nimbus.json" "$work/nimbus.pdf" 3
check type1-many-codes 0 '^$' -- run convert "$work/many-codes.json" "$work/many.pdf"
check type1-whole-font 0 '^NimbusSans-Bold Type 1 [A-Za-z]+ yes no' -- fonts_of "$work/many.pdf"
check type1-whole-font-glyphs 0 'glyphs ok' -- /usr/bin/python3 "$here/pdf_type1_programs.py" "$work/many.pdf"

check unembedded 0 '^$' -- run convert "$work/nimbus.json" "$work/plain.pdf" --set embedSubsets=0
check unembedded-fonts 0 '^NimbusSans-Bold Type 1 [A-Za-z]+ no no' -- fonts_of "$work/plain.pdf"
check unembedded-qpdf 0 'No syntax or stream encoding errors' -- qpdf --check "$work/plain.pdf"

td_count() { qpdf --qdf --object-streams=disable "$1" - | grep -ac ' Td$'; }
merged_fewer() {
  run convert "$work/nimbus.json" "$work/merged.pdf" --set optimizeText=1 || return 1
  local off on
  off=$(td_count "$work/nimbus.pdf") on=$(td_count "$work/merged.pdf")
  echo "Td: $off plain, $on merged"
  [ "$on" -lt "$off" ] && [ "$(text_page "$work/merged.pdf")" = "$(text_page "$work/nimbus.pdf")" ]
}
check merged-runs 0 'merged' -- merged_fewer

# The pen and render mode the text objects begin with.
simulated_bold() {
  qpdf --qdf --object-streams=disable "$1" - | grep -a -A6 '^BT$' | grep -a -E '^(1 w|2 Tr)$' | sort -u | tr '\n' ' '
}
check simulated-bold 0 '^$' -- run convert "$work/no-bold.json" "$work/bold.pdf"
check simulated-bold-operators 0 '^1 w 2 Tr $' -- simulated_bold "$work/bold.pdf"

# Double-byte text: the host's code page 932 bytes shown as they are in a
# Type 0 font over the (never embedded) face with the 90ms-RKSJ-H CMap.
# Ghostscript gets the faces through a CID font map of this run; poppler
# finds them itself (and draws its own box for the half-width blank, which
# the IPA faces lack under the Unicode value its tables give it).
face_file() { [[ $(fc-match -f '%{family}' "$1" 2>/dev/null) == *"$1"* ]] && fc-match -f '%{file}' "$1"; }
ipa=$(face_file IPAGothic) ipap=$(face_file IPAPGothic)
if [ ! -f "$ipa" ] || [ ! -f "$ipap" ]; then
  skip double-byte "the IPA faces are not installed"
else
  printf '/%s << /FileType /TrueType /Path (%s) /SubfontID 0 /CSI [(Japan1) 2] >> ;\n' \
    IPAGothic "$ipa" IPAPGothic "$ipap" >"$work/cidfmap"
  japanese='日本語の表示テキスト ABC ソフト 漢字'
  # The line's bytes in code page 932 as one string (0x5C trail bytes included).
  shown=$(printf '%s' "$japanese" | iconv -f UTF-8 -t CP932 | od -An -tx1 | tr -d ' \n')
  shows_bytes() { qpdf --qdf --object-streams=disable "$1" - | grep -a -c "^<$shown> Tj$"; }
  gs_places() {  # gs_places DOC PDF
    run render "$1" "$work/host-jp.png" --page 3 --dpi 144 || return 1
    gs -q -I"$work" -dNOPAUSE -dBATCH -sDEVICE=png16m -r144 -dFirstPage=3 -dLastPage=3 -sOutputFile="$work/gs-jp.png" \
      "$2" 2>&1 || return 1
    /usr/bin/python3 "$here/glyph_places_match.py" "$work/host-jp.png" "$work/gs-jp.png"
  }
  for face in japanese japanese-p; do
    check "$face-convert" 0 '^$' -- run convert "$work/$face.json" "$work/$face.pdf"
    check "$face-qpdf" 0 'No syntax or stream encoding errors' -- qpdf --check "$work/$face.pdf"
    check "$face-words" 0 "^ ?$japanese[[:space:]]" -- text_page "$work/$face.pdf"
    check "$face-shown-bytes" 0 '^1$' -- shows_bytes "$work/$face.pdf"
    check "$face-ghostscript-places" 0 ' 0 faults' -- gs_places "$work/$face.json" "$work/$face.pdf"
    check "$face-ghostscript-clean" 0 '^clean$' -- no_gs_warning "$work/$face.pdf"
    check "$face-looks-like-host" 0 'pixels differ' -- like_host "$work/$face.json" "$work/$face.pdf" 3
  done
  check japanese-font 0 '^IPAGothic CID TrueType 90ms-RKSJ-H no no$' -- fonts_of "$work/japanese.pdf"
  check japanese-p-font 0 '^IPAPGothic CID TrueType 90ms-RKSJ-H no no$' -- fonts_of "$work/japanese-p.pdf"
fi
finish
