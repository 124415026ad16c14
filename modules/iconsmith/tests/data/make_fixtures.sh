#!/bin/sh
# Makes the BMP fixtures of the iconsmith tests with ImageMagick. ImageMagick
# writes as few bits as the colours need, so each picture is remapped onto a
# palette of 256 colours (greys and four pure colours) to give an 8-bit BMP
# with a 40-byte header.
set -e
cd "$(dirname "$0")"
palette=$(mktemp --suffix=.png)
trap 'rm -f "$palette"' EXIT
convert -size 252x1 gradient:black-white xc:red xc:lime xc:blue xc:yellow +append -type Palette "$palette"
# 5 x 3: colours in a pattern, so that each row and column differs.
convert -size 5x3 xc:white \
  -fill '#FF0000' -draw 'point 0,0' -fill '#00FF00' -draw 'point 4,0' \
  -fill '#0000FF' -draw 'point 1,1' -fill '#000000' -draw 'point 2,2' -draw 'point 3,2' \
  +dither -remap "$palette" -type Palette -compress none BMP3:five-by-three.bmp
# 16 x 16: a closed black square outline on white, and a red corner pixel.
convert -size 16x16 xc:white +antialias -fill none -stroke black -draw 'rectangle 3,3 10,10' \
  -fill '#FF0000' -stroke none -draw 'point 0,15' \
  +dither -remap "$palette" -type Palette -compress none BMP3:button.bmp
