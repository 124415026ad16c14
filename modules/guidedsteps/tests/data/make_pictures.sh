#!/usr/bin/env bash
# Makes the wizard fixtures' pictures with ImageMagick: the Windows (BMP3)
# and the OS/2 (BMP2) forms, 4, 8 and 24 bits a pixel, widths that are not
# a multiple of 4.
set -euo pipefail
cd "$(dirname "$0")/Wizards/WebWiz"
convert -size 13x7 radial-gradient:red-blue -colors 40 -type Palette -compress None BMP3:doc8.bmp
convert -size 5x3 gradient:red-blue -colors 16 -type Palette -compress None BMP3:doc4.bmp
convert -size 11x5 gradient:yellow-green -type TrueColor -compress None BMP3:rgb24.bmp
convert -size 15x9 radial-gradient:red-blue -colors 60 -type Palette -compress None BMP2:os2-8.bmp
convert -size 7x3 gradient:orange-teal -type TrueColor -compress None BMP2:os2-24.bmp
