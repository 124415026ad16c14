#!/usr/bin/env bash
# What the command line answers when it cannot do what was asked, and what
# it tells a user who looks for things, every module loaded as users run it.
# A table: each row runs one command and checks its exit status, a line of
# what it said, and whether its output was written (absent: nothing may be
# left; present: the file must be there; -: no output to look at).
# usage: honest_answers_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
/usr/bin/convert -size 64x48 gradient:red-blue "$work/photo.png"
mkdir -p "$work/out"

# row NAME STATUS PATTERN OUTPUT absent|present|- -- COMMAND...
row() {
  local name=$1 status=$2 pattern=$3 output=$4 want=$5
  shift 6
  check "$name" "$status" "$pattern" -- "$@"
  case $want in
    absent) if [ ! -e "$output" ]; then written "$name-writes-nothing"; else fail "$name-writes-nothing" "$output is there"; fi ;;
    present) if [ -s "$output" ]; then written "$name-writes"; else fail "$name-writes" "no $output"; fi ;;
  esac
}
written() {
  echo "ok   $1"
  passed=$((passed + 1))
}
script() { printf '%s' "$2" >"$work/$1.json"; }
out=$work/out
blur=(filter "$work/photo.png" --module pixelfx --id "Gaussian Blur...")

# Exit codes and outputs.
row unused-answer 1 '^lumaro: --set 777=3: no dialog showed item 777' "$out/unused.png" absent -- \
  run "${blur[@]}" "$out/unused.png" --set 777=3
script record '[{"select": []}]'
row record-folder-missing 1 '^lumaro: .*/no/dir/r\.json: the folder does not exist$' "$out/record.json" absent -- \
  run play "$sample" "$work/record.json" "$out/record.json" --record "$work/no/dir/r.json"
# Bind To Path on a path of no length: the Blend module refuses it.
mkdir -p "$work/bind" && "$python" "$here/bind_path_fixture.py" "$work/bind"
row refusal-fails-its-action 1 'bind-dot\.json: action [0-9]+ \(menu\): Could not bind object to the path because the path has no length' \
  "$out/dot.json" absent -- run play "$work/bind/dot.json" "$work/bind/bind-dot.json" "$out/dot.json"
# A recorded slice, its owner changed to one no module has: no module takes
# the step, and the replay is refused before anything is played.
script slice '[{"record": "start"}, {"tool": "IMSC"}, {"press": [200, 200]}, {"move": [250, 260]},
  {"release": [300, 320]}, {"record": "stop"}]'
run play "$sample" "$work/slice.json" "$work/sliced.json" --record "$work/slice-steps.json"
"$python" -c '
import json, sys
steps = json.load(open(sys.argv[1]))
steps[0]["owner"] = "ZZZZ"
del steps[0]["tool"]
json.dump(steps, open(sys.argv[2], "w"))' "$work/slice-steps.json" "$work/zzzz-steps.json"
script zzzz "[{\"replay\": \"$work/zzzz-steps.json\"}]"
row replay-no-module 1 "action 0 \(replay\): .*zzzz-steps\.json: /0/owner: no module running has the tool code 'ZZZZ'" \
  "$out/zzzz.json" absent -- run play "$sample" "$work/zzzz.json" "$out/zzzz.json"
# An alert that only informs (what the format leaves out) is said, and the
# file is written.
row informing-alert-goes-on 0 'informs\.LMS: The Lumaro 3\.5 file leaves out' "$out/informs.LMS" present -- \
  run convert "$sample" "$out/informs.LMS"

# Reasons in words.
run convert "$sample" "$work/old.LMS" 2>/dev/null
head -c 300 "$work/old.LMS" >"$work/cut.LMS"
row cut-file 1 'cut\.LMS: .*the file ends early' "$out/cut.json" absent -- run convert "$work/cut.LMS" "$out/cut.json"

# The files an exporter writes beside OUTPUT, and how convert --help names them.
# (run is --quiet: these runs are not.)
loud() { "$lumaro" --modules "$modules" "$@"; }
row svg-pages-listed 0 "^wrote $out/x-Shapes\.svg$" "$out/x-Shapes.svg" present -- loud convert "$sample" "$out/x.svg"
row html-files-listed 0 "^wrote $out/h/h_i\.html$" "$out/h/h.html" present -- loud convert "$sample" "$out/h.html"
row one-file-progress 0 '^lumaro: Page 1 is being converted' "$out/one.pdf" present -- loud convert "$sample" "$out/one.pdf"
row one-file-no-list 0 '^$' - - -- sh -c '"$0" --modules "$1" convert "$2" "$3" 2>/dev/null' "$lumaro" "$modules" "$sample" "$out/two.pdf"
row convert-help-names 0 'x-Shapes\.svg' - - -- run convert --help

# Same command, same result: a value given once is not kept for the next run.
run "${blur[@]}" "$work/first.png"
run "${blur[@]}" "$work/wide.png" --set 101=40
run "${blur[@]}" "$work/again.png"
row defaults-each-run 0 '' - - -- cmp "$work/first.png" "$work/again.png"
row wide-differs 1 '' - - -- cmp -s "$work/first.png" "$work/wide.png"
# With --settings the values are kept, as the application keeps them.
run --settings "$work/kept" "${blur[@]}" "$work/kept-wide.png" --set 101=40
run --settings "$work/kept" "${blur[@]}" "$work/kept-again.png"
row settings-keep-values 0 '' - - -- cmp "$work/kept-wide.png" "$work/kept-again.png"
row help-says-defaults 0 "starts from the" - - -- run --help

