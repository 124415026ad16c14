#!/usr/bin/env bash
# PDF files as other writers make them, imported and rendered at 72 dpi
# against poppler's own reading (tools/pdf-fidelity: pdftoppm for the
# pages, pdftotext for the characters): text in the standard fonts with
# typographic quotes, dashes, the euro and a ligature comes in as those
# characters in the faces that stand in for the fonts, each run as long as
# the file's widths make it; Greek, Cyrillic, Central European, Turkish,
# Hebrew, Arabic and Japanese come in as text in their scripts' code pages;
# images with soft, stencil and colour-key masks
# show what lies below as far as the mask hides them, and images are blended
# in the file's blend modes; a damaged cross-reference
# table and an operator with the wrong operands are drawn past with one line
# on stderr each; text filled with a shading is drawn in its middle colour;
# a transparency group is laid on at its opacity, and shapes and text under
# soft masks (the page's own and its annotations') are composed into
# pictures, the text keeping its characters, as invisible text and a
# Type 3 font's glyphs do; `render` draws a PDF straight as it draws its document;
# text in fonts the file embeds is drawn with their own glyphs in the run
# that imports it and, the document file keeping their programs, again when
# the document is opened, while the exports take the faces that stand in
# (a TeX page in Computer Modern: the roman face).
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
# Characters of other scripts are text in the code page of their script, set
# in a face of the family that draws it (DejaVu Sans where Nimbus Sans has no
# Hebrew or Arabic, IPAGothic for Japanese), with a ToUnicode map or without:
# every character pdftotext finds, kept as they are through the document
# file and into SVG.
check greek-text 0 '^glyphs.pdf: 1 pages, 0 off .*; text 13/13 characters, 0 extra' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/glyphs.pdf"
check scripts-text 0 '^scripts.pdf: 1 pages, 0 off .*; text 54/54 characters, 0 extra' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/scripts.pdf"
run convert "$work/scripts.pdf" "$work/scripts.json"
# Each text object's characters and the fonts of its styles (with their
# styles' bits when asked: runs_of FILE style).
runs_of() {
  "$python" -c 'import json, sys
def walk(o):
    if isinstance(o, dict):
        c = o.get("content")
        if isinstance(c, dict) and "chars" in c:
            print(json.dumps(c["chars"], ensure_ascii=False) + "," + ",".join(
                json.dumps(s["font"]) + ("," + str(s["style"]) if style else "") for s in c["styles"]), end=" ")
        for v in o.values(): walk(v)
    elif isinstance(o, list):
        for v in o: walk(v)
style = len(sys.argv) > 2
walk(json.load(open(sys.argv[1], encoding="utf-8")))' "$@"
}
check scripts-in-their-fonts 0 \
  'Αλφα ώ ΩμΔ","Nimbus Sans Greek".*Łódź šť","Nimbus Roman CE".*Привет","Nimbus Sans CYR".*Ğışİ","Nimbus Roman TUR".*שלום","DejaVu Sans Hebrew".*"لام","DejaVu Sans Arabic" "س","DejaVu Sans Arabic"' \
  -- runs_of "$work/scripts.json"
check scripts-saved-again 0 '^$' -- bash -c "'$lumaro' --quiet --modules '$modules' convert '$work/scripts.json' \
  '$work/scripts-again.json' && cmp '$work/scripts.json' '$work/scripts-again.json'"
