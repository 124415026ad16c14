#!/usr/bin/env bash
# Links > Make Ruby, offered when the host takes double-byte text
# (--double-byte-text): the selected word and the typed ruby become one
# picture in the line, the ruby drawn above its word on the rendered page.
# usage: linkmarks_ruby_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if ! command -v jq >/dev/null; then
  skip linkmarks-ruby "jq is not installed (tools/install-deps.sh lists it)"
  exit 0
fi
use_all_modules
title='.pages[2].layers[0].objects[0].content'
cat > "$work/ruby.json" <<'SCRIPT'
[
  {"edit": "/pages/2/layers/0/objects/0", "range": [0, 6]},
  {"menu": ["Links", "Make Ruby"]},
  {"dialog": [3003, "ruby"]}
]
SCRIPT
check linkmarks-ruby-single-byte 1 'no( enabled)? item "Make Ruby"' -- \
  run play "$sample" "$work/ruby.json" "$work/single-out.json"
check linkmarks-ruby-play 0 '^$' -- \
  run --double-byte-text --snapshot "$work/snap" play "$sample" "$work/ruby.json" "$work/out.json"
# The dialog opened on the selected word, in the text's font.
check linkmarks-ruby-dialog 0 '^\["Make Ruby","Lumaro","DejaVu Sans"\]$' -- \
  jq -c '[.title, (.items[] | select(.id == 3001 or .id == 3013) | .text)]' "$work/snap/01-linkmarks-5000.json"
check linkmarks-ruby-dialog-png 0 'PNG 285x155' -- identify "$work/snap/01-linkmarks-5000.png"
check linkmarks-ruby-char 0 '^"\\u0002 sample drawing"$' -- jq "$title.chars" "$work/out.json"
check linkmarks-ruby-style 0 '^\[131072,1\]$' -- \
  jq -c "$title | .styles[.runs[] | select(.first == 0) | .style] | [.flags, .extension]" "$work/out.json"

# ink_rows PNG: the bands of rows of the title's area (page pixels 72..540
# across, 50..130 down) that hold ink, as TOP-BOTTOM, one a line.
ink_rows() {
  /usr/bin/convert "$1" -crop 468x80+72+50 +repage -colorspace gray -threshold 60% -negate -scale 1x80! txt:- |
    awk -F'[,:]' 'NR > 1 { ink = $0 !~ /gray\(0\)/; y = $2 + 50
      if (ink && start < 0) start = y
      if (!ink && start >= 0) { print start "-" y - 1; start = -1 } }
      BEGIN { start = -1 } END { if (start >= 0) print start "-" 129 }'
}
# ink_box PNG TOP BOTTOM: the ink's box in those rows of the title's area, as
# LEFT RIGHT in page pixels.
ink_box() {
  /usr/bin/convert "$1" -crop "468x$(($3 - $2 + 1))+72+$2" +repage -fuzz 20% -format '%@' info: |
    awk -F'[x+]' '{ print $3 + 72, $3 + 72 + $1 - 1 }'
}

# most_common_ink PNG GEOMETRY: the colour most pixels of that part have,
# white left out.
most_common_ink() {
  /usr/bin/convert "$1" -crop "$2" +repage -format %c histogram:info:- |
    sort -rn | awk '$NF != "white" { print $NF; exit }'
}

check linkmarks-ruby-render 0 '' -- run render "$work/out.json" "$work/ruby.png" --page 3
check linkmarks-ruby-render-plain 0 '' -- run render "$sample" "$work/plain.png" --page 3
mapfile -t plain < <(ink_rows "$work/plain.png")
mapfile -t bands < <(ink_rows "$work/ruby.png")
if [ "${#plain[@]}" != 1 ]; then
  fail linkmarks-ruby-plain-one-line "the title without a ruby has ink rows ${plain[*]}"
elif [ "${#bands[@]}" != 2 ]; then
  fail linkmarks-ruby-above "wanted the ruby's rows, a gap and the line's rows, found: ${bands[*]}"
else
  echo "ok   linkmarks-ruby-above"
  passed=$((passed + 1))
  read -r ruby_left ruby_right < <(ink_box "$work/ruby.png" "${bands[0]%-*}" "${bands[0]#*-}")
  read -r line_left line_right < <(ink_box "$work/ruby.png" "${bands[1]%-*}" "${bands[1]#*-}")
  ruby_height=$((${bands[0]#*-} - ${bands[0]%-*}))
  line_height=$((${bands[1]#*-} - ${bands[1]%-*}))
  # Left-justified over "Lumaro", the line's first of three words, in half
  # the text's size.
  if [ "$ruby_left" -ge "$line_left" ] && [ "$ruby_left" -le $((line_left + 3)) ] &&
    [ $((ruby_right - line_left)) -lt $(((line_right - line_left) / 3)) ] && [ "$ruby_height" -lt "$line_height" ]; then
    echo "ok   linkmarks-ruby-over-its-word"
    passed=$((passed + 1))
  else
    fail linkmarks-ruby-over-its-word \
      "ruby $ruby_left..$ruby_right, $ruby_height high; line $line_left..$line_right, $line_height high"
  fi
  # The ruby's most common colour after the paper is the text's ink
  # (40, 80, 200 in the sample).
  check linkmarks-ruby-ink 0 '^srgb\(40,80,200\)$' -- most_common_ink "$work/ruby.png" \
    "$((ruby_right - ruby_left + 1))x$((ruby_height + 1))+$ruby_left+${bands[0]%-*}"
fi

finish