# Values out of range are refused by name.
row radius-out-of-range 1 '^lumaro: item 101 \(Radius\) of dialog [0-9]+ takes 0\.1 to 250\.0, not 9999$' \
  "$out/radius.png" absent -- run "${blur[@]}" "$out/radius.png" --set 101=9999
for value in 200 0 -5 abc; do
  row "quality-$value" 2 "compres takes a whole number from 1 to 100, not \"$value\"" "$out/q$value.jpg" absent -- \
    run convert "$sample" "$out/q$value.jpg" --set "compres=$value"
done
row unknown-key-lists-keys 2 "the \.jpg exporter has no option 'quality'; its options: .*compres \(1 to 100, default 80" \
  "$out/k.jpg" absent -- run convert "$sample" "$out/k.jpg" --set quality=2
row help-maps-compres 0 "compres 70 is about" - - -- run convert --help
row unknown-option 2 '^lumaro: convert has no option --dpi$' "$out/page.svg" absent -- \
  run convert "$sample" "$out/page.svg" --dpi 2
row render-unknown-option 2 '^lumaro: render has no option --zoom$' "$out/page.png" absent -- \
  run render "$sample" "$out/page.png" --zoom 2

# Finding things.
run modules >"$work/modules.txt" 2>&1
row linecaps-menu 0 "^'amgr' +linecaps" - - -- grep -A3 "'amgr'" "$work/modules.txt"
row linecaps-stroke 0 "menu 'Window' item Stroke" - - -- grep -A3 "'amgr'" "$work/modules.txt"
row speller-menu 0 "menu 'Links' item [0-9]+ Spell Check &Document" - - -- grep -A8 "'SPEL'" "$work/modules.txt"
row shapekit-tool-names 0 "tool 'TCi3' in 'oval' at 1  \"Tech Drawing: Circle 3 Points\"" - - -- cat "$work/modules.txt"
row shapekit-tool-groups 0 "tool 'TB01' in 'TGB ' at 1  \"Easy shape tool\" \(Block Arrows\)" - - -- cat "$work/modules.txt"
script blank '[{"menu": ["Arrange", "Show Palette..."]}]'
row label-trailing-blank 0 '' "$out/blank.json" present -- run play "$sample" "$work/blank.json" "$out/blank.json"
script object-miss '[{"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/0/objects/1"]}, {"menu": ["Object", "Nowhere"]}]'
row object-menu-lists 1 'the object menu has no item "Nowhere" \(its enabled items: "[^"]+"' "$out/object.json" absent -- \
  run play "$sample" "$work/object-miss.json" "$out/object.json"
script popup-miss '[{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pair"}, {"context": [32, 32, "No Such Mode"]}]'
row popup-lists 1 'the popup has no enabled item "No Such Mode" \(its enabled items: "[^"]+"' "$out/popup.png" absent -- \
  run play "$work/photo.png" "$work/popup-miss.json" "$out/popup.png"
script no-item '[{"menu": ["Palettes", "Lumitube Manager..."]}, {"dialog": [777, 1]}]'
row item-not-there 1 'could not do item 777 of dialog [0-9]+: the dialog has no such item \(its items: [0-9, ]+\)' \
  "$out/no-item.json" absent -- run play "$sample" "$work/no-item.json" "$out/no-item.json"
script disabled '[{"select": []}, {"menu": ["Palettes", "URL Tag..."]}, {"dialog": [167]}]'
row item-disabled 1 'could not do item 167 of dialog 100: the item is disabled; nothing is selected$' "$out/disabled.json" \
  absent -- run play "$sample" "$work/disabled.json" "$out/disabled.json"
script find-tab '[{"menu": ["Palettes", "Find Text..."]}, {"dialog": [1500, "Objects"]}]'
row find-tab-by-text 0 '' "$out/tab.json" present -- run play "$sample" "$work/find-tab.json" "$out/tab.json"
script find-no-tab '[{"menu": ["Palettes", "Find Text..."]}, {"dialog": [1500, "Nothing"]}]'
row find-tab-unknown 1 'entry "Nothing" of tab item 1500 of dialog [0-9]+ \(its entries: "[^"]+"' "$out/no-tab.json" absent -- \
  run play "$sample" "$work/find-no-tab.json" "$out/no-tab.json"
run play --help >"$work/play-help.txt"
row help-property 0 '\{"property": \[LABEL, VALUE\]\}' - - -- cat "$work/play-help.txt"
row help-transform 0 '\{"transform": \{"rotate": DEGREES\}\}' - - -- cat "$work/play-help.txt"
row help-rows 0 'row N \(from 1\)' - - -- cat "$work/play-help.txt"

# Progress: a line a stage on stderr when it is no terminal; --quiet none.
row progress-line 0 '^lumaro: Gaussian Blur\.\.\.' "$out/progress.png" present -- loud "${blur[@]}" "$out/progress.png"
row quiet 0 '^$' "$out/quiet.png" present -- loud --quiet "${blur[@]}" "$out/quiet.png"

finish
