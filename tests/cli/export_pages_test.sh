#!/usr/bin/env bash
# What a converted document keeps of its pages, and what it says of what
# it cannot keep: a one-page format writes page 1 or the page asked for,
# and says which; a presentation written as an old document
# says it comes back an illustration; the HTML question of a name outside
# ASCII is its own words; exporting an HTML set again leaves none of the
# old run's pictures behind, and nothing else goes; a picture opened as a
# document keeps a page of its own size.
source "$(dirname "$0")/lib.sh"
convert=/usr/bin/convert

# differing A B: the count of pixels of A that differ from B's.
differing() { $convert "$1" "$2" -compose difference -composite -threshold 10% -format "%[fx:mean*w*h]" info:; }

# The sample's three pages to one-page formats: page 1 unless another is
# asked for, the note naming it and the way to write every page.
for p in 1 2; do run render "$sample" "$work/page$p.png" --page $p --dpi 72; done
check "png of three pages" 0 "page 1 of 3 written \(the .png file holds one page; --page N writes another\)" -- \
  run convert "$sample" "$work/one.png"
check "png of page 2" 0 "page 2 of 3 written" -- run convert "$sample" "$work/two.png" --page 2
# (The export draws page 2's layer that is not printed; render leaves it out.)
near=$(differing "$work/two.png" "$work/page2.png") far=$(differing "$work/two.png" "$work/page1.png")
[ "$(differing "$work/one.png" "$work/page1.png")" = 0 ] && [ "$((near * 2))" -lt "$far" ] &&
  check "the pages asked for" 0 "" -- true || fail "the pages asked for" "a png is not its page"
check "no such page" 2 "--page 4: the document has 3 pages" -- run convert "$sample" "$work/four.png" --page 4
check "gif of three pages" 0 'page 1 of 3 written \(--exporter "GIF Animated" writes every page' -- \
  run convert "$sample" "$work/one.gif"
check "pdf holds every page" 0 "" -- run convert "$sample" "$work/all.pdf"
check "no note for pdf" 1 "^0$" -- grep -c "written" <(run convert "$sample" "$work/all.pdf" 2>&1)
# An Illustrator file holds page 2 alone, not the three pages drawn on one.
check "ai of page 2" 0 "page 2 of 3 written \(the .ai file holds one page" -- \
  run convert "$sample" "$work/two.ai" --page 2
gs -q -dNOPAUSE -dBATCH -sDEVICE=png16m -r72 -sOutputFile="$work/ai.png" "$work/two.ai"
near=$(differing "$work/ai.png" "$work/page2.png") far=$(differing "$work/ai.png" "$work/page1.png")
[ "$((near * 10))" -lt "$far" ] && check "ai draws page 2 alone" 0 "" -- true ||
  fail "ai draws page 2 alone" "$near pixels off page 2, $far off page 1"

# An old document keeps its current page in its file; a picture of it is
# page 1 all the same.
run convert "$root/samples/slides.json" "$work/old.LMS" 2>/dev/null
run convert "$work/old.LMS" "$work/old.json" 2>/dev/null
run render "$work/old.json" "$work/old1.png" --page 1 --dpi 72
check "old document to png" 0 "page 1 of [0-9]+ written" -- run convert "$work/old.LMS" "$work/old.png"
check "its page 1" 0 "^0$" -- differing "$work/old.png" "$work/old1.png"

# An old document holds no slide show: the export says so, and the file
# opens again as an illustration.
check "presentation to old document" 0 "leaves out the presentation \(the file opens as an illustration\)" -- \
  run convert "$root/samples/slides.json" "$work/slides.LMS"
check "the old document opens" 0 "" -- run convert "$work/slides.LMS" "$work/slides.json"
check "as an illustration" 0 '"kind": "illustration"' -- cat "$work/slides.json"

# A page whose name is not ASCII asks before it is written, in words.
mkdir "$work/web"
check "non-ASCII page name" 0 "non-ascii character\(s\) in the file name.*Do you want to continue\?" -- \
  run convert "$sample" "$work/web/Café.html"

# An HTML set exported four times into one folder: the old run's pictures
# go, the ones the pages use stay, and a picture the set never used stays.
mkdir "$work/again"
run convert "$sample" "$work/again/set.html" >/dev/null 2>&1
first=$(find "$work/again" -type f | wc -l)
$convert -size 64x48 xc:red "$work/keep.png"
cp "$work/keep.png" "$work/again/set/_res/keep0000.png"
for run in 2 3 4; do run convert "$sample" "$work/again/set.html" >/dev/null 2>&1; done
check "no pictures of old runs" 0 "^$((first + 1)) files$" -- sh -c "echo \$(find '$work/again' -type f | wc -l) files"
used=$(cat "$work"/again/set/*.html | grep -o '_res/[0-9a-z]*\.[a-z]*' | sort -u)
missing=$(for p in $used; do [ -f "$work/again/set/$p" ] || echo "$p"; done)
check "every picture used is there" 0 "^$(wc -w <<<"$used") used, none missing$" -- \
  echo "$(wc -w <<<"$used") used, ${missing:-none} missing"
check "a picture not of the set stays" 0 "" -- test -f "$work/again/set/_res/keep0000.png"

# A picture opened as a document is drawn on a page of its own size,
# nothing of it cut: a 640 x 480 picture (and a two-image TIFF of two
# sizes) to PDF gives pages of the pictures' sizes in points, and the page
# drawn at 72 dpi is the picture itself.
$convert -size 640x480 gradient:red-blue "$work/photo.png"
$convert -size 300x200 xc:green "$work/small.png"
$convert "$work/photo.png" "$work/small.png" "$work/two.tif"
check "picture to pdf" 0 "" -- run convert "$work/photo.png" "$work/photo.pdf"
check "picture's page" 0 "Page size: +640 x 480 pts" -- pdfinfo "$work/photo.pdf"
pdftoppm -r 72 -png "$work/photo.pdf" "$work/drawn"
check "nothing cut" 0 "^0$" -- differing "$work/drawn-1.png" "$work/photo.png"
check "two pictures to pdf" 0 "" -- run convert "$work/two.tif" "$work/two.pdf"
check "each picture's page" 0 $'Page +1 size: +640 x 480 pts\nPage +2 size: +300 x 200 pts' -- \
  pdfinfo -f 1 -l 2 "$work/two.pdf"

finish
