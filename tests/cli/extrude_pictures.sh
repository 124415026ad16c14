# What the extrude command-line tests share about pictures (sourced after
# lib.sh): a comparison of two pictures, and a document rendered against a
# kept picture and converted to a PDF that qpdf checks and pdftoppm draws
# as the host did.

# within A B FRACTION FUZZ: "close" when at most FRACTION of the pixels of A
# differ from B by more than FUZZ, else the counts.
within() {
  local total differ
  total=$(/usr/bin/identify -format '%[fx:w*h]' "$1")
  differ=$(/usr/bin/compare -metric AE -fuzz "$4" "$1" "$2" null: 2>&1)
  /usr/bin/python3 -c 'import sys; d, t, p = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
print("close" if d <= p * t else "%g of %g" % (d, t))' "$differ" "$total" "$3"
}

# picture_and_pdf DOC NAME KEPT: DOC rendered as NAME.png within 0.5 % of
# pixels beyond 10 % of KEPT, and as NAME.pdf.
picture_and_pdf() {
  local doc=$1 name=$2 kept=$3
  check render 0 '^$' -- run render "$doc" "$work/$name.png"
  if [ -x /usr/bin/compare ]; then
    check render-as-kept 0 '^close$' -- within "$work/$name.png" "$kept" 0.005 10%
  else
    skip render-as-kept "ImageMagick is not installed"
  fi
  check pdf 0 '^$' -- run convert "$doc" "$work/$name.pdf"
  if command -v qpdf >/dev/null && command -v pdftoppm >/dev/null && [ -x /usr/bin/compare ]; then
    check pdf-checks 0 '' -- qpdf --check "$work/$name.pdf"
    check pdf-pixels 0 '^$' -- pdftoppm -r 72 -singlefile -png "$work/$name.pdf" "$work/$name-from-pdf"
    check pdf-as-rendered 0 '^close$' -- within "$work/$name.png" "$work/$name-from-pdf.png" 0.01 25%
  else
    skip pdf-checks "qpdf, pdftoppm or ImageMagick is not installed"
  fi
}
