#!/bin/sh
# Makes the filter host's PNG fixtures with ImageMagick: a plasma picture and
# what the probe's "Probe Brighten..." filter must make of it (out = in +
# amount, clamped), computed by ImageMagick's -fx.
set -e
cd "$(dirname "$0")"
convert -seed 7 -size 90x60 plasma:fractal -depth 8 -type TrueColor PNG24:plasma.png
convert plasma.png -fx 'u+10/255' -depth 8 -type TrueColor PNG24:plasma_plus10.png
convert plasma.png -fx 'u-20/255' -depth 8 -type TrueColor PNG24:plasma_minus20.png