use_modules Import vectorweb
check scripts-svg 0 '>Привет</text>.*>שלום</text>.*>Жук и</text>.*>日本語のテキスト</text>.*>漢字とかな</text>' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/scripts.json' '$work/scripts.svg' && tr -d '\n' <'$work/scripts.svg'"
use_modules Import docpress
check scripts-pdf 0 'Αλφα ώ ΩμΔ Łódź šť Привет Ğışİ .*Жук и .*日本語のテキスト 漢字とかな' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/scripts.json' '$work/scripts-out.pdf' && pdftotext '$work/scripts-out.pdf' - | tr '\n' ' '"
# Hebrew and Arabic words that a writer shows from left to right as they are
# seen come in in reading order, as pdftotext reads them, each drawn where the
# file draws it; exported as PDF again, they and Greek letters whose usual
# glyph names readers take for other characters read as the file did.
if "$python" -c 'import cairo' 2>/dev/null; then
  "$python" "$here/pdf_rtl_fixture.py" "$work/rtl.pdf"
  use_modules Import docpress
  check rtl-within-poppler 0 '^rtl.pdf: 1 pages, 0 off .*; text 47/47 characters, 0 extra' \
    -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/rtl.pdf"
  run convert "$work/rtl.pdf" "$work/rtl.json"
  check rtl-reading-order 0 \
    '"chars": "עולם".*"chars": "שלום".*"chars": "Hello ".*"chars": "שלום".*"chars": "بالعالم".*"chars": "مرحبا".*"chars": "אבג"' \
    -- bash -c "tr -d '\n' <'$work/rtl.json'"
  run convert "$work/rtl.json" "$work/rtl-again.pdf"
  check rtl-pdf-again 0 '^$' -- bash -c "diff <(pdftotext '$work/rtl.pdf' -) <(pdftotext '$work/rtl-again.pdf' -)"
else
  skip pdf-rtl "pycairo is not installed"
fi
use_modules Import
# A transparency group is laid on through its state's opacity, a widened
# word space does not spread over the line's letters, nor a minus in a face
# of another width over its word.
check group-opacity-and-spacing 0 '^groups.pdf: 1 pages, 0 off .*; text 30/30 characters' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/groups.pdf"
# Shapes under a luminosity mask of a gradient, under an alpha mask, under
# a mask with a backdrop colour and in groups under masks (and under masks
# within groups) are drawn as poppler composes them (within a mean of 1, each
# pixel where it was composed), as pictures said once;
# the masks' own drawing is no part of the page, and the shapes outside them
# (the ground, the square after the mask is reset, the group's square) stay
# shapes; a word under a mask is drawn in its picture, over its characters.
check soft-masks-within-poppler 0 '^soft-masks.pdf: 1 pages, 0 off .*; text 4/4 characters' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --mean 1 --off 0.5 "$work/soft-masks.pdf"
check soft-masks-named 0 '^PDF warning: shapes under soft masks are kept as pictures$
^PDF warning: text under soft masks is drawn in the pictures, its characters kept as text that draws nothing$' \
  -- run convert "$work/soft-masks.pdf" "$work/soft-masks.json"
# A masked drawing's picture is blended with what lies below in its mode.
check soft-mask-blended 0 '^soft-mask-blended.pdf: 1 pages, 0 off' -- "$python" "$root/tools/pdf-fidelity" \
  --lumaro "$lumaro" --modules "$modules" --mean 1 --off 0.5 "$work/soft-mask-blended.pdf"
objects_of() {
  "$python" -c 'import json, sys
print(*(o["kind"] for o in json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]))' "$1"
}
check soft-masks-pictures 0 '^9 55 55 9 99 99 55 55 2 55$' -- objects_of "$work/soft-masks.json"
# Annotations drawn through soft masks in their appearances (one the state
# of two, one a form within the appearance) are composed as the page's own
# drawing is; hidden ones, and ones not to be viewed, are not drawn.
check soft-mask-annotations 0 '^soft-mask-annotations.pdf: 1 pages, 0 off' -- "$python" "$root/tools/pdf-fidelity" \
  --lumaro "$lumaro" --modules "$modules" --mean 1 --off 0.5 "$work/soft-mask-annotations.pdf"
check soft-mask-annotations-composed 0 '^PDF warning: shapes under soft masks are kept as pictures$' \
  -- run convert "$work/soft-mask-annotations.pdf" "$work/soft-mask-annotations.json"
