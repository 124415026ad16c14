#!/bin/sh
# The GIFs of the flipbook tests, made by ImageMagick.
set -e
cd "$(dirname "$0")"
/usr/bin/convert -delay 50 -size 8x6 xc:red one_frame.gif
/usr/bin/convert -delay 10 -size 8x6 xc:red xc:blue xc:lime three_frames.gif
