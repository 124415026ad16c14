#!/usr/bin/env bash
# The command line itself: the help texts, the module listing, and the
# usage errors (the usage line and exit 2) and one-line failures (exit 1).
# usage: usage_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

check help 0 '^usage: lumaro \[OPTIONS\] COMMAND' -- "$lumaro" --help
"$lumaro" --help > "$work/help.txt" 2>&1
# Every command is listed with its arguments and an example, convert first.
check help-convert-first 0 '^  convert INPUT OUTPUT' -- sh -c "grep -E '^  [a-z]+( |$)' '$work/help.txt' | head -1"
for command in convert render play filter modules; do
  check "help-lists-$command" 0 "^  $command( |$)" -- cat "$work/help.txt"
done
check help-examples 0 '^5$' -- grep -c '^      e\.g\. lumaro ' "$work/help.txt"
"$lumaro" convert --help > "$work/convert-help.txt" 2>&1
check help-convert 0 '^  --to FORMAT' -- cat "$work/convert-help.txt"
check help-convert-set 0 '^  --set KEY=VALUE' -- cat "$work/convert-help.txt"
check help-render 0 '^  --dpi D' -- "$lumaro" render --help
check help-play-actions 0 '"select": \[PATH' -- "$lumaro" --quiet --modules "$modules" play --help

check lists-probe 0 "^'PRBE' +shellprobe +8\.0\.0 +running$" -- "$lumaro" --quiet --modules "$modules" modules
# A module that only starts and stops so far still starts.
check lists-legacydoc 0 "^'lm35' +legacydoc +8\.0\.0 +running$" -- "$lumaro" --quiet --modules "$modules" modules
check missing-folder 1 '^lumaro: .*/absent: no such module folder$' -- "$lumaro" --quiet --modules "$work/absent" modules
mkdir "$work/bad"
cp "$modules/shellprobe.LMT" "$work/bad/"
echo "not a library" > "$work/bad/broken.LMT"
check not-a-module 1 '^lumaro: .*broken\.LMT: not a module' -- "$lumaro" --quiet --modules "$work/bad" modules
check good-beside-bad 1 "^'PRBE' +shellprobe" -- "$lumaro" --quiet --modules "$work/bad" modules
if [ -e "$modules/badpiplprobe.LMT" ]; then
  check says-why-no-filters 0 "^'BPPL' +badpiplprobe .* running; no filter entries: PiPL 16001: property 'name' \(200 bytes\) runs past the resource$" \
    -- "$lumaro" --quiet --modules "$modules" modules
fi

# Usage errors: a line saying what is wrong, the usage line, exit 2.
usage_line='^usage: lumaro'
check no-command 2 "$usage_line \[OPTIONS\] COMMAND" -- "$lumaro"
check unknown-command 2 "^lumaro: unknown command 'frobnicate'" -- "$lumaro" frobnicate
check unknown-command-usage 2 "$usage_line \[OPTIONS\] COMMAND" -- "$lumaro" frobnicate
check modules-extra 2 "$usage_line modules \[--menus\]$" -- "$lumaro" --quiet --modules "$modules" modules extra
check convert-no-output 2 "$usage_line convert INPUT OUTPUT" -- "$lumaro" convert only.json
check convert-three 2 '^lumaro: convert takes 2 files' -- "$lumaro" convert a.json b.json c.json
check convert-set-value 2 '^lumaro: --set needs a value' -- "$lumaro" convert a.json b.json --set
check convert-set-form 2 "^lumaro: --set wants KEY=VALUE, not 'x'" -- "$lumaro" convert a.json b.json --set x
check render-no-output 2 "$usage_line render DOC OUT.png" -- "$lumaro" render only.json
check render-bad-dpi 2 '^lumaro: --dpi needs a positive number up to 2400' -- "$lumaro" render a.json b.png --dpi 0
check render-bad-page 2 '^lumaro: --page needs a positive number$' -- "$lumaro" render a.json b.png --page 1.5
check play-two-files 2 '^lumaro: play needs an INPUT, a SCRIPT and an OUTPUT' -- "$lumaro" play a.json s.json
check play-to-value 2 '^lumaro: --to needs a value' -- "$lumaro" play a.json s.json b.json --to
check snapshot-needs-folder 2 '^lumaro: --snapshot needs a folder$' -- "$lumaro" modules --snapshot
check modules-needs-folder 2 '^lumaro: --modules needs a folder$' -- "$lumaro" modules --modules
check version 0 '^lumaro [0-9]+\.[0-9]+\.[0-9]+, document files of version [0-9]+$' -- "$lumaro" --version

# "-" is standard input (with --from) and standard output (with --to): the
# streams are files of the format, read by their own readers; without the
# format, or for an export of several files, a clear refusal and no file "-".
run_all() { "$lumaro" --quiet --modules "$modules" "$@"; }
(cd "$work" && run_all convert "$sample" --to pdf - >"$work/stdout.pdf")
check stdout-pdf 0 'Pages: +3' -- pdfinfo "$work/stdout.pdf"
/usr/bin/convert rose: "$work/rose.png"
check stdin-png-to-stdout-jpg 0 '' -- sh -c 'in=$1 out=$2; shift 2; "$@" <"$in" >"$out"' sh "$work/rose.png" "$work/rose.jpg" \
  "$lumaro" --quiet --modules "$modules" convert - --from png --to jpg -
check stdin-stdout-jpeg-read 0 '^JPEG 70x46$' -- /usr/bin/identify -format '%m %wx%h' "$work/rose.jpg"
check stdin-needs-from 2 '^lumaro: - as INPUT needs --from FORMAT' -- run_all convert - "$work/x.png"
check stdout-needs-to 2 '^lumaro: - as OUTPUT needs --to FORMAT' -- run_all convert "$sample" -
check from-needs-stdin 2 '^lumaro: --from is for - as INPUT' -- run_all convert "$sample" "$work/y.pdf" --from png
check stdout-one-file-only 1 'standard output cannot hold' -- run_all convert "$sample" --to svg -
check no-file-named-dash 1 '' -- test -e "$work/-" -o -e ./-

finish
