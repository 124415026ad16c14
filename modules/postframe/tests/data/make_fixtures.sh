#!/bin/sh
# Makes the EPS files of the tests from drawing.ps with independent tools, in
# the folder given: shapes.eps written by Ghostscript, shapes-dos.eps (a DOS
# EPS file with a TIFF preview) by epstool, and shapes.epsi by ps2epsi.
# The shapes' edges lie between whole points, so that the rounded bounding
# box Ghostscript writes is the one its bbox device measures.
set -eu
out=$1
here=$(cd "$(dirname "$0")" && pwd)
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=eps2write -sOutputFile="$out/shapes.eps" "$here/drawing.ps"
epstool --quiet --add-tiff-preview --device tiffg3 "$out/shapes.eps" "$out/shapes-dos.eps"
epstool --quiet --add-metafile-preview "$out/shapes.eps" "$out/shapes-wmf.eps"
ps2epsi "$out/shapes.eps" "$out/shapes.epsi"
