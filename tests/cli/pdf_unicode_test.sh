#!/usr/bin/env bash
# PDF text in UTF-8 fonts ("<family> Unicode"), with every module loaded:
# each line's font is a Type 0 font of the family's face, embedded;
# pdftotext gives every character back, and pdftoppm draws each line.
# usage: pdf_unicode_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

for tool in qpdf pdffonts pdftotext pdftoppm compare; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-unicode "$tool is not installed"
    exit 0
  fi
done
if [ ! -e /usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf ]; then
  skip pdf-unicode "the OpenType forms of the Type 1 sample faces are not installed"
  exit 0
fi
use_all_modules
export XDG_CACHE_HOME="$work/cache"
/usr/bin/python3 "$here/pdf_unicode_fixture.py" "$sample" "$work" || fail fixture "the documents were not made"

# Name (subset tag as TAG+), type, encoding, embedded, subset.
fonts_of() {
  pdffonts "$1" | awk 'NR > 2 { out = $1; for (i = 2; i <= NF - 3; i++) out = out " " $i; print out }' |
    sed 's/^[A-Z]\{6\}+/TAG+/' | sort | tr '\n' ';'
}
fonts='^NimbusRoman-Regular-Identity-H CID Type 0C \(OT\) Identity-H yes no;TAG\+DejaVuSans CID TrueType Identity-H yes yes;$'
# The dark pixels of each line's band at 72 dpi.
line_ink() {
  pdftoppm -r 72 -gray -singlefile "$1" "$work/page" || return 1
  /usr/bin/python3 - "$work/page.pgm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
width, height = int(fields[1]), int(fields[2])
pixels = fields[4][-width * height:]
for top in (72, 132):
    dark = sum(1 for y in range(top, top + 40) for x in range(width) if pixels[y * width + x] < 128)
    print("ink" if dark > 150 else "blank", dark)
PY
}
# The page as poppler draws it is the host's drawing: the glyphs' widths
# place each one where the host does.
like_host() {  # like_host DOC PDF
  local differ
  run render "$1" "$work/host.png" --dpi 72 || return 1
  pdftoppm -r 72 -singlefile -png "$2" "$work/pdf" || return 1
  differ=$(compare -metric AE -fuzz 25% "$work/host.png" "$work/pdf.png" /dev/null 2>&1)
  echo "$differ pixels differ"
  [ "${differ%%.*}" -le 600 ]  # glyphs out of place: 1000 and more
}
# pdftotext's lines, blank lines left out, are the fixture's `lines`.
same_text() {
  local expected
  expected=$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import pdf_unicode_fixture as f
print("\n".join(text for _, text in f.LINES) if sys.argv[2] == "unicode" else "\n".join(f.ASCII))' "$here" "$2")
  local got
  got=$(pdftotext -q "$1" - | grep -v '^\s*$' | tr -d '\f')
  [ "$got" = "$expected" ] && echo same || { echo "$got"; return 1; }
}

check ascii-convert 0 '^$' -- run convert "$work/ascii.json" "$work/ascii.pdf"
check ascii-qpdf 0 'No syntax or stream encoding errors' -- qpdf --check "$work/ascii.pdf"
check ascii-fonts 0 "$fonts" -- fonts_of "$work/ascii.pdf"
check ascii-text 0 '^same$' -- same_text "$work/ascii.pdf" ascii
check ascii-drawn 0 '^ink [0-9]+
ink [0-9]+$' -- line_ink "$work/ascii.pdf"
check ascii-looks-like-host 0 'pixels differ' -- like_host "$work/ascii.json" "$work/ascii.pdf"
check unembedded-setting-still-embeds 0 '^$' -- run convert "$work/ascii.json" "$work/plain.pdf" --set embedSubsets=0
check unembedded-setting-fonts 0 "$fonts" -- fonts_of "$work/plain.pdf"

# Characters no code page holds reach the export once the host's document
# file holds them in these fonts.
if run convert "$work/unicode.json" "$work/probe.pdf" 2>"$work/refused" ||
  ! grep -q "cannot hold" "$work/refused"; then
  check unicode-convert 0 '^$' -- run convert "$work/unicode.json" "$work/unicode.pdf"
  check unicode-qpdf 0 'No syntax or stream encoding errors' -- qpdf --check "$work/unicode.pdf"
  check unicode-fonts 0 "$fonts" -- fonts_of "$work/unicode.pdf"
  check unicode-text 0 '^same$' -- same_text "$work/unicode.pdf" unicode
  check unicode-looks-like-host 0 'pixels differ' -- like_host "$work/unicode.json" "$work/unicode.pdf"
  check unicode-drawn 0 '^ink [0-9]+
ink [0-9]+$' -- line_ink "$work/unicode.pdf"
else
  skip unicode-text "the host's document file does not hold these characters in UTF-8 fonts yet"
fi

finish
