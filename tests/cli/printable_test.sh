#!/usr/bin/env bash
# Layers that do not print stay out of what a page becomes outside the
# screen, as a print leaves them out: the picture `lumaro render` draws and
# the exports (read back by rsvg-convert and pdftoppm). A printable layer
# over them still comes out.
# usage: printable_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_modules vectorweb docpress
python=/usr/bin/python3

# The sample's first page with a red square on a layer of its own, printable or not.
doc() {
  "$python" -c 'import json, sys
d = json.load(open(sys.argv[1]))
page = d["pages"][0]
page["layers"] = page["layers"][:1]
page["layers"][0]["objects"] = []
d["inks"].append({"color": {"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535}, "name": "Red",
                  "type": "solid"})
square = {"bounds": [100.0, 100.0, 200.0, 200.0], "fill": len(d["inks"]) - 1, "flags": ["closed"],
          "frame": [100.0, 100.0, 200.0, 200.0], "kind": 4, "name": "square"}
layer = dict(page["layers"][0], name="Aids", printable=sys.argv[3] == "printable", objects=[square])
page["layers"].append(layer)
d["pages"] = [page]
json.dump(d, open(sys.argv[2], "w"))' "$sample" "$1" "$2"
}
# red PNG: 1 when the picture holds a red pixel, else 0.
red() { /usr/bin/convert "$1" -format '%[fx:maxima.r>0.5 && minima.g<0.5 ? 1 : 0]' info:; }

for kind in printable hidden; do
  check "$kind-doc" 0 '' -- doc "$work/$kind.json" "$kind"
  [ $kind = printable ] && want=1 || want=0
  check "$kind-render" 0 '^$' -- run render "$work/$kind.json" "$work/$kind.png"
  check "$kind-render-red-$want" 0 "^$want\$" -- red "$work/$kind.png"
  check "$kind-svg" 0 '^$' -- run convert "$work/$kind.json" "$work/$kind.svg"
  check "$kind-svg-renders" 0 '' -- rsvg-convert -d 72 -p 72 -o "$work/$kind-svg.png" "$work/$kind.svg"
  check "$kind-svg-red-$want" 0 "^$want\$" -- red "$work/$kind-svg.png"
  if command -v pdftoppm >/dev/null; then
    check "$kind-pdf" 0 '^$' -- run convert "$work/$kind.json" "$work/$kind.pdf"
    check "$kind-pdf-renders" 0 '' -- pdftoppm -r 72 -singlefile -png "$work/$kind.pdf" "$work/$kind-pdf"
    check "$kind-pdf-red-$want" 0 "^$want\$" -- red "$work/$kind-pdf.png"
  fi
done

finish