# Words under a luminosity and an alpha mask are drawn in the masks'
# pictures, each over a group of its characters seen through an opacity of
# 0, which every character pdftotext reads is kept in; a word at a constant
# alpha is seen through it whole (its glyphs below its first line's top as
# well). The glyph edges the pictures compose at 4 times 72 dpi count up to
# 1 % of the page off.
check soft-mask-text 0 '^soft-mask-text.pdf: 1 pages, 0 off .*; text 22/22 characters' -- "$python" \
  "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --mean 1 --off 1 "$work/soft-mask-text.pdf"
# The invisible words a scanner sets over its scan keep their characters in
# a group that draws nothing, ended by the word shown among them, which is
# drawn, as is the box after them.
check invisible-text 0 '^invisible-text.pdf: 1 pages, 0 off .*; text 23/23 characters' -- "$python" \
  "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --mean 0.1 --off 0.05 "$work/invisible-text.pdf"
# A Type 3 font's glyphs are drawn by their procedures; their characters
# (named by the font's differences) are kept unseen, a page's in one group,
# glyphs set a string each in the run they follow on.
check type3-text 0 '^type3-text.pdf: 1 pages, 0 off .*; text 15/15 characters' -- "$python" \
  "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --mean 0.1 --off 0.05 "$work/type3-text.pdf"
run convert "$work/type3-text.pdf" "$work/type3-text.json"
check type3-runs 0 '^"Hi","Nimbus Roman" "Hi there!","Nimbus Roman" "there","Nimbus Roman" $' \
  -- runs_of "$work/type3-text.json"
# In SVG, text seen through an even opacity (0 for words kept unseen, each
# alone in its group, and the file's constant alpha) is drawn as the host
# draws it, its characters still text.
use_modules Import vectorweb
run convert "$work/unseen-words.pdf" "$work/unseen-words.json"
run convert "$work/unseen-words.json" "$work/unseen-words.svg"
run render "$work/unseen-words.json" "$work/unseen-words.png"
check unseen-words-svg-text 0 '>Hidden</text>.*>unseen</text>.*>Faint</text>.*>Shown</text>' \
  -- tr -d '\n' <"$work/unseen-words.svg"
check unseen-words-svg-drawn 0 '^$' -- bash -c "rsvg-convert -d 72 -p 72 -o '$work/unseen-words-svg.png' \
  '$work/unseen-words.svg' && '$python' -c 'import numpy, sys
