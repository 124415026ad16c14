#!/usr/bin/env bash
# PDF files as other writers make them, imported and rendered at 72 dpi
# against poppler's own reading (tools/pdf-fidelity: pdftoppm for the
# pages, pdftotext for the characters): text in the standard fonts with
# typographic quotes, dashes, the euro and a ligature comes in as those
# characters in the faces that stand in for the fonts, each run as long as
# the file's widths make it; images with soft, stencil and colour-key masks
# show what lies below as far as the mask hides them, and images are blended
# in the file's blend modes; a glyph of an embedded font that text records
# cannot carry is drawn as its outline; a damaged cross-reference
# table and an operator with the wrong operands are drawn past with one line
# on stderr each; text filled with a shading is drawn in its middle colour;
# `render` draws a PDF straight as it draws its document.
# usage: pdf_import_fidelity_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

python=/usr/bin/python3
for tool in pdftoppm pdftotext qpdf; do
  if ! command -v "$tool" >/dev/null; then
    skip pdf-import-fidelity "$tool is not installed"
    exit 0
  fi
done
if [ ! -e "$all_modules/Import.LMT" ] || ! "$python" -c 'import PIL, numpy'; then
  skip pdf-import-fidelity "the Import module, Pillow or numpy is missing"
  exit 0
fi
use_modules Import
"$python" "$here/pdf_import_fixtures.py" "$work/pdfs"

check sample-within-poppler 0 'total: 5 files, 5 pages, 0 failing; characters missing 0 of [1-9][0-9]*, extra .\?. 0' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/pdfs"
check fonts-stand-in 0 '"NimbusSans".*"NimbusRoman".*"NimbusMonoPS"' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/pdfs/fonts.pdf' '$work/fonts.json' && tr -d '\n ' <'$work/fonts.json'"
check typographic-characters 0 '“Helvetica” – café € 5 • it’s …' -- cat "$work/fonts.json"
check ligature-as-letters 0 'find the office' -- cat "$work/fonts.json"
check damaged-xref-warns 0 '^PDF warning: its cross-reference table is damaged; it was rebuilt from the objects$' \
  -- run convert "$work/pdfs/damaged-xref.pdf" "$work/damaged.json"
check bad-operands-warn 0 "^PDF warning: Too many \(5\) args to 'sc' operator \(page 1\); drawn without it$" \
  -- run convert "$work/pdfs/bad-operands.pdf" "$work/operands.json"
# Text filled with a shading is set in the shading's middle colour, without
# the shading flooding the page: within a mean of 6 of poppler, the glyph
# edges that the gradient leaves different counted up to 5 %.
check pattern-text 0 'total: 1 files, 1 pages, 0 failing; characters missing 0 of 6' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --off 5 "$work/pattern-text.pdf"
# Images are blended as the file says; a shape's blend mode, which the host
# cannot draw, is named once and the shape drawn Normal.
check blend-modes 0 'total: 1 files, 1 pages, 0 failing' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/blend.pdf"
check blend-mode-named 0 '^PDF warning: blend mode Screen of shapes and text drawn as Normal$' \
  -- run convert "$work/blend.pdf" "$work/blend.json"
check blend-mode-kept 0 '^0$' -- bash -c "'$lumaro' --quiet --modules '$modules' render '$work/blend.json' \
  '$work/blend-through.png' && '$lumaro' --quiet --modules '$modules' render '$work/blend.pdf' '$work/blend-straight.png' \
  && compare -metric AE '$work/blend-through.png' '$work/blend-straight.png' null: 2>&1"
# Greek, which text records cannot carry, is drawn as glyphs instead of '?':
# in an embedded font its own, in a standard one those of the face that
# stands in for it; the Latin beside it stays text (the Greek, not in the
# text, is counted missing, so the measure fails on it).
check greek-glyphs 1 '^glyphs.pdf: 1 pages, 0 off .*; text 5/13 characters, 0 extra' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/glyphs.pdf"
check glyphs-latin-text 0 '"chars": " Alpha"' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/glyphs.pdf' '$work/glyphs.json' && cat '$work/glyphs.json'"
# Rendered straight from the PDF, the page is the one drawn through the
# document file.
check render-straight 0 '^$' -- run render "$work/pdfs/masks.pdf" "$work/straight.png"
check render-through-document 0 '^$' -- bash -c "'$lumaro' --quiet --modules '$modules' convert '$work/pdfs/masks.pdf' \
  '$work/masks.json' && '$lumaro' --quiet --modules '$modules' render '$work/masks.json' '$work/through.png'"
check render-straight-same 0 '^0$' -- compare -metric AE "$work/straight.png" "$work/through.png" null:
printf '%%PDF-1.4\n\x01\x02 garbage' >"$work/garbage.pdf"
check garbage-refused 1 'PDF refused: ' -- run convert "$work/garbage.pdf" "$work/garbage.json"
finish
