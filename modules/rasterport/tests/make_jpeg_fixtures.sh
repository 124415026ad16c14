#!/bin/sh
# Makes the source images of the JPEG coder tests with ImageMagick.
#  photo.ppm  67 x 45, smooth photo-like colour (sizes that are not multiples
#             of the block, the MCU or the tile)
#  tiles.ppm  200 x 150, spans two tile columns and two tile rows
#  grey.pgm   the same 200 x 150 picture in grey
set -eu
cd "$(dirname "$0")/data"
mkdir -p jpeg
convert -seed 7 -size 67x45 plasma:red-blue -depth 8 jpeg/photo.ppm
convert -seed 11 -size 200x150 plasma:green-yellow -blur 0x1 -depth 8 jpeg/tiles.ppm
convert jpeg/tiles.ppm -colorspace Gray -depth 8 jpeg/grey.pgm