from PIL import Image
a, b = (numpy.asarray(Image.open(f).convert(\"RGB\"), numpy.int16) for f in sys.argv[1:])
d = numpy.abs(a - b).max(axis=2)
if d.mean() > 1 or (d > 64).mean() > 0.005: print(\"mean\", d.mean(), \"off\", (d > 64).mean())
' '$work/unseen-words.png' '$work/unseen-words-svg.png'"
# A scan's few pixels stretched over the page fill it in SVG as on the page,
# not kept square in its middle (a mean of 110 levels off; the readers'
# smoothing of the enlarged pixels leaves about 12).
use_modules Import vectorweb rasterport
run convert "$work/invisible-text.pdf" "$work/scan.json"
run convert "$work/scan.json" "$work/scan.svg"
run render "$work/scan.json" "$work/scan.png"
check stretched-scan-svg 0 '^$' -- bash -c "rsvg-convert -w 400 -h 120 -o '$work/scan-svg.png' '$work/scan.svg' && \
  '$python' -c 'import numpy, sys
from PIL import Image
a, b = (numpy.asarray(Image.open(f).convert(\"RGB\"), numpy.int16) for f in sys.argv[1:])
d = numpy.abs(a - b).max(axis=2)
if d.mean() > 25: print(\"mean\", d.mean())
' '$work/scan.png' '$work/scan-svg.png'"
use_modules Import
# Rendered straight from the PDF, the page is the one drawn through the
# document file.
check render-straight 0 '^$' -- run render "$work/pdfs/masks.pdf" "$work/straight.png"
check render-through-document 0 '^$' -- bash -c "'$lumaro' --quiet --modules '$modules' convert '$work/pdfs/masks.pdf' \
  '$work/masks.json' && '$lumaro' --quiet --modules '$modules' render '$work/masks.json' '$work/through.png'"
check render-straight-same 0 '^0$' -- compare -metric AE "$work/straight.png" "$work/through.png" null:
# A frame on half pixels, rules thinner than a pixel, a box and images at
# fractions of a pixel land on the whole pixels pdftoppm gives them, drawn
# straight or through the document, which keeps being drawn so when saved
# again.
for how in "" --straight; do
  check "device-grid-as-poppler$how" 0 'total: 1 files, 1 pages, 0 failing' -- "$python" "$root/tools/pdf-fidelity" \
    --lumaro "$lumaro" --modules "$modules" ${how:+"$how"} --mean 0.1 --off 0.05 "$work/device-grid.pdf"
done
check device-grid-kept 0 '^True True$' -- bash -c "'$lumaro' --quiet --modules '$modules' convert \
  '$work/device-grid.pdf' '$work/grid.json' && '$lumaro' --quiet --modules '$modules' convert '$work/grid.json' \
  '$work/grid-again.json' && '$python' -c 'import json, sys
print(*(json.load(open(f))[\"document\"].get(\"deviceGrid\") for f in sys.argv[1:]))' '$work/grid.json' '$work/grid-again.json'"
# The PNG export draws it as `render` does.
use_modules Import rasterport
check device-grid-export 0 '^0$' -- bash -c "'$lumaro' --quiet --modules '$modules' render '$work/grid-again.json' \
  '$work/grid-render.png' && '$lumaro' --quiet --modules '$modules' convert '$work/grid-again.json' '$work/grid-export.png' \
  && compare -metric AE '$work/grid-render.png' '$work/grid-export.png' null: 2>&1"
use_modules Import
# The embedded subsets draw the text as poppler does, straight and through
# the document file (their stand-in, for the CFF font a sans face, is a
# mean of 11 off); the document keeps each program once, its runs name
# them, and a document saved again keeps them as they were; a PDF export,
# in the run that imports or from the document, embeds the stand-ins.
check embedded-fonts-straight 0 'total: 1 files, 1 pages, 0 failing; characters missing 0 of 22' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --straight "$work/embedded-fonts.pdf"
check embedded-fonts-saved 0 'total: 1 files, 1 pages, 0 failing; characters missing 0 of 22' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --mean 6 --off 2.5 "$work/embedded-fonts.pdf"
run convert "$work/embedded-fonts.pdf" "$work/embedded-fonts.json"
run convert "$work/embedded-fonts.json" "$work/embedded-again.json"
check embedded-fonts-kept 0 "^\['DejaVu Serif', 'Nimbus Sans'\] True True$" -- "$python" -c '
import json, sys
first, again = (json.load(open(f, encoding="utf-8")) for f in sys.argv[1:])
fonts = set()
def walk(v):
    if isinstance(v, dict):
        if isinstance(v.get("font"), str) and "size" in v: fonts.add(v["font"])
        for w in v.values(): walk(w)
    elif isinstance(v, list):
        for w in v: walk(w)
walk(first["pages"])
faces = first["faces"]
print(sorted(f["standIn"] for f in faces), fonts == {f["family"] for f in faces},
      json.dumps(faces) == json.dumps(again["faces"]))' "$work/embedded-fonts.json" "$work/embedded-again.json"
use_modules Import docpress
check embedded-fonts-export 0 'DejaVuSerif +TrueType .* yes yes .*NimbusSans-Regular +Type 1 .* yes yes ' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/embedded-fonts.pdf' '$work/embedded-out.pdf' && pdffonts '$work/embedded-out.pdf' | tr '\n' ' '"
check embedded-fonts-export-saved 0 'DejaVuSerif +TrueType .* yes yes .*NimbusSans-Regular +Type 1 .* yes yes ' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/embedded-fonts.json' '$work/embedded-saved.pdf' && pdffonts '$work/embedded-saved.pdf' | tr '\n' ' '"
check embedded-fonts-export-text 0 'Quoth “fine”: 42 Wavy Type' -- bash -c "pdftotext '$work/embedded-out.pdf' - | tr -s '\n' ' '"
# A page TeX set in a Computer Modern subset, which carries no serif flag:
# drawn with the subset's own glyphs, as poppler draws it, in the run that
# imports it and from the document file, which keeps the subsets.
tex=$here/data/pdf/tex-computer-modern.pdf
check tex-embedded-straight 0 'total: 1 files, 1 pages, 0 failing; characters missing 0 of 2948, extra .\?. 0' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --straight "$tex"
check tex-embedded-saved 0 'total: 1 files, 1 pages, 0 failing; characters missing 0 of 2948, extra .\?. 0' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" --mean 6 --off 2.5 "$tex"
# TeX's families (in their own and in T1 encoding) stand in by look, weight
# and slant; a name that only starts like one of them is taken by its look.
run convert "$work/tex-fonts.pdf" "$work/tex-fonts.json"
check tex-stand-ins 0 '^"CMR10","Nimbus Roman",0 "CMBX12","Nimbus Roman",1 "CMSL10","Nimbus Roman",2 "CMMI10","Nimbus Roman",2 "CMSY10","Nimbus Roman",0 "CMTT10","Nimbus Mono PS",0 "CMSLTT10","Nimbus Mono PS",2 "CMSS10","Nimbus Sans",0 "CMSSBX10","Nimbus Sans",1 "SFRM1000","Nimbus Roman",0 "SFTT1200","Nimbus Mono PS",0 "SFSX1000","Nimbus Sans",1 "CMSSPECIAL","Nimbus Roman",0 $' \
  -- runs_of "$work/tex-fonts.json" style
# The minus, math and arrows that code page 1252 lacks come in as runs of
# their own in the Symbol face, in its encoding, where the file sets them
# (in an embedded face, a text font or the Symbol font, whose letters are
# Greek); the numero sign in the code page that holds it (Cyrillic's), the
# ligature fi as its letters, which the
# checker counts as the same, as it does the ohm sign pdftotext reads for
# the Symbol font's omega; the Dingbats font's symbols in the Dingbats face,
# in its own encoding; a browser's Arabic word, whose glyphs map to
# presentation forms, as the letters its spans name. They read back as
# those characters from the document file (the math text's runs in the
# subset it embeds), its SVG and its PDF.
use_modules Import
check symbols-within-poppler 0 '^total: 2 files, 2 pages, 0 failing; characters missing 0 of 41, extra .\?. 0' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/math.pdf" "$work/symbols.pdf"
run convert "$work/math.pdf" "$work/math.json"
run convert "$work/symbols.pdf" "$work/symbols.json"
check math-symbol-runs 0 \
  '^"a ","DejaVu Sans [A-Z]{6}DejaVuSans" "-","Standard Symbols PS" " b ","DejaVu Sans [A-Z]{6}DejaVuSans" "£","Standard Symbols PS" " c ","DejaVu Sans [A-Z]{6}DejaVuSans" "®","Standard Symbols PS" " d","DejaVu Sans [A-Z]{6}DejaVuSans" "№","DejaVu Sans CYR" " 5 ","DejaVu Sans [A-Z]{6}DejaVuSans" "fi","DejaVu Sans" "t","DejaVu Sans [A-Z]{6}DejaVuSans" $' \
  -- runs_of "$work/math.json"
check symbol-font-runs 0 '^"x ","Nimbus Roman" "-","Standard Symbols PS" " y ","Nimbus Roman" "£","Standard Symbols PS" " z ","Nimbus Roman" "®","Standard Symbols PS" " w × 2 ± 1","Nimbus Roman" "a-b £ ¥ Þ p W","Standard Symbols PS" "م","DejaVu Sans Arabic" "ا","DejaVu Sans Arabic" "ل","DejaVu Sans Arabic" "س","DejaVu Sans Arabic" "34H¬Ô","D050000L" $' \
  -- runs_of "$work/symbols.json"
use_modules Import vectorweb
check symbols-svg 0 '>a</text>.*>−</text>.*> b</text>.*>≤</text>.*>→</text>.*>№</text>.*>fi</text>.*>α−β ≤ ∞ ⇒ π Ω</text>.*>م</text>.*>ا</text>.*>ل</text>.*>س</text>.*>✓✔★①➔</text>' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/symbols.json' '$work/symbols.svg' && \
   '$lumaro' --quiet --modules '$modules' convert '$work/math.json' '$work/math.svg' && \
   cat '$work/math.svg' '$work/symbols.svg' | tr -d '\n'"
use_modules Import docpress
check symbols-pdf 0 '^a ?− ?b ?≤ ?c ?→ ?d № ?5 ?fit x ?− ?y ?≤ ?z ?→ ?w ?× ?2 ?± ?1 α ?− ?β ?≤ ?∞ ?⇒ ?π ?(Ω|Ω) [^ ]*سلام[^ ]* ✓✔★①➔ $' -- bash -c \
  "'$lumaro' --quiet --modules '$modules' convert '$work/math.json' '$work/math-out.pdf' && \
   '$lumaro' --quiet --modules '$modules' convert '$work/symbols.json' '$work/symbols-out.pdf' && \
   pdftotext '$work/math-out.pdf' - | tr -s '\n\f' ' ' && pdftotext '$work/symbols-out.pdf' - | tr -s '\n\f' ' '"
# Characters of mathematics that no code page holds as themselves (angle
# brackets, ring and bullet operators, the hyphen, ceilings and floors, the
# set minus, the ballot box, the increment) come in as UTF-8 text in the
# Unicode face of their font's family, every one pdftotext finds, within
# poppler's picture; the document draws them through `render` as poppler does,
# and its SVG writes them as they are.
use_modules Import
check no-code-page-within-poppler 0 '^no-code-page.pdf: 1 pages, 0 off .*; text 22/22 characters, 0 extra' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/no-code-page.pdf"
run convert "$work/no-code-page.pdf" "$work/no-code-page.json"
check no-code-page-runs 0 \
  '^"⟨","DejaVu Sans Unicode" "x","DejaVu Sans [A-Z]{6}DejaVuSans" "⟩","DejaVu Sans Unicode" " f","DejaVu Sans [A-Z]{6}DejaVuSans" "∘","DejaVu Sans Unicode" "g a","DejaVu Sans [A-Z]{6}DejaVuSans" "∙","DejaVu Sans Unicode" "b ","DejaVu Sans [A-Z]{6}DejaVuSans" "‐","DejaVu Sans Unicode" "⌈","DejaVu Sans Unicode" "y","DejaVu Sans [A-Z]{6}DejaVuSans" "⌉","DejaVu Sans Unicode" "⌊","DejaVu Serif Unicode" "z","DejaVu Serif [A-Z]{6}DejaVuSerif" "⌋","DejaVu Serif Unicode" " A","DejaVu Serif [A-Z]{6}DejaVuSerif" "∖","DejaVu Sans Unicode" "B ","DejaVu Serif [A-Z]{6}DejaVuSerif" "☐","DejaVu Sans Unicode" "∆","DejaVu Serif Unicode" "t","DejaVu Serif [A-Z]{6}DejaVuSerif" $' \
  -- runs_of "$work/no-code-page.json"
pdftoppm -r 72 -png -singlefile "$work/no-code-page.pdf" "$work/no-code-page-poppler"
run render "$work/no-code-page.json" "$work/no-code-page.png"
check no-code-page-render 0 '^within$' -- "$python" -c 'import sys, numpy
from PIL import Image
ours, theirs = (numpy.asarray(Image.open(p).convert("L"), dtype=float) for p in sys.argv[1:])
off = abs(ours - theirs)
print("within" if off.mean() <= 6 and (off > 64).mean() <= 0.025 else "off %.2f %.4f" % (off.mean(), (off > 64).mean()))' \
  "$work/no-code-page.png" "$work/no-code-page-poppler.png"
use_modules Import vectorweb
run convert "$work/no-code-page.json" "$work/no-code-page.svg"
check no-code-page-svg 0 '>⟨</text>.*>∘</text>.*>∙</text>.*>‐</text>.*>⌈</text>.*>⌋</text>.*>∖</text>.*>☐</text>.*>∆</text>' \
  -- bash -c "tr -d '\n' <'$work/no-code-page.svg'"
check no-code-page-svg-draws 0 '^within$' -- bash -c "rsvg-convert -w 300 -h 90 -b white '$work/no-code-page.svg' \
  -o '$work/no-code-page-svg.png' && '$python' -c 'import sys, numpy
from PIL import Image
ours, theirs = (numpy.asarray(Image.open(p).convert(\"L\"), dtype=float) for p in sys.argv[1:])
off = abs(ours - theirs)
print(\"within\" if off.mean() <= 6 and (off > 64).mean() <= 0.025 else \"off %.2f\" % off.mean())' \
  '$work/no-code-page-svg.png' '$work/no-code-page-poppler.png'"
# The other text exports write them as characters too: DXF as the \U+XXXX
# escapes of its code page, which ezdxf reads back; HTML in UTF-8, never as
# the bytes of the run taken for 1252's.
use_modules Import cadbridge
run convert "$work/no-code-page.json" "$work/no-code-page.dxf"
check no-code-page-dxf 0 '^⟨x⟩f∘ga∙b‐⌈y⌉⌊z⌋A∖B☐∆t$' -- "$python" -c 'import sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
texts = [decode_dxf_unicode(e.dxf.text) for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxftype() == "TEXT"]
print("".join(texts).replace(" ", ""))' "$work/no-code-page.dxf"
use_modules Import webpage rasterport
run convert "$work/no-code-page.json" "$work/no-code-page.html"
check no-code-page-html 0 '^>‐< >☐< $' -- bash -c "grep -o '>[^<>]*[^ -~<>][^<>]*<' '$work/no-code-page/no-code-page.html' | tr '\n' ' '"
# As users run it, with every module loaded: the same pictures and characters.
use_all_modules
check all-modules-within-poppler 0 '^total: 4 files, 4 pages, 0 failing; characters missing 0 of [1-9][0-9]*, extra .\?. 0' \
  -- "$python" "$root/tools/pdf-fidelity" --lumaro "$lumaro" --modules "$modules" "$work/soft-masks.pdf" \
  "$work/device-grid.pdf" "$work/math.pdf" "$work/symbols.pdf"
# Typing into the imported angle bracket's run, with the speller marking
# words as they are typed: a caret asked for inside the bracket goes before
# it, what is typed goes in as UTF-8, and the keys take whole characters.
cat >"$work/type-unicode.json" <<'EOF'
[{"edit": "/pages/0/layers/0/objects/0", "range": [1, -1]}, {"type": "∘⌈"}, {"key": "Left"}, {"key": "Backspace"}]
EOF
run play "$work/no-code-page.json" "$work/type-unicode.json" "$work/typed-unicode.json"
check typed-into-unicode-run 0 '^"⌈⟨","DejaVu Sans Unicode" "x","DejaVu Sans [A-Z]{6}DejaVuSans" ' -- runs_of "$work/typed-unicode.json"
use_modules Import
printf '%%PDF-1.4\n\x01\x02 garbage' >"$work/garbage.pdf"
check garbage-refused 1 'PDF refused: ' -- run convert "$work/garbage.pdf" "$work/garbage.json"
finish
